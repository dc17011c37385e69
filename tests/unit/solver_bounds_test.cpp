#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "game_fixture.h"
#include "model/completion.h"
#include "puzzles/puzzle_file.h"
#include "solver/bounds.h"
#include "solver/dead_boxes.h"
#include "solver/layout.h"
#include "solver/position_moves.h"
#include "solver/region.h"

namespace kelvarin {
namespace {

using solver::Bound;
using solver::Hopeless;
using Key = std::uint64_t;

// Every position a room reaches, each with its bounds found afresh, and
// each move with the child's bounds as the search finds them from the
// parent's.
struct Graph {
    struct Edge {
        int to;
        bool boxMove;
        Bound bound;
    };
    std::vector<std::vector<Edge>> edges;
    std::vector<Bound> bound;
    std::vector<bool> goal;
    std::size_t memoBytes = 0;  // held by the memo at the end
};

// False when the room reaches more than `most` positions. The memo may
// hold up to `memoBytes`.
bool Explore(const GameState& start, std::size_t most, Graph& graph,
             std::size_t memoBytes = ~std::size_t{0}) {
    const solver::Region region = solver::FindRegion(start, true);
    if (region.playerCell == solver::kNoCell) return false;
    const solver::Layout layout = solver::MakeLayout(start, region);
    if (layout.keyBits > 60) return false;
    const solver::DeadBoxes dead =
        solver::FindDeadBoxes(region, layout, {false, false, false, false});
    const solver::PositionMoves<Key> moves(region, layout, dead);
    // h_visit in every room it can be found in, however small.
    const solver::RemainingBounds bounds(region, layout, 0);
    solver::RemainingBounds::Parent parent;
    solver::RemainingBounds::Memo memo;
    memo.Allow(memoBytes);
    std::vector<std::uint8_t> content(static_cast<std::size_t>(region.Size()), 0);

    std::unordered_map<Key, int> index;
    std::vector<Key> keys;
    const auto indexOf = [&](Key key) {
        const auto [it, added] = index.emplace(key, static_cast<int>(keys.size()));
        if (added) keys.push_back(key);
        return it->second;
    };
    indexOf(moves.Start());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys.size() > most) return false;
        std::vector<Graph::Edge> edges;
        moves.Expand(
            keys[i], solver::kStartTag, content.data(),
            [&](const solver::Cells& cells, const std::uint8_t* placed) {
                bounds.Prepare(cells, placed, parent, &memo);
            },
            [&](const auto& child, const solver::Cells& cells, const std::uint8_t* placed) {
                const Bound bound = child.boxMove
                                        ? bounds.AfterBoxMove(parent, cells, placed, child.tag,
                                                              child.from, child.to, &memo)
                                        : bounds.AfterStep(parent, child.to);
                edges.push_back({indexOf(child.key), child.boxMove, bound});
            });
        graph.edges.push_back(std::move(edges));
    }
    graph.memoBytes = memo.Bytes();
    graph.goal.assign(keys.size(), false);
    // Solved where every marked small box stands in a marked large one.
    const int firstMarked = layout.first[solver::kFirstMarkedSmallKind];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        moves.Inspect(
            keys[i], content.data(), [&](const solver::Cells& cells, const std::uint8_t* placed) {
                graph.bound.push_back(bounds.Of(cells, placed));
                bool solved = layout.staticStrays == 0;
                for (int f = firstMarked; f < layout.fields; ++f) {
                    solved = solved && IsMarkedBoxKey(solver::LargeKeyOf(placed[cells[f]]));
                }
                graph.goal[i] = solved;
            });
    }
    return true;
}

constexpr int kUnreached = std::numeric_limits<int>::max();

// The cheapest cost from each position to a solved one, found backwards;
// a move costs 1, or for box moves only what carries a box.
std::vector<int> CostsToGoal(const Graph& graph, bool boxMovesOnly) {
    const std::size_t n = graph.edges.size();
    std::vector<std::vector<std::pair<int, int>>> into(n);
    for (std::size_t from = 0; from < n; ++from) {
        for (const Graph::Edge& edge : graph.edges[from]) {
            const int cost = boxMovesOnly && !edge.boxMove ? 0 : 1;
            into[static_cast<std::size_t>(edge.to)].emplace_back(static_cast<int>(from), cost);
        }
    }
    std::vector<int> cost(n, kUnreached);
    std::deque<int> queue;
    for (std::size_t i = 0; i < n; ++i) {
        if (!graph.goal[i]) continue;
        cost[i] = 0;
        queue.push_back(static_cast<int>(i));
    }
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        for (const auto& [from, step] : into[static_cast<std::size_t>(at)]) {
            const int through = cost[static_cast<std::size_t>(at)] + step;
            if (through >= cost[static_cast<std::size_t>(from)]) continue;
            cost[static_cast<std::size_t>(from)] = through;
            if (step == 0) {
                queue.push_front(from);
            } else {
                queue.push_back(from);
            }
        }
    }
    return cost;
}

