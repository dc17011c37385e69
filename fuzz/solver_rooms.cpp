#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_targets.h"
#include "model/completion.h"
#include "model/move_kind.h"
#include "model/moves.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_chars.h"
#include "puzzles/puzzle_file.h"
#include "solver/solver.h"

namespace kelvarin::fuzz {
namespace {

// Rooms stay small, so that most searches end within a few hundred
// positions; a room that needs more ends at the limit and is compared no
// further. Even so a run costs about 300 microseconds, not the 100 of ten
// thousand a second: every search and every replay of its answer tests the
// whole 50 x 50 board for solved, which the address sanitizer makes cost
// as much as searching a small room. Levels of fewer than a few thousand
// positions are expanded on one thread whatever the threads asked for, so
// here several threads check the pool's start and its answers' agreement,
// not the sharing out of a level.
constexpr int kMaxInnerSide = 4;
constexpr std::uint64_t kMaxStates = 400;
constexpr int kSeveralThreads = 3;

// A square's byte: mostly floor, so that boxes have room to move, then
// walls and the sixteen boxes of a puzzle file.
constexpr std::string_view kSquareChars = "--------##abcdefghABCDEFGH";

// The room: the inner width and height (1 to 4, walls around them), the
// player's square among the inner ones, one byte per inner square, and then
// moves made by the game before the search, so that it also starts from
// squares a file cannot hold (a player in a box, a small box in a large).
struct Room {
    std::string text;
    std::string_view moves;
};

Room ReadRoom(const std::uint8_t* data, std::size_t size) {
    auto next = [&](std::size_t& at) { return at < size ? data[at++] : std::uint8_t{0}; };
    std::size_t at = 0;
    const int width = 1 + next(at) % kMaxInnerSide;
    const int height = 1 + next(at) % kMaxInnerSide;
    const int player = next(at) % (width * height);
    const std::string wall(static_cast<std::size_t>(width) + 2, '#');
    Room room{wall + "\n", {}};
    for (int row = 0; row < height; ++row) {
        room.text += '#';
        for (int col = 0; col < width; ++col) {
            const char square = kSquareChars[next(at) % kSquareChars.size()];
            room.text += row * width + col == player ? '@' : square;
        }
        room.text += "#\n";
    }
    room.text += wall + "\n";
    if (at < size) room.moves = {reinterpret_cast<const char*>(data) + at, size - at};
    return room;
}

solver::SolveResult SolveWith(const GameState& start, solver::Objective objective, int threads,
                              bool pruning = true,
                              solver::SearchOrder order = solver::SearchOrder::Informed) {
    solver::SolveOptions options;
    options.objective = objective;
    options.order = order;
    options.threads = threads;
    options.limits.maxStates = kMaxStates;
    options.pruning = {pruning, pruning, pruning, pruning};
    return solver::Solve(start, options);
}

int BoxMoves(std::string_view letters) {
    return static_cast<int>(std::count_if(letters.begin(), letters.end(), [](char letter) {
        return LetterMove(letter) && LetterMove(letter)->kind != MoveKind::Step;
    }));
}

// What every answer must be on its own: a solution the game's own replay
// takes to solved in exactly its letters, with its counts right; a limit
// only of the states asked for.
void CheckAnswer(const GameState& start, const solver::SolveResult& result, int threads) {
    if (result.outcome == solver::Outcome::Limit) {
        FUZZ_CHECK(result.stop == solver::Stop::States);
        FUZZ_CHECK(result.solution.empty());
        return;
    }
    FUZZ_CHECK(result.stop == solver::Stop::None);
    if (threads == 1) FUZZ_CHECK(result.explored.states <= kMaxStates);
    if (result.outcome == solver::Outcome::Unsolvable) {
        FUZZ_CHECK(!IsSolved(start));
        FUZZ_CHECK(result.solution.empty());
        return;
    }
    FUZZ_CHECK(result.moves == static_cast<int>(result.solution.size()));
    FUZZ_CHECK(result.boxMoves == BoxMoves(result.solution));
    static const auto game = std::make_unique<GameState>();
    *game = start;
    game->historyLength = game->historyPosition = 0;
    ReplaySolution(*game, result.solution, [] {});
    FUZZ_CHECK(game->historyPosition == result.moves);
    FUZZ_CHECK(ExportSolution(*game) == result.solution);
    FUZZ_CHECK(IsSolved(*game) == 1);
}

bool BothKnown(const solver::SolveResult& a, const solver::SolveResult& b) {
    return a.outcome != solver::Outcome::Limit && b.outcome != solver::Outcome::Limit;
}

// Two searches for the same objective agree on the outcome and on what is
// optimal for it.
void CheckSame(const solver::SolveResult& a, const solver::SolveResult& b,
               solver::Objective objective) {
    if (!BothKnown(a, b)) return;
    FUZZ_CHECK(a.outcome == b.outcome);
    FUZZ_CHECK(a.moves == b.moves);
    if (objective == solver::Objective::Boxes) FUZZ_CHECK(a.boxMoves == b.boxMoves);
}

// The pairs of searches an input may be put through, by its first byte:
// each search costs as much as many runs of the other targets, so an input
// is searched two ways rather than all of them.
enum class Pair { Threads, Pruning, BoxThreads, Objectives, Orders, BoxOrders, Count };

// Fewest box moves first costs no fewer letters, and fewest letters no
// fewer box moves; where the box moves are equal, so are the letters.
void CheckObjectives(const solver::SolveResult& letters, const solver::SolveResult& boxes) {
    if (!BothKnown(letters, boxes)) return;
    FUZZ_CHECK(letters.outcome == boxes.outcome);
    FUZZ_CHECK(boxes.moves >= letters.moves && boxes.boxMoves <= letters.boxMoves);
    if (boxes.boxMoves == letters.boxMoves) FUZZ_CHECK(boxes.moves == letters.moves);
}

}  // namespace

// A random small room searched two ways: on one thread and on several (for
// letters or for box moves), with the pruning rules and without, for each
// objective, or informed and breadth first. Each answer replays, and the
// two agree.
int SolverRooms(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto pair = static_cast<Pair>(data[0] % static_cast<int>(Pair::Count));
    const Room room = ReadRoom(data + 1, size - 1);
    static const auto start = std::make_unique<GameState>();
    FUZZ_CHECK(ParsePuzzleText(*start, room.text) == PuzzleFileResult::Loaded);
    for (char move : room.moves) MovePlayer(*start, static_cast<Direction>(move & 3));

    using solver::Objective;
    const Objective first =
        pair == Pair::BoxThreads || pair == Pair::BoxOrders ? Objective::Boxes : Objective::Moves;
    const auto one = SolveWith(*start, first, 1);
    CheckAnswer(*start, one, 1);
    if (IsSolved(*start)) FUZZ_CHECK(one.outcome == solver::Outcome::Solved && one.moves == 0);
    switch (pair) {
        case Pair::Threads:
        case Pair::BoxThreads: {
            const auto several = SolveWith(*start, first, kSeveralThreads);
            CheckAnswer(*start, several, kSeveralThreads);
            CheckSame(one, several, first);
            break;
        }
        case Pair::Pruning: {
            const auto unpruned = SolveWith(*start, first, 1, false);
            CheckAnswer(*start, unpruned, 1);
            CheckSame(one, unpruned, first);
            break;
        }
        case Pair::Orders:
        case Pair::BoxOrders: {
            const auto blind = SolveWith(*start, first, 1, true, solver::SearchOrder::Blind);
            CheckAnswer(*start, blind, 1);
            CheckSame(one, blind, first);
            break;
        }
        default: {
            const auto boxes = SolveWith(*start, Objective::Boxes, 1);
            CheckAnswer(*start, boxes, 1);
            CheckObjectives(one, boxes);
            break;
        }
    }
    return 0;
}

}  // namespace kelvarin::fuzz
