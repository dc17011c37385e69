/*
 * Takes whole positions from a queue in order of cost until one is solved, the queue runs dry or a
 * limit stops it. A single scratch game is reused for them all: Load writes a key into it,
 * MovePlayer changes it in place and Encode reads the child's key back. A move must therefore
 * follow a fresh Load, and Encode must come before the next one. The index finds a position's node
 * by its key, and the nodes' parents and letters give the solution, read backwards.
 */
#include "solver/plain_search.h"

#include <algorithm>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "model/cell_content.h"
#include "model/completion.h"
#include "model/move_kind.h"
#include "model/moves.h"
#include "solver/move_table.h"

namespace kelvarin::solver {
namespace {

// A position's key: the player's cell, then every cell of the region that
// holds a box with the content of its boxes, two bytes each.
using Key = std::string;

// Low byte first: cell 300 becomes 44, then 1. Two bytes hold cells up to 65535.
void AppendCell(Key& key, int cell) {
    key.push_back(static_cast<char>(cell & 0xff));
    key.push_back(static_cast<char>(cell >> 8));
}

// The casts keep bytes above 127 from turning negative where char is signed.
int ReadCell(std::string_view key, std::size_t at) {
    return static_cast<unsigned char>(key[at]) | (static_cast<unsigned char>(key[at + 1]) << 8);
}

class Positions {
  public:
    Positions(const GameState& start, const Region& region)
        : region_(region), scratch_(std::make_unique<GameState>(start)) {
        scratch_->historyLength = 0;
        scratch_->historyPosition = 0;
        // Nothing has been loaded yet, so every cell counts as loaded: the first Encode scans the
        // whole region and the first Load clears it.
        for (int cell = 0; cell < region.Size(); ++cell) loaded_.push_back(cell);
    }

    // Only the cells that held a box or the player when the position was
    // loaded can hold a box after one move.
    Key Encode() {
        Key key;
        const GameState& game = *scratch_;
        const int player =
            region_
                .cellOfSquare[static_cast<std::size_t>(CellIndex(game.playerRow, game.playerCol))];
        AppendCell(key, player);
        std::vector<int>& cells = encoded_;
        cells = loaded_;
        cells.push_back(player);
        // Sorting gives a position one key whatever order its cells were loaded in. Duplicates go
        // because the player's cell can be listed more than once.
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
        for (int cell : cells) {
            const CellContent content = ContentOf(game.board[region_.squares[cell]]);
            if (!content.large.present && !content.small.present) continue;
            AppendCell(key, cell);
            key.push_back(
                static_cast<char>(ContentKeyOf(BoxKey(content.large), BoxKey(content.small))));
        }
        return key;
    }

    GameState& Load(std::string_view key) {
        GameState& game = *scratch_;
        // A move since the last Load changed only loaded cells and the one
        // the player stands on now.
        game.board[static_cast<std::size_t>(CellIndex(game.playerRow, game.playerCol))] = Floor;
        for (int cell : loaded_)
            game.board[region_.squares[static_cast<std::size_t>(cell)]] = Floor;
        loaded_.clear();
        const int player = ReadCell(key, 0);
        loaded_.push_back(player);
        // Written before the boxes: if the player's cell also holds one, the loop below overwrites
        // it with the code for both.
        game.board[region_.squares[static_cast<std::size_t>(player)]] = Player;
        for (std::size_t at = 2; at < key.size(); at += 3) {
            const int cell = ReadCell(key, at);
            loaded_.push_back(cell);
            const int boxes = static_cast<unsigned char>(key[at + 2]);
            game.board[region_.squares[static_cast<std::size_t>(cell)]] =
                CodeOf(ContentOfKey(boxes, cell == player));
        }
        const int square = region_.squares[static_cast<std::size_t>(player)];
        game.playerRow = square / BoardSize;
        game.playerCol = square % BoardSize;
        // With the history emptied, the next move's letter lands in history[0], where the search
        // reads it.
        game.historyPosition = 0;
        game.historyLength = 0;
        return game;
    }