// The bounds never exceed the cheapest cost left and call no solvable
// position hopeless; a move lowers them by at most its cost; and the
// search's bounds of a child, found from its parent's, are the child's own.
void ExpectSoundBounds(const Graph& graph) {
    const std::vector<int> moves = CostsToGoal(graph, false);
    const std::vector<int> boxMoves = CostsToGoal(graph, true);
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const Bound bound = graph.bound[i];
        SCOPED_TRACE(::testing::Message() << "position " << i);
        if (Hopeless(bound)) {
            ASSERT_EQ(moves[i], kUnreached);
            continue;
        }
        if (moves[i] != kUnreached) {
            ASSERT_LE(bound.moves, moves[i]);
            ASSERT_LE(bound.boxMoves, boxMoves[i]);
        }
        if (graph.goal[i]) {
            ASSERT_EQ(bound.moves, 0);
        }
        for (const Graph::Edge& edge : graph.edges[i]) {
            const Bound child = graph.bound[static_cast<std::size_t>(edge.to)];
            ASSERT_EQ(Hopeless(edge.bound), Hopeless(child));
            if (Hopeless(child)) continue;
            ASSERT_EQ(edge.bound.moves, child.moves);
            ASSERT_EQ(edge.bound.boxMoves, child.boxMoves);
            ASSERT_LE(bound.moves, 1 + child.moves);
            ASSERT_LE(bound.boxMoves, (edge.boxMove ? 1 : 0) + child.boxMoves);
        }
    }
}

// Small rooms with more marked large boxes than small ones at times, and
// plain boxes of both sizes to ride in: the marked boxes meet, ride in one
// another and get in each other's way.
std::string RandomRoom(std::mt19937& random) {
    const int width = 4 + static_cast<int>(random() % 3);
    const int height = 3 + static_cast<int>(random() % 3);
    std::vector<std::string> rows(static_cast<std::size_t>(height) + 2,
                                  std::string(static_cast<std::size_t>(width) + 2, '#'));
    std::vector<std::pair<int, int>> free;
    for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c) {
            if (random() % 10 == 0) continue;
            rows[r][c] = '-';
            free.emplace_back(r, c);
        }
    }
    std::shuffle(free.begin(), free.end(), random);
    const int small = 1 + static_cast<int>(random() % 2);
    const int large = small + static_cast<int>(random() % 2);
    std::string pieces = "@";
    // Half the large boxes open as a small box does, which makes more of
    // the rooms solvable.
    for (int i = 0; i < large; ++i) {
        const std::size_t side = random() % 4;
        if (i < small) pieces += "EFGH"[random() % 2 ? side : random() % 4];
        pieces += "ABCD"[side];
    }
    for (int i = static_cast<int>(random() % 3); i > 0; --i) pieces += "abcdefgh"[random() % 8];
    if (pieces.size() > free.size()) return "";
    for (std::size_t i = 0; i < pieces.size(); ++i) rows[free[i].first][free[i].second] = pieces[i];
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// Random small rooms, most of them unsolvable, and the built-in puzzles
// small enough to explore whole, all solvable; every other one with a memo
// kept small, whose entries are overwritten far more often.
TEST(SolverBounds, AdmissibleConsistentAndFoundFromTheParent) {
    constexpr std::size_t kSmallMemo = 8 << 10;
    std::vector<std::unique_ptr<GameState>> games;
    std::mt19937 random(20261219);
    for (int room = 0; room < 120; ++room) {
        const std::string text = RandomRoom(random);
        if (text.empty()) continue;
        games.push_back(testing::FloorGame());
        ASSERT_EQ(ParsePuzzleText(*games.back(), text), PuzzleFileResult::Loaded);
    }
    for (int number = 1; number <= 18; ++number) games.push_back(testing::Builtin(number));
    int explored = 0;
    int solvable = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(i);
        Graph graph;
        const std::size_t memoBytes = i % 2 ? kSmallMemo : ~std::size_t{0};
        if (!Explore(*games[i], 100'000, graph, memoBytes)) continue;
        EXPECT_LE(graph.memoBytes, memoBytes);
        ++explored;
        solvable += std::count(graph.goal.begin(), graph.goal.end(), true) > 0 ? 1 : 0;
        ExpectSoundBounds(graph);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Enough rooms of both kinds for the checks to mean something.
    EXPECT_GT(explored, 100);
    EXPECT_GT(solvable, 20);
    EXPECT_LT(solvable, explored - 50);
}

}  // namespace
}  // namespace kelvarin
