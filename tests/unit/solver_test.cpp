#include "solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game_fixture.h"
#include "model/completion.h"
#include "model/solution_text.h"
#include "puzzles/puzzle_file.h"
#include "solver/dead_boxes.h"
#include "solver/layout.h"
#include "solver/plain_search.h"
#include "solver/position_moves.h"
#include "solver/region.h"
#include "solver_reference.h"
#include "solver_rooms.h"

namespace kelvarin {
namespace {

using solver::Objective;
using solver::Outcome;
using solver::SearchOrder;
using solver::SolveOptions;
using solver::Stop;
using testing::Builtin;
using testing::FromText;
using testing::RandomRooms;

// A position made from puzzle text, the letters played on it since, and
// what the player's square holds when no file can say it.
struct Fixture {
    const char* name;
    const char* text;
    const char* played = "";
    CellCode playerSquare = Player;
};

const std::vector<Fixture> kFixtures{
    // The player in a marked small box in a plain large box, open to
    // different sides: only carrying the small box out frees him.
    {"Nested", "#######\n#-----#\n#-@---#\n#---D-#\n#######\n", "", LargeS_MarkedSmallE_Player},
    // The player starts inside the marked small box, in the middle of a game.
    {"PlayerInsideABox", "#####\n#---#\n#H@C#\n#---#\n#####\n", "uld"},
    // Plain boxes stand between the player and the marked ones.
    {"PlainBoxesInTheWay", "########\n#-----C#\n#@bd-H-#\n#------#\n########\n"},
    // No wall closes the puzzle: the whole board around it is floor.
    {"OpenToTheFloor", "---\nH@C\n---\n"},
    // A second player square never moves and nothing enters it.
    {"SecondPlayerSquare", "######\n#--@-#\n#H@C-#\n#----#\n######\n"},
    // Plain boxes far away make the keys too wide for one word (the table
    // still keeps them in one), then for the table's one word, then for two.
    {"OpenToTheFloorTwoWords", "---\nH@C\n---\n-----\ne-f-g\n"},
    {"OpenToTheFloorTwoWordSlots", "---\nH@C\n---\n-----\ne-f-g-h\n"},
    // Four identical boxes of each size: their cells are ranked as sets, so
    // that the keys fit one word.
    {"IdenticalBoxesAsSets",
     "##########\n#--------#\n#-eeee---#\n#--------#\n#-H@C----#\n#--------#\n#-aaaa---#\n"
     "#--------#\n##########\n"},
    // Pairs of identical boxes, ranked as sets of two.
    {"IdenticalPairsAsSets",
     "#########\n#-------#\n#-ee-ff-#\n#-------#\n#-H@C---#\n#-------#\n#-aa-bb-#\n#-c-----#\n"
     "#########\n"},
    {"OpenToTheFloorWideKeys", "---\nH@C\n---\n-----\ne-f-g-h\n\ne-f-g-h\n\ne-f-g-h\n"},
    // The marked small box opens onto its target, so the player never gets in.
    {"UnsolvableBoxFacingAway", "#####\n#@EA#\n#---#\n#####\n"},
    {"UnsolvableTooFewTargets", "######\n#@-E-#\n#-G--#\n#--A-#\n######\n"},
    // A dead end the marked small box can be carried into but never out of.
    {"DeadEnd", "#######\n#@G--##\n#---#-#\n#---C-#\n#######\n"},
    // Placed in a marked large box of another side, a marked small box
    // shuts the player in: one such box can be placed last, two never.
    {"OneBoxShutsThePlayerInLast", "#######\n#@----#\n#-AF--#\n#-AE--#\n#-----#\n#######\n"},
    {"UnsolvableTwoBoxesShutThePlayerIn", "#######\n#@----#\n#-AF--#\n#-AF--#\n#-----#\n#######\n"},
    // The only way to the target leads through a plain large box that opens
    // onto a wall: it never moves, and nothing gets past it.
    {"UnsolvableBehindAFrozenBox", "#######\n#@--E-#\n###a###\n#A----#\n#######\n"},
};

std::string Replayed(const GameState& start, std::string_view letters) {
    auto game = std::make_unique<GameState>(start);
    game->historyLength = game->historyPosition = 0;
    ReplaySolution(*game, letters, [] {});
    return IsSolved(*game) ? std::string(ExportSolution(*game)) : std::string("not solved");
}

int BoxMoves(std::string_view letters) {
    int count = 0;
    for (char letter : letters) count += letter >= 'A' && letter <= 'Z' ? 1 : 0;
    return count;
}

// No rule, each rule alone, and all of them (the default).
struct RuleSet {
    const char* name;
    solver::Pruning pruning;
};
constexpr solver::Pruning kNoPruning{false, false, false, false};
constexpr solver::Pruning Only(bool solver::Pruning::*rule) {
    solver::Pruning pruning = kNoPruning;
    pruning.*rule = true;
    return pruning;
}
const std::array<RuleSet, 6> kRuleSets{{
    {"no pruning", kNoPruning},
    {"too few targets", Only(&solver::Pruning::tooFewTargets)},
    {"stuck boxes", Only(&solver::Pruning::stuckBoxes)},
    {"unreachable targets", Only(&solver::Pruning::unreachableTargets)},
    {"frozen boxes", Only(&solver::Pruning::frozenBoxes)},
    {"all rules", {}},
}};

// The solver's answer for one objective must be the reference's, in both
// orders and with every set of pruning rules. Answers whether the
// reference found a solution.
bool ExpectAsReference(const GameState& start, Objective objective) {
    const testing::ReferenceResult expected = testing::Reference(start, objective);
    for (SearchOrder order : {SearchOrder::Informed, SearchOrder::Blind}) {
        for (std::size_t set = 0; set < kRuleSets.size(); ++set) {
            SCOPED_TRACE(::testing::Message()
                         << kRuleSets[set].name << ", order " << static_cast<int>(order));
            const solver::SolveResult result = solver::Solve(
                start, {.objective = objective, .order = order, .pruning = kRuleSets[set].pruning});
            if (!expected.solved) {
                EXPECT_EQ(result.outcome, Outcome::Unsolvable);
                EXPECT_EQ(result.solution, "");
                if (set == 0 && order == SearchOrder::Blind) {
                    EXPECT_EQ(result.explored.states, expected.reachable);
                }
                continue;
            }
            EXPECT_EQ(result.outcome, Outcome::Solved);
            EXPECT_TRUE(result.optimal);
            EXPECT_EQ(result.stop, Stop::None);
            EXPECT_EQ(result.moves, expected.moves);
            EXPECT_EQ(static_cast<int>(result.solution.size()), result.moves);
            EXPECT_EQ(Replayed(start, result.solution), result.solution);
            EXPECT_EQ(result.boxMoves, BoxMoves(result.solution));
            if (objective == Objective::Boxes) {
                EXPECT_EQ(result.boxMoves, expected.boxMoves);
            }
        }
    }
    return expected.solved;
}

// Puzzles 6 and 11 reach too many positions for whole-board keys.
TEST(Solver, BuiltinPuzzlesAsThePlainSearch) {
    for (int number = 1; number <= 18; ++number) {
        if (number == 6 || number == 11) continue;
        SCOPED_TRACE(number);
        auto game = Builtin(number);
        ExpectAsReference(*game, Objective::Moves);
        ExpectAsReference(*game, Objective::Boxes);
    }
}

TEST(Solver, EveryFeatureAsThePlainSearch) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        auto game = FromText(fixture.text, fixture.played, fixture.playerSquare);
        const bool solvable = std::string_view(fixture.name).find("Unsolvable") != 0;
        EXPECT_EQ(ExpectAsReference(*game, Objective::Moves), solvable);
        EXPECT_EQ(ExpectAsReference(*game, Objective::Boxes), solvable);
    }
}