  private:
    const Region& region_;
    std::unique_ptr<GameState> scratch_;
    std::vector<int> loaded_;   // the cells the last Load wrote
    std::vector<int> encoded_;  // scratch for Encode
};

// Costs compare lexicographically: letters alone, or box moves then letters.
struct Cost {
    int first = 0;
    int second = 0;
    auto operator<=>(const Cost&) const = default;
};

struct Node {
    // Points at the key inside the index, whose elements stay put when the map rehashes, so each
    // key is stored once.
    const Key* key;
    std::uint32_t parent;
    char letter;
    Cost cost;
    bool done;
};

constexpr std::uint64_t kBytesPerNodeOverhead = 96;

}  // namespace

SolveResult PlainSearch(const GameState& start, const Region& region, const SolveOptions& options,
                        SearchClock& clock) {
    SolveResult result;
    Positions positions(start, region);
    std::unordered_map<Key, std::uint32_t> index;
    std::vector<Node> nodes;
    std::uint64_t keyBytes = 0;
    using Entry = std::tuple<Cost, std::uint32_t>;
    // The lowest cost is on top; equal costs go to the lower node number, the one added first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;

    // The key must not be in the index yet, or the new node's number would not be the one stored
    // there. That number is the size of nodes before the push.
    auto add = [&](Key key, std::uint32_t parent, char letter, Cost cost) {
        keyBytes += key.size();
        const auto [it, inserted] = index.emplace(std::move(key), nodes.size());
        nodes.push_back(Node{&it->first, parent, letter, cost, false});
        open.emplace(cost, static_cast<std::uint32_t>(nodes.size() - 1));
    };
    add(positions.Encode(), 0, 0, {});

    const bool boxes = options.objective == Objective::Boxes;
    std::uint64_t pops = 0;
    while (!open.empty()) {
        const auto [cost, id] = open.top();
        open.pop();
        // A node whose cost was lowered has an older, dearer entry still queued; it is dropped
        // here.
        if (nodes[id].done || nodes[id].cost < cost) continue;
        nodes[id].done = true;
        const Key& key = *nodes[id].key;
        GameState& game = positions.Load(key);
        result.explored.depth = cost.first;
        // Tested when taken out, not when first reached: until then a cheaper way may turn up.
        // Every move raises the cost, so none can afterwards.
        if (IsSolved(game)) {
            for (std::uint32_t at = id; at != 0; at = nodes[at].parent) {
                result.solution.push_back(nodes[at].letter);
            }
            std::reverse(result.solution.begin(), result.solution.end());
            result.outcome = Outcome::Solved;
            result.optimal = true;
            break;
        }
        if (++pops % 256 == 0) {
            result.explored.states = nodes.size();
            result.explored.memoryBytes = keyBytes + nodes.size() * kBytesPerNodeOverhead;
            result.stop = clock.Check(result.explored);
            if (result.stop != Stop::None) break;
        }
        ++result.explored.expanded;
        for (int d = 0; d < DirectionCount; ++d) {
            // The previous direction may have changed the scratch game, so the parent is written
            // again.
            positions.Load(key);
            if (!MovePlayer(game, static_cast<Direction>(d))) continue;
            const char letter = game.history[0];
            const bool boxMove = IsBoxMoveLetter(letter);
            // From {2, 7}, a box move gives {3, 8} and a step {2, 8}; counting letters alone, {7,
            // 0} becomes {8, 0} either way.
            const Cost next = boxes ? Cost{cost.first + (boxMove ? 1 : 0), cost.second + 1}
                                    : Cost{cost.first + 1, 0};
            Key child = positions.Encode();
            const auto found = index.find(child);
            if (found == index.end()) {
                // Zero means no limit. This break leaves only the loop over directions; the check
                // after it ends the search.
                if (options.limits.maxStates != 0 && nodes.size() >= options.limits.maxStates) {
                    result.stop = Stop::States;
                    break;
                }
                add(std::move(child), id, letter, next);
            } else if (Node& seen = nodes[found->second]; !seen.done && next < seen.cost) {
                // Happens only when box moves are counted: by letters alone, positions are first
                // reached at their lowest cost.
                seen.cost = next;
                seen.parent = id;
                seen.letter = letter;
                open.emplace(next, found->second);
            }
        }
        if (result.stop != Stop::None) break;
    }
    if (result.outcome != Outcome::Solved) {
        // A queue emptied without a stop means every reachable position was expanded.
        result.outcome = result.stop == Stop::None ? Outcome::Unsolvable : Outcome::Limit;
    }
    // Counted again, as the last clock check may lie up to 255 expansions back.
    result.explored.states = nodes.size();
    result.explored.memoryBytes = keyBytes + nodes.size() * kBytesPerNodeOverhead;
    return result;
}

}  // namespace kelvarin::solver
