/*
 * Finds the hardest start of a puzzle by building the graph of positions its moves can reach and
 * searching it backwards. Positions turns the game board into byte keys and back, StateTable
 * numbers the keys, and `next` lists four moves for each number. Explore fills the table and
 * `next`, DistancesToSolved reads them in reverse, and Score replays one shortest solution from
 * the chosen start. All share one Positions object, whose board and key buffers are overwritten as
 * it is used.
 */
#include "generator/farthest.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "generator/state_table.h"
#include "model/cell_content.h"
#include "model/completion.h"
#include "model/history.h"
#include "model/move_kind.h"
#include "model/moves.h"
#include "puzzles/puzzle_chars.h"

namespace kelvarin::generator {
namespace {

// Marks a refused move in `next`, and a farthest start not found yet. It is no valid position
// number, so test for it before using an entry as an index.
constexpr std::uint32_t kNone = StateTable::None;
constexpr int kUnreached = -1;

struct CodeFacts {
    bool player = false;
    bool strayMarkedSmall = false;  // a marked small box not in a marked large box
    bool start = false;             // a code a file can start with
};

// From the codes' contents, by the completion rule and the file's alphabet.
constexpr std::array<CodeFacts, 256> BuildFacts() {
    // Built at compile time, so a CellCodeCount above 256 would not compile. Bytes past the last
    // code keep all three facts false.
    std::array<CodeFacts, 256> facts{};
    for (int code = 0; code < CellCodeCount; ++code) {
        const CellContent c = ContentOf(static_cast<CellCode>(code));
        facts[code].player = c.player;
        facts[code].strayMarkedSmall = IsStrayMarkedSmallBox(c);
        facts[code].start = IsFileCode(static_cast<CellCode>(code));
    }
    return facts;
}

constexpr std::array<CodeFacts, 256> kFacts = BuildFacts();

// The squares a position can change: every one inside the puzzle that is
// not a wall. A position is their codes in this order.
class Positions {
  public:
    // The game set up here supplies the walls for good: Decode writes to the other squares alone,
    // so walls need no place in the key. For a wall square keyIndex_ stays -1.
    explicit Positions(const Puzzle& puzzle) : game_(std::make_unique<GameState>()) {
        SetUpGame(puzzle, *game_);
        keyIndex_.fill(-1);
        for (int row = 0; row < puzzle.height; ++row) {
            for (int col = 0; col < puzzle.width; ++col) {
                if (CellAt(puzzle, row, col) == Wall) continue;
                keyIndex_[static_cast<std::size_t>(CellIndex(row, col))] =
                    static_cast<int>(squares_.size());
                squares_.push_back(CellIndex(row, col));
            }
        }
        key_.resize(squares_.size());
        parent_.resize(squares_.size());
    }

    std::size_t KeyBytes() const { return squares_.size(); }

    // The pointer leads to key_, which the next Encode or ForEachMove overwrites, so a caller that
    // needs the key longer must copy it.
    const std::uint8_t* Encode() {
        for (std::size_t i = 0; i < squares_.size(); ++i) key_[i] = game_->board[Square(i)];
        return key_.data();
    }

    void Decode(const std::uint8_t* key) {
        for (std::size_t i = 0; i < squares_.size(); ++i) {
            game_->board[Square(i)] = static_cast<CellCode>(key[i]);
            // Tests the code's content, not for the plain Player code, so the player is also found
            // where it shares a square with a box.
            if (kFacts[key[i]].player) {
                game_->playerRow = squares_[i] / BoardSize;
                game_->playerCol = squares_[i] % BoardSize;
            }
        }
    }

    // Moves from the decoded position; on success the letter, and the
    // position stays moved.
    char Move(Direction direction) {
        // An empty history puts this move's letter at index 0, keeps long explorations from
        // filling the history, and leaves UndoMove just this one move to take back.
        game_->historyPosition = 0;
        game_->historyLength = 0;
        return MovePlayer(*game_, direction) ? game_->history[0] : '\0';
    }