// A byte that is no cell code stands like a wall; a player's square that
// holds no player allows no move at all.
TEST(Solver, OddBoardsAsThePlainSearch) {
    auto blocked = Builtin(3);
    CellAt(*blocked, 2, 3) = static_cast<CellCode>(200);
    ExpectAsReference(*blocked, Objective::Moves);
    ExpectAsReference(*blocked, Objective::Boxes);

    auto nobody = Builtin(1);
    nobody->playerCol = 1;
    EXPECT_EQ(solver::Solve(*nobody, {}).outcome, Outcome::Unsolvable);
    CellAt(*nobody, 2, 1) = Floor;
    EXPECT_EQ(solver::Solve(*nobody, {}).outcome, Outcome::Solved);
}

// Every rule must have cut something somewhere, or the comparisons above
// would prove nothing about it. A frozen box stands as a wall where the
// player never goes anyway: it shows in what the bounds and the other rules
// see, so it is measured in the informed order.
TEST(Solver, EveryPruningRuleCutsPositionsSomewhere) {
    std::array<bool, kRuleSets.size()> pruned{};
    std::vector<std::unique_ptr<GameState>> games;
    for (int number = 1; number <= 18; ++number) {
        if (number != 6 && number != 11) games.push_back(Builtin(number));
    }
    for (const Fixture& fixture : kFixtures)
        games.push_back(FromText(fixture.text, fixture.played, fixture.playerSquare));
    for (const auto& game : games) {
        for (std::size_t set = 1; set < kRuleSets.size(); ++set) {
            const SearchOrder order =
                kRuleSets[set].pruning.frozenBoxes && set + 1 < kRuleSets.size()
                    ? SearchOrder::Informed
                    : SearchOrder::Blind;
            const SolveOptions none{.order = order, .pruning = kNoPruning};
            const SolveOptions rule{.order = order, .pruning = kRuleSets[set].pruning};
            pruned[set] = pruned[set] || solver::Solve(*game, rule).explored.expanded <
                                             solver::Solve(*game, none).explored.expanded;
        }
    }
    for (std::size_t set = 1; set < kRuleSets.size(); ++set) {
        EXPECT_TRUE(pruned[set]) << kRuleSets[set].name;
    }
}

