#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "puzzles/puzzle_file.h"
#include "solver/solver.h"

namespace kelvarin {
namespace {

// Two rooms of the solver's own: 13 million positions to the shortest
// solution (36 letters), and 243 million (42 letters). Their tables are far
// larger than the cache.
constexpr std::string_view kRoomOf13Million =
    "##########\n#@---#---#\n#-b--E---#\n#--#---#-#\n#-H------#\n"
    "#---#--C-#\n#-----#--#\n#--B---g-#\n#-----A--#\n##########\n";
constexpr std::string_view kRoomOf243Million =
    "##########\n#@---#---#\n#-b--E-d-#\n#--#---#-#\n#-H--a---#\n"
    "#---#--C-#\n#-f---#--#\n#--B---g-#\n#-----A--#\n##########\n";

// Positions expanded per second and bytes per stored position, from the
// solver's own figures, in the blind order whose table holds every
// position; state.range(0) threads, 0 for every core.
void BM_SolverCore(benchmark::State& state, std::string_view room) {
    auto game = std::make_unique<GameState>();
    game->board.fill(Floor);
    if (ParsePuzzleText(*game, room) != PuzzleFileResult::Loaded) {
        state.SkipWithError("the room cannot be read");
        return;
    }
    const solver::SolveOptions options{.order = solver::SearchOrder::Blind,
                                       .threads = static_cast<int>(state.range(0))};
    solver::SolveResult result;
    for (auto _ : state) {
        result = solver::Solve(*game, options);
        benchmark::DoNotOptimize(result.moves);
    }
    const solver::Progress& explored = result.explored;
    state.counters["moves"] = result.moves;
    state.counters["positions"] = static_cast<double>(explored.states);
    state.counters["expanded/s"] = static_cast<double>(explored.expanded) / explored.seconds;
    state.counters["bytes/position"] =
        static_cast<double>(explored.memoryBytes) / static_cast<double>(explored.states);
    state.counters["peak bytes/position"] =
        static_cast<double>(explored.peakMemoryBytes) / static_cast<double>(explored.states);
    // What growing the table cost: entries moved per position stored, and
    // the share of the time.
    state.counters["table moves/position"] =
        static_cast<double>(explored.tableMoves) / static_cast<double>(explored.states);
    state.counters["growth share"] = explored.tableGrowthSeconds / explored.seconds;
    if (result.outcome != solver::Outcome::Solved) state.SkipWithError("not solved");
}

BENCHMARK_CAPTURE(BM_SolverCore, room13M, kRoomOf13Million)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SolverCore, room243M, kRoomOf243Million)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace kelvarin