    // The positions one move away from the key's, or nullptr for a move
    // refused, each given to `visit` and taken back again. A move rewrites
    // the player's square and the one in front, so only they change.
    template <typename Visit>
    void ForEachMove(const std::uint8_t* key, Visit visit) {
        // Copied before anything else because `visit` may insert into the table the key points
        // into. The copy is also the base from which each neighbour's key is made.
        std::copy(key, key + squares_.size(), parent_.begin());
        Decode(parent_.data());
        for (int d = 0; d < DirectionCount; ++d) {
            // Read before the move, which changes the player's position in the game.
            const int from = PlayerSquare();
            if (Move(static_cast<Direction>(d)) == '\0') {
                visit(nullptr);
                continue;
            }
            // Starts again from the parent, or the bytes changed for the previous direction would
            // remain in this key.
            key_ = parent_;
            for (int square : {from, PlayerSquare()}) {
                const auto index =
                    static_cast<std::size_t>(keyIndex_[static_cast<std::size_t>(square)]);
                key_[index] = game_->board[static_cast<std::size_t>(square)];
            }
            visit(key_.data());
            // Puts the parent position back on the board, so the next direction is tried from
            // there and not from the neighbour.
            UndoMove(*game_);
        }
    }

    int PlayerSquare() const { return CellIndex(game_->playerRow, game_->playerCol); }

    // Solved means that no marked small box lies outside a marked large one. A position without
    // marked small boxes therefore counts as solved.
    bool IsSolved(const std::uint8_t* key) const {
        return CountIf(key, &CodeFacts::strayMarkedSmall) == 0;
    }

    // Both tests are needed: the first rejects a code the file format lacks on any square, the
    // second wants the player alone on its square, exactly once.
    bool IsStart(const std::uint8_t* key) const {
        return CountIf(key, &CodeFacts::start) == squares_.size() && CellOf(key, Player) == 1;
    }

    // Size and walls come from `shape`, the other squares from the key. Decode is called to find
    // the player's row and column, and it leaves the shared game on this position.
    Puzzle PuzzleOf(const Puzzle& shape, const std::uint8_t* key) {
        Puzzle puzzle = shape;
        Decode(key);
        for (std::size_t i = 0; i < squares_.size(); ++i) {
            puzzle.cells[Square(i)] = static_cast<CellCode>(key[i]);
        }
        puzzle.playerRow = game_->playerRow;
        puzzle.playerCol = game_->playerCol;
        return puzzle;
    }

  private:
    std::size_t Square(std::size_t i) const { return static_cast<std::size_t>(squares_[i]); }

    std::size_t CountIf(const std::uint8_t* key, bool CodeFacts::*fact) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < squares_.size(); ++i) count += kFacts[key[i]].*fact;
        return count;
    }

    std::size_t CellOf(const std::uint8_t* key, CellCode code) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < squares_.size(); ++i) count += key[i] == code;
        return count;
    }

    std::unique_ptr<GameState> game_;
    std::vector<int> squares_;
    std::array<int, CellCount> keyIndex_;
    std::vector<std::uint8_t> key_;
    std::vector<std::uint8_t> parent_;
};

// Every reachable position and its moves, breadth first; false past the limit.
bool Explore(Positions& positions, StateTable& table, std::vector<std::uint32_t>& next,
             std::uint64_t maxStates) {
    // The first position gets number 0. New positions are numbered as they are found, so the table
    // is also the queue: the loop runs until it catches up with the growing size. Insert has to
    // give a known key its old number, or the loop would not end on a cycle of moves.
    table.Insert(positions.Encode());
    for (std::uint32_t id = 0; id < table.Size(); ++id) {
        positions.ForEachMove(table.Key(id), [&](const std::uint8_t* key) {
            // Refused moves are recorded too, so that the move in direction d from a position
            // always stands at next[id * 4 + d].
            next.push_back(key ? table.Insert(key) : kNone);
        });
        // Checked after all directions of a position, so the table can pass the limit by a few
        // entries before the search gives up.
        if (table.Size() > maxStates) return false;
    }
    return true;
}