TEST(Solver, WideFixturesNeedWideKeys) {
    auto keyBits = [](const char* text) {
        auto game = FromText(text);
        const solver::Region region = solver::FindRegion(*game);
        return solver::MakeLayout(*game, region).keyBits;
    };
    EXPECT_LT(keyBits(kFixtures[3].text), 60);
    EXPECT_GT(keyBits("---\nH@C\n---\n-----\ne-f-g\n"), 64);
    const auto sets = std::find_if(kFixtures.begin(), kFixtures.end(), [](const Fixture& fixture) {
        return std::string_view(fixture.name) == "IdenticalBoxesAsSets";
    });
    auto game = FromText(sets->text);
    const solver::Region region = solver::FindRegion(*game);
    const solver::Layout layout = solver::MakeLayout(*game, region);
    EXPECT_TRUE(layout.ranked);
    EXPECT_LT(layout.keyBits, 60);
    EXPECT_GT(keyBits("---\nH@C\n---\n-----\ne-f-g-h\n\ne-f-g-h\n\ne-f-g-h\n"), 128);
}

// Every child's key, made from its parent's by the digits the move changed,
// decodes to the child's cells and undoes to the parent's key, for keys of
// single digits and of boxes ranked as sets of four and of two.
TEST(Solver, ChildKeysDecodeAndUndo) {
    for (const char* name :
         {"PlainBoxesInTheWay", "IdenticalBoxesAsSets", "IdenticalPairsAsSets"}) {
        SCOPED_TRACE(name);
        const auto fixture =
            std::find_if(kFixtures.begin(), kFixtures.end(),
                         [&](const Fixture& f) { return std::string_view(f.name) == name; });
        auto game = FromText(fixture->text);
        const solver::Region region = solver::FindRegion(*game);
        const solver::Layout layout = solver::MakeLayout(*game, region);
        EXPECT_EQ(layout.ranked, std::string_view(name) != "PlainBoxesInTheWay");
        const solver::DeadBoxes dead = solver::FindDeadBoxes(region, layout, {});
        const solver::PositionMoves<std::uint64_t> moves(region, layout, dead);
        std::vector<std::uint8_t> content(static_cast<std::size_t>(region.Size()), 0);
        std::vector<std::uint64_t> keys{moves.Start()};
        std::set<std::uint64_t> seen(keys.begin(), keys.end());
        int boxMoves = 0;
        for (std::size_t i = 0; i < keys.size() && keys.size() < 3000; ++i) {
            std::vector<std::pair<solver::PositionMoves<std::uint64_t>::Child, solver::Cells>>
                children;
            moves.Expand(
                keys[i], solver::kStartTag, content.data(),
                [](const solver::Cells&, const std::uint8_t*) {},
                [&](const auto& child, const solver::Cells& cells, const std::uint8_t*) {
                    children.emplace_back(child, cells);
                    children.back().second[0] = child.to;
                });
            for (const auto& [child, cells] : children) {
                moves.Inspect(
                    child.key, content.data(),
                    [&](const solver::Cells& decoded, const std::uint8_t*) {
                        EXPECT_TRUE(std::equal(cells.begin(), cells.begin() + layout.fields,
                                               decoded.begin()));
                    });
                EXPECT_EQ(moves.Undo(child.key, child.tag, content.data()), keys[i]);
                boxMoves += child.boxMove ? 1 : 0;
                if (seen.insert(child.key).second) keys.push_back(child.key);
            }
        }
        EXPECT_GT(boxMoves, 100);
    }
}

