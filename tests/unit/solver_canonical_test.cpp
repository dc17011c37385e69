#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/move_kind.h"
#include "puzzles/puzzle_file.h"
#include "solver/canonical_search.h"
#include "solver/dead_boxes.h"
#include "solver/layout.h"
#include "solver/region.h"
#include "solver/search_clock.h"
#include "solver/solver.h"
#include "solver_reference.h"
#include "solver_rooms.h"

namespace kelvarin {
namespace {

using solver::Outcome;
using solver::SearchOrder;
using solver::SolveOptions;
using solver::Stop;
using testing::FromText;

int BoxMoves(std::string_view letters) {
    return static_cast<int>(std::count_if(letters.begin(), letters.end(), [](char letter) {
        return LetterMove(letter)->kind != MoveKind::Step;
    }));
}

bool FirstByLetters(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return MoveIndex(*LetterMove(x)) < MoveIndex(*LetterMove(y));
    });
}

// Of the solutions listed, the one with the most box moves, and of those
// the first by letters.
std::string Chosen(const std::vector<std::string>& solutions) {
    std::string best;
    int most = -1;
    for (const std::string& solution : solutions) {
        const int boxes = BoxMoves(solution);
        if (boxes > most || (boxes == most && FirstByLetters(solution, best))) {
            best = solution;
            most = boxes;
        }
    }
    return best;
}

bool Solves(const GameState& start, std::string_view letters) {
    auto game = std::make_unique<GameState>(start);
    game->historyLength = game->historyPosition = 0;
    ReplaySolution(*game, letters, [] {});
    return IsSolved(*game) == 1 && game->historyPosition == static_cast<int>(letters.size());
}

// Rooms with fewest-moves solutions that walk more than the one chosen.
struct Case {
    const char* name;
    const char* text;
    const char* chosen;
    const char* walksMore;  // as short, fewer box moves
    const char* later;      // as short, as many box moves, later by letters
};
const Case kCases[] = {
    // Carrying the marked small box through the plain large box, which it
    // rides in for two moves, beats walking the marked large box over.
    {"RidesInThePlainBox", "#######\n#--@--#\n#H--D-#\n#-a---#\n#######\n", "lldRRDLNNRRD",
     "rdSWuulldRRD", ""},
    // Two ways with seven box moves; down comes before left.
    {"DownBeforeLeft", "######\n#-@--#\n#--Bh#\n#---G#\n######\n", "ddruNEdLDLurdrUU",
     "ddruNEdLLurddrUU", "ddruNEdLLDurdrUU"},
};

TEST(CanonicalSolution, MostBoxMovesThenFirstByLetters) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto game = FromText(c.text);
        const std::string chosen = c.chosen;
        ASSERT_TRUE(Solves(*game, c.walksMore));
        EXPECT_EQ(std::string_view(c.walksMore).size(), chosen.size());
        EXPECT_LT(BoxMoves(c.walksMore), BoxMoves(chosen));
        if (*c.later != '\0') {
            ASSERT_TRUE(Solves(*game, c.later));
            EXPECT_EQ(BoxMoves(c.later), BoxMoves(chosen));
        }
        for (const SearchOrder order : {SearchOrder::Informed, SearchOrder::Blind}) {
            for (const int threads : {1, 8}) {
                const solver::SolveResult result =
                    solver::SolveCanonical(*game, {.order = order, .threads = threads});
                EXPECT_EQ(result.outcome, Outcome::Solved);
                EXPECT_TRUE(result.optimal);
                EXPECT_EQ(result.solution, chosen);
                EXPECT_EQ(result.moves, static_cast<int>(chosen.size()));
                EXPECT_EQ(result.boxMoves, BoxMoves(chosen));
            }
        }
    }
}

// Small rooms of one marked pair, a third of them with a plain box too,
// seeded: the player often has a choice between carrying a box further
// and walking round to it.
std::vector<std::unique_ptr<GameState>> TinyRooms(int count) {
    std::mt19937 random(20261219);
    std::vector<std::unique_ptr<GameState>> rooms;
    while (static_cast<int>(rooms.size()) < count) {
        const int width = 3 + static_cast<int>(random() % 3);
        const int height = 1 + static_cast<int>(random() % 3);
        auto room = testing::RandomRoom(random, width, height, 8, [&] {
            std::string pieces = "@";
            pieces += "ABCD"[random() % 4];
            pieces += "EFGH"[random() % 4];
            if (random() % 3 == 0) pieces += "abcdefgh"[random() % 8];
            return pieces;
        });
        if (room) rooms.push_back(std::move(room));
    }
    return rooms;
}