// Moves to a solved position from every position, counted backwards from
// the solved ones along the moves turned round.
std::vector<int> DistancesToSolved(const Positions& positions, const StateTable& table,
                                   const std::vector<std::uint32_t>& next) {
    const std::uint32_t count = table.Size();
    // Counts the moves into each position, one slot further on, so that the running sum turns the
    // counts into offsets. With 2, 0 and 1 moves into three positions, {0, 2, 0, 1} becomes {0, 2,
    // 2, 3}: position 2 owns entry 2 of `from`.
    std::vector<std::uint32_t> firstFrom(count + 1, 0);
    for (std::uint32_t target : next) {
        if (target != kNone) ++firstFrom[target + 1];
    }
    for (std::uint32_t id = 0; id < count; ++id) firstFrom[id + 1] += firstFrom[id];
    std::vector<std::uint32_t> from(firstFrom.back());
    // A second copy of the offsets moves forward as the lists are filled, while firstFrom stays
    // intact for reading them.
    std::vector<std::uint32_t> fill(firstFrom.begin(), firstFrom.end() - 1);
    for (std::size_t edge = 0; edge < next.size(); ++edge) {
        // Dividing by 4 gives the position a move starts from: entry 13 is direction 1 from
        // position 3.
        if (next[edge] != kNone) from[fill[next[edge]]++] = static_cast<std::uint32_t>(edge / 4);
    }
    std::vector<int> distance(count, kUnreached);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t id = 0; id < count; ++id) {
        // All solved positions enter the queue at distance 0 before the search begins, so each
        // distance is to the nearest of them.
        if (positions.IsSolved(table.Key(id))) {
            distance[id] = 0;
            queue.push_back(id);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t id = queue[head];
        for (std::uint32_t e = firstFrom[id]; e < firstFrom[id + 1]; ++e) {
            // The queue runs in order of distance, so the first value a position gets is its
            // smallest. Positions that cannot reach a solved one keep kUnreached.
            if (distance[from[e]] != kUnreached) continue;
            distance[from[e]] = distance[id] + 1;
            queue.push_back(from[e]);
        }
    }
    return distance;
}

// Walks an optimal solution from the start, the first shortest move each time.
void Score(Positions& positions, const StateTable& table, const std::vector<std::uint32_t>& next,
           const std::vector<int>& distance, std::uint32_t start, const Puzzle& puzzle,
           Evaluation& evaluation) {
    std::array<bool, CellCount> visited{};
    std::uint32_t id = start;
    // Each pass lowers the distance by one, so the walk ends at a solved position; `moved` ends it
    // if no direction leads closer.
    for (bool moved = true; moved && distance[id] > 0;) {
        positions.Decode(table.Key(id));
        visited[static_cast<std::size_t>(positions.PlayerSquare())] = true;
        moved = false;
        for (int d = 0; d < DirectionCount && !moved; ++d) {
            const std::uint32_t target = next[id * 4 + static_cast<std::uint32_t>(d)];
            // The test for kNone must come first, since kNone would index past the end of
            // `distance`.
            if (target == kNone || distance[target] != distance[id] - 1) continue;
            evaluation.boxLetters += IsBoxMoveLetter(positions.Move(static_cast<Direction>(d)));
            id = target;
            moved = true;
        }
    }
    // The loop marks the square the player leaves, so the last one is marked here.
    positions.Decode(table.Key(id));
    visited[static_cast<std::size_t>(positions.PlayerSquare())] = true;
    for (int row = 0; row < puzzle.height; ++row) {
        for (int col = 0; col < puzzle.width; ++col) {
            const auto index = static_cast<std::size_t>(CellIndex(row, col));
            if (puzzle.cells[index] == Floor && !visited[index]) ++evaluation.unusedSquares;
        }
    }
}

}  // namespace

std::optional<FarthestStart> FindFarthestStart(const Puzzle& puzzle, std::uint64_t maxStates,
                                               bool* overLimit) {
    Positions positions(puzzle);
    StateTable table(positions.KeyBytes());
    std::vector<std::uint32_t> next;
    // A set cut short could miss shorter ways to a solved position, so no distances are taken from
    // it.
    if (!Explore(positions, table, next, maxStates)) {
        if (overLimit) *overLimit = true;
        return std::nullopt;
    }
    const std::vector<int> distance = DistancesToSolved(positions, table, next);
    std::uint32_t farthest = kNone;
    for (std::uint32_t id = 0; id < table.Size(); ++id) {
        // Skips solved positions (0) and those with no way to a solved one (-1).
        if (distance[id] <= 0 || !positions.IsStart(table.Key(id))) continue;
        // A strict comparison keeps the lowest number among equals, so the choice does not vary
        // between runs.
        if (farthest == kNone || distance[id] > distance[farthest]) farthest = id;
    }
    if (farthest == kNone) return std::nullopt;
    FarthestStart result;
    result.puzzle = positions.PuzzleOf(puzzle, table.Key(farthest));
    result.evaluation.solved = true;
    result.evaluation.moves = distance[farthest];
    result.evaluation.explored = table.Size();
    Score(positions, table, next, distance, farthest, result.puzzle, result.evaluation);
    result.evaluation.wallLines = WallLines(result.puzzle);
    result.evaluation.score = ScoreOf(result.evaluation);
    return result;
}

}  // namespace kelvarin::generator