// The two puzzles too large for the reference, against the plain search of
// the library, which the reference checks on the others.
TEST(Solver, LargerBuiltinPuzzlesAsTheLibrarysPlainSearch) {
    for (auto [number, objective] : {std::pair{6, Objective::Moves}, std::pair{6, Objective::Boxes},
                                     std::pair{11, Objective::Moves}}) {
        SCOPED_TRACE(number);
        auto game = Builtin(number);
        const solver::Region region = solver::FindRegion(*game);
        const SolveOptions options{.objective = objective};
        solver::SearchClock clock(options);
        const auto plain = solver::PlainSearch(*game, region, options, clock);
        const auto fast = solver::Solve(*game, options);
        ASSERT_EQ(fast.outcome, Outcome::Solved);
        EXPECT_EQ(fast.moves, static_cast<int>(plain.solution.size()));
        EXPECT_EQ(fast.boxMoves, BoxMoves(plain.solution));
        EXPECT_EQ(Replayed(*game, fast.solution), fast.solution);
    }
}

std::unique_ptr<GameState> BenchPuzzle(const char* name) {
    auto game = testing::FloorGame();
    const std::string path = std::string(KELVARIN_SOURCE_DIR) + "/bench/puzzles/" + name;
    EXPECT_EQ(LoadPuzzleFile(*game, path.c_str()), PuzzleFileResult::Loaded);
    return game;
}

// Levels large enough to be shared out between threads; a threaded search
// may find another solution, but never a costlier one (for the moves
// objective, another shortest solution may carry boxes more often). On one
// thread the search is the same every time.
TEST(Solver, SameAnswerOnEveryThreadCount) {
    struct Case {
        std::unique_ptr<GameState> game;
        SearchOrder order;
    };
    std::vector<Case> cases;
    for (int number : {6, 11}) cases.push_back({Builtin(number), SearchOrder::Blind});
    cases.push_back({BenchPuzzle("06_pairs3_plain2.kvn"), SearchOrder::Informed});
    for (const Case& c : cases) {
        for (Objective objective : {Objective::Moves, Objective::Boxes}) {
            SCOPED_TRACE(::testing::Message()
                         << static_cast<int>(c.order) << " " << static_cast<int>(objective));
            const SolveOptions options{.objective = objective, .order = c.order, .threads = 1};
            const auto one = solver::Solve(*c.game, options);
            const auto again = solver::Solve(*c.game, options);
            EXPECT_EQ(again.solution, one.solution);
            EXPECT_EQ(again.explored.states, one.explored.states);
            EXPECT_EQ(again.explored.expanded, one.explored.expanded);
            for (int threads : {4, 0}) {
                SolveOptions threaded = options;
                threaded.threads = threads;
                const auto many = solver::Solve(*c.game, threaded);
                EXPECT_EQ(many.outcome, Outcome::Solved);
                EXPECT_EQ(many.moves, one.moves);
                if (objective == Objective::Boxes) {
                    EXPECT_EQ(many.boxMoves, one.boxMoves);
                }
                EXPECT_EQ(Replayed(*c.game, many.solution), many.solution);
            }
        }
    }
    auto open = FromText("######\n#@-E-#\n#-G--#\n#--A-#\n######\n");
    const SolveOptions blind{.order = SearchOrder::Blind, .pruning = kNoPruning};
    SolveOptions four = blind;
    four.threads = 4;
    EXPECT_EQ(solver::Solve(*open, four).explored.states,
              solver::Solve(*open, blind).explored.states);
}