// Against every fewest-moves solution listed one by one, in the built-in
// puzzles small enough to list them and in small random rooms.
TEST(CanonicalSolution, AsChosenFromEveryFewestMovesSolution) {
    std::vector<std::unique_ptr<GameState>> rooms = TinyRooms(400);
    for (auto& room : testing::RandomRooms(40)) rooms.push_back(std::move(room));
    for (int number = 1; number <= 18; ++number) {
        if (number != 6 && number != 11) rooms.push_back(testing::Builtin(number));
    }
    int apartByBoxMoves = 0;
    int apartByLetters = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "room " << i);
        const std::vector<std::string> every = testing::EveryFewestMovesSolution(*rooms[i]);
        const solver::SolveResult result = solver::SolveCanonical(*rooms[i], {});
        if (every.empty()) {
            EXPECT_NE(result.outcome, Outcome::Solved);
            continue;
        }
        EXPECT_EQ(result.outcome, Outcome::Solved);
        const std::string chosen = Chosen(every);
        EXPECT_EQ(result.solution, chosen);
        const auto most = std::count_if(every.begin(), every.end(), [&](const std::string& s) {
            return BoxMoves(s) == BoxMoves(chosen);
        });
        apartByBoxMoves += static_cast<std::size_t>(most) < every.size() ? 1 : 0;
        apartByLetters += most > 1 ? 1 : 0;
    }
    // Enough rooms where each rule decides.
    EXPECT_GE(apartByBoxMoves, 3);
    EXPECT_GE(apartByLetters, 5);
}

std::unique_ptr<GameState> BenchRoom(const char* name) {
    auto game = testing::FloorGame();
    const std::string path = std::string(KELVARIN_SOURCE_DIR) + "/bench/puzzles/" + name;
    EXPECT_EQ(LoadPuzzleFile(*game, path.c_str()), PuzzleFileResult::Loaded);
    return game;
}

// The first room's layers are large enough to be shared out between
// threads; the second is small enough to search blind.
TEST(CanonicalSolution, SameLettersWhateverTheThreadsAndTheOrder) {
    for (const char* name : {"09_pairs3_plain3.kvn", "01_pairs2_plain3.kvn"}) {
        SCOPED_TRACE(name);
        const auto game = BenchRoom(name);
        const solver::SolveResult one = solver::SolveCanonical(*game, {.threads = 1});
        ASSERT_EQ(one.outcome, Outcome::Solved);
        EXPECT_TRUE(Solves(*game, one.solution));
        const bool blind = std::string_view(name).starts_with("01");
        for (const SearchOrder order : {SearchOrder::Informed, SearchOrder::Blind}) {
            if (order == SearchOrder::Blind && !blind) continue;
            for (const int threads : {1, 8}) {
                SCOPED_TRACE(::testing::Message() << static_cast<int>(order) << " " << threads);
                const solver::SolveResult again =
                    solver::SolveCanonical(*game, {.order = order, .threads = threads});
                EXPECT_EQ(again.solution, one.solution);
            }
        }
    }
}

// The pass after the search stores positions of its own, which count
// against the limits as the search's do.
TEST(CanonicalSolution, StopsAtEachLimit) {
    const auto game = BenchRoom("09_pairs3_plain3.kvn");
    const solver::SolveResult fewest = solver::Solve(*game, {});
    ASSERT_EQ(fewest.outcome, Outcome::Solved);
    const solver::Region region = solver::FindRegion(*game, true);
    const solver::Layout layout = solver::MakeLayout(*game, region);
    const solver::DeadBoxes dead = solver::FindDeadBoxes(region, layout, {});
    std::atomic<bool> cancelled{true};
    struct Limit {
        SolveOptions options;
        Stop stop;
    };
    const Limit limits[] = {
        {{.limits = {.maxStates = 100}}, Stop::States},
        {{.limits = {.maxMemoryBytes = 4096}}, Stop::Memory},
        {{.limits = {.maxSeconds = 1e-9}}, Stop::Time},
        {{.cancel = &cancelled}, Stop::Cancelled},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(static_cast<int>(limit.stop));
        solver::SearchClock clock(limit.options);
        const solver::SolveResult stopped =
            solver::CanonicalSearch(region, layout, dead, fewest.moves, limit.options, clock);
        EXPECT_EQ(stopped.outcome, Outcome::Limit);
        EXPECT_EQ(stopped.stop, limit.stop);
    }
}

}  // namespace
}  // namespace kelvarin
