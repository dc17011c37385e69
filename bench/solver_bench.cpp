#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "puzzles/builtin_puzzles.h"
#include "puzzles/puzzle_file.h"
#include "solver/solver.h"

namespace kelvarin {
namespace {

using solver::Objective;

// The figures of one search that the benchmark's own timing does not give:
// positions expanded and stored (which the machine's load does not
// change), their rate, memory per position, and what growing the table
// cost.
void ReportSearch(benchmark::State& state, const solver::SolveResult& result) {
    const solver::Progress& explored = result.explored;
    const auto perPosition = [&](std::uint64_t bytes) {
        return explored.states > 0
                   ? static_cast<double>(bytes) / static_cast<double>(explored.states)
                   : 0;
    };
    state.counters["positions"] = static_cast<double>(explored.states);
    state.counters["expanded"] = static_cast<double>(explored.expanded);
    state.counters["expanded/s"] =
        explored.seconds > 0 ? static_cast<double>(explored.expanded) / explored.seconds : 0;
    state.counters["bytes/position"] = perPosition(explored.memoryBytes);
    state.counters["peak bytes/position"] = perPosition(explored.peakMemoryBytes);
    state.counters["peak MiB"] = static_cast<double>(explored.peakMemoryBytes) / (1 << 20);
    state.counters["table moves/position"] =
        explored.states > 0
            ? static_cast<double>(explored.tableMoves) / static_cast<double>(explored.states)
            : 0;
    state.counters["growth share"] =
        explored.seconds > 0 ? explored.tableGrowthSeconds / explored.seconds : 0;
    state.counters["bound"] = explored.bound;
    if (result.outcome == solver::Outcome::Solved) {
        state.counters["moves"] = result.moves;
        state.counters["boxMoves"] = result.boxMoves;
    }
    if (result.outcome == solver::Outcome::Limit) state.SkipWithError("stopped by a limit");
}

solver::SolveResult Search(benchmark::State& state, const GameState& game,
                           solver::SolveOptions options) {
    solver::SolveResult result;
    for (auto _ : state) {
        result = solver::Solve(game, options);
        benchmark::DoNotOptimize(result.moves);
    }
    return result;
}

// Each built-in puzzle, proven optimal for each objective, on one thread.
void BM_SolveBuiltin(benchmark::State& state) {
    auto game = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*game, static_cast<int>(state.range(0)));
    const auto objective = state.range(1) ? Objective::Boxes : Objective::Moves;
    ReportSearch(state, Search(state, *game, {.objective = objective, .threads = 1}));
}
BENCHMARK(BM_SolveBuiltin)
    ->ArgsProduct({benchmark::CreateDenseRange(1, BuiltinPuzzleCount, 1), {0, 1}})
    ->ArgNames({"puzzle", "boxes"})
    ->Unit(benchmark::kMillisecond);

// All 36 proofs of the built-in puzzles in one process, one after another,
// on state.range(0) threads (0 for every core). Target: 0.25 s in all.
void BM_SolveAllBuiltins(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    auto game = std::make_unique<GameState>();
    for (auto _ : state) {
        for (int number = 1; number <= BuiltinPuzzleCount; ++number) {
            for (Objective objective : {Objective::Moves, Objective::Boxes}) {
                LoadBuiltinPuzzle(*game, number);
                const auto result =
                    solver::Solve(*game, {.objective = objective, .threads = threads});
                if (result.outcome != solver::Outcome::Solved) state.SkipWithError("not solved");
            }
        }
    }
}
BENCHMARK(BM_SolveAllBuiltins)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The larger puzzles of bench/puzzles, fewest moves, informed and blind, on
// one thread up to every core; and the quick search, whose moves compare
// with the informed search's proven ones.
void BM_SolveFile(benchmark::State& state, const std::string& path, solver::SolveOptions options) {
    auto game = std::make_unique<GameState>();
    if (LoadPuzzleFile(*game, path.c_str()) != PuzzleFileResult::Loaded) {
        state.SkipWithError("the puzzle file cannot be read");
        return;
    }
    ReportSearch(state, Search(state, *game, options));
}

std::vector<std::filesystem::path> BenchPuzzles(const char* folder = "") {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    const std::filesystem::path dir =
        std::filesystem::path(KELVARIN_SOURCE_DIR "/bench/puzzles") / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".kvn") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// One thread, then doubling up to every core, to show how the search scales.
std::vector<int> ThreadCounts() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> counts;
    for (int threads = 1; threads < cores; threads *= 2) counts.push_back(threads);
    counts.push_back(cores);
    return counts;
}

const bool registered = [] {
    struct Order {
        const char* name;
        Objective objective;
        solver::SearchOrder order;
    };
    constexpr Order kOrders[] = {{"informed", Objective::Moves, solver::SearchOrder::Informed},
                                 {"blind", Objective::Moves, solver::SearchOrder::Blind},
                                 {"quick", Objective::Any, solver::SearchOrder::Informed}};
    for (const auto& path : BenchPuzzles()) {
        for (const Order& order : kOrders) {
            for (const int threads : ThreadCounts()) {
                const std::string name = "BM_SolveFile/" + path.stem().string() + "/" + order.name +
                                         "/threads:" + std::to_string(threads);
                // The five-pair class's target: 6 GiB and a minute.
                const solver::SolveOptions options{
                    .objective = order.objective,
                    .order = order.order,
                    .limits = {.maxMemoryBytes = std::uint64_t{6} << 30, .maxSeconds = 60},
                    .threads = threads};
                benchmark::RegisterBenchmark(name.c_str(), BM_SolveFile, path.string(), options)
                    ->Unit(benchmark::kSecond)
                    ->UseRealTime()
                    ->Iterations(1);
            }
        }
    }
    // The quick search's hints on rooms of 20 x 20 squares with five
    // marked pairs, on one thread. Target: a solution in 5 s each.
    for (const auto& path : BenchPuzzles("quick")) {
        const std::string name = "BM_SolveQuick/" + path.stem().string();
        const solver::SolveOptions options{
            .objective = Objective::Any, .limits = {.maxSeconds = 5}, .threads = 1};
        benchmark::RegisterBenchmark(name.c_str(), BM_SolveFile, path.string(), options)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
}  // namespace kelvarin