// The informed order finds the blind one's optimum, or its verdict, and
// never expands more positions on the way.
TEST(Solver, InformedSearchAsTheBlindOneWithFewerPositions) {
    std::vector<std::unique_ptr<GameState>> rooms = RandomRooms(150);
    for (int number = 1; number <= 18; ++number) rooms.push_back(Builtin(number));
    int solved = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        for (Objective objective : {Objective::Moves, Objective::Boxes}) {
            SCOPED_TRACE(::testing::Message()
                         << "room " << i << " objective " << static_cast<int>(objective));
            const auto blind =
                solver::Solve(*rooms[i], {.objective = objective, .order = SearchOrder::Blind});
            const auto informed = solver::Solve(*rooms[i], {.objective = objective});
            ASSERT_EQ(informed.outcome, blind.outcome);
            EXPECT_EQ(informed.moves, blind.moves);
            if (objective == Objective::Boxes) {
                EXPECT_EQ(informed.boxMoves, blind.boxMoves);
            }
            if (informed.outcome == Outcome::Solved) {
                EXPECT_EQ(Replayed(*rooms[i], informed.solution), informed.solution);
            }
            // Positions stored for later may wait twice in the informed
            // order, so it is the positions expanded that are compared.
            EXPECT_LE(informed.explored.expanded, blind.explored.expanded);
            solved += informed.outcome == Outcome::Solved ? 1 : 0;
        }
    }
    // Enough of both verdicts for the comparison to mean something.
    EXPECT_GT(solved, 60);
    EXPECT_LT(solved, 2 * static_cast<int>(rooms.size()) - 20);
}

// A wide room of four marked pairs and eight plain boxes: far more
// positions than any of the limits below lets the search store, in any
// order, the quick one too.
std::unique_ptr<GameState> Endless() {
    return FromText(
        "################\n#@-------------#\n#---------f----#\n#----e---------#\n"
        "#-C---DH----b--#\n#-----------a--#\n#-----------F--#\n#--EAB-------g-#\n"
        "#----d---------#\n#--------------#\n#-----c-----G--#\n#-----------h--#\n"
        "#--------------#\n################\n");
}

// The quick search answers a solution that replays, never shorter than the
// optimum and not said to be optimal, and the same verdict; it stops at a
// limit as the others do.
TEST(Solver, QuickSearchFindsASolutionThatReplays) {
    std::vector<std::unique_ptr<GameState>> rooms = RandomRooms(60);
    for (int number = 1; number <= 18; ++number) rooms.push_back(Builtin(number));
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        SCOPED_TRACE(i);
        const auto optimum = solver::Solve(*rooms[i], {});
        const auto quick = solver::Solve(*rooms[i], {.objective = Objective::Any});
        ASSERT_EQ(quick.outcome, optimum.outcome);
        if (quick.outcome != Outcome::Solved) continue;
        EXPECT_EQ(quick.optimal, optimum.moves == 0);
        EXPECT_GE(quick.moves, optimum.moves);
        EXPECT_EQ(Replayed(*rooms[i], quick.solution), quick.solution);
    }
    const auto stopped =
        solver::Solve(*Endless(), {.objective = Objective::Any, .limits = {.maxStates = 1000}});
    EXPECT_EQ(stopped.outcome, Outcome::Limit);
    EXPECT_EQ(stopped.stop, Stop::States);
}

TEST(Solver, ExploresEveryReachablePositionBeforeCallingAPuzzleUnsolvable) {
    auto game = FromText("#####\n#@EA#\n#---#\n#####\n");
    const auto result = solver::Solve(*game, {.order = SearchOrder::Blind, .pruning = kNoPruning});
    EXPECT_EQ(result.outcome, Outcome::Unsolvable);
    EXPECT_EQ(result.explored.states, testing::ReferenceMoves(*game).reachable);
}

// A start the bounds prove to lead nowhere is answered before any table is
// made: nothing is expanded, and nothing is held for positions.
TEST(Solver, HopelessStartHoldsNoTable) {
    auto game = FromText("#######\n#@----#\n#-AF--#\n#-AF--#\n#-----#\n#######\n");
    for (Objective objective : {Objective::Moves, Objective::Boxes}) {
        const auto result = solver::Solve(*game, {.objective = objective});
        EXPECT_EQ(result.outcome, Outcome::Unsolvable);
        EXPECT_EQ(result.explored.expanded, 0u);
        EXPECT_EQ(result.explored.memoryBytes, 0u);
    }
}

TEST(Solver, PositionAlreadySolvedNeedsNoMove) {
    auto game = Builtin(1);
    ReplaySolution(*game, "uldRR", [] {});
    for (Objective objective : {Objective::Moves, Objective::Boxes}) {
        const auto result = solver::Solve(*game, {.objective = objective});
        EXPECT_EQ(result.outcome, Outcome::Solved);
        EXPECT_EQ(result.solution, "");
        EXPECT_EQ(result.moves, 0);
    }
}

TEST(Solver, HistoryIsIgnored) {
    auto game = Builtin(3);
    game->historyPosition = game->historyLength = HistoryCapacity;
    const auto result = solver::Solve(*game, {});
    EXPECT_EQ(result.outcome, Outcome::Solved);
    EXPECT_EQ(result.moves, testing::ReferenceMoves(*game).moves);
}

TEST(Solver, LimitsStopTheSearch) {
    auto game = Endless();
    struct Case {
        const char* name;
        solver::Limits limits;
        Stop stop;
    };
    for (const Case& c : {Case{"states", {.maxStates = 1000}, Stop::States},
                          Case{"memory", {.maxMemoryBytes = 100000}, Stop::Memory},
                          Case{"time", {.maxSeconds = 0.05}, Stop::Time}}) {
        for (auto [order, threads] :
             {std::pair{SearchOrder::Informed, 1}, std::pair{SearchOrder::Informed, 4},
              std::pair{SearchOrder::Blind, 1}, std::pair{SearchOrder::Blind, 4}}) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << " on " << threads << " order " << static_cast<int>(order));
            const auto result =
                solver::Solve(*game, {.order = order, .limits = c.limits, .threads = threads});
            EXPECT_EQ(result.outcome, Outcome::Limit);
            EXPECT_EQ(result.stop, c.stop);
            EXPECT_EQ(result.solution, "");
            EXPECT_GT(result.explored.states, 0u);
        }
    }
    EXPECT_LE(solver::Solve(*game, {.limits = {.maxStates = 1000}}).explored.states, 1000u);
    EXPECT_LE(solver::Solve(*game, {.order = SearchOrder::Blind, .limits = {.maxStates = 1000}})
                  .explored.states,
              1000u);
}

TEST(Solver, CancelFlagStopsTheSearch) {
    auto game = Endless();
    const std::atomic<bool> cancelled{true};
    const auto result = solver::Solve(*game, {.cancel = &cancelled});
    EXPECT_EQ(result.outcome, Outcome::Limit);
    EXPECT_EQ(result.stop, Stop::Cancelled);
}

// The threads of this process, as the system counts them.
int ThreadsNow() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return -1;
}

// Reports come on the calling thread; on one thread the search starts no
// other (the browser edition has none to start), on several it starts them
// once its levels are large enough to share out, as breadth first they
// soon are.
TEST(Solver, ReportsProgressAndCanBeCancelledFromIt) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        auto game = Endless();
        std::atomic<bool> cancel{false};
        std::vector<solver::Progress> reports;
        const int before = ThreadsNow();
        int during = 0;
        bool onCaller = true;
        const std::thread::id caller = std::this_thread::get_id();
        SolveOptions options{.order = SearchOrder::Blind, .threads = threads, .cancel = &cancel};
        // Threads start only once a level is large enough to share out, which
        // a slow build may not have reached by the first report.
        options.onProgress = [&](const solver::Progress& progress) {
            reports.push_back(progress);
            onCaller = onCaller && std::this_thread::get_id() == caller;
            if (progress.expanded < 100'000) return;
            during = ThreadsNow();
            cancel = true;
        };
        const auto result = solver::Solve(*game, options);
        EXPECT_EQ(result.stop, Stop::Cancelled);
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(onCaller);
        EXPECT_EQ(during, threads == 1 ? before : before + threads - 1);
        const solver::Progress& last = reports.back();
        EXPECT_GE(last.expanded, 100'000u);
        EXPECT_GT(last.states, 0u);
        EXPECT_GT(last.seconds, 0.0);
        EXPECT_GT(last.memoryBytes, 0u);
    }
}

}  // namespace
}  // namespace kelvarin
