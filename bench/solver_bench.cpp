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

// The figures of one search that the benchmark's own timing does not give.
void ReportSearch(benchmark::State& state, const solver::SolveResult& result) {
    const solver::Progress& explored = result.explored;
    state.counters["positions"] = static_cast<double>(explored.states);
    state.counters["expanded/s"] =
        explored.seconds > 0 ? static_cast<double>(explored.expanded) / explored.seconds : 0;
    state.counters["bytes/position"] =
        explored.states > 0
            ? static_cast<double>(explored.memoryBytes) / static_cast<double>(explored.states)
            : 0;
    state.counters["peak bytes/position"] =
        explored.states > 0
            ? static_cast<double>(explored.peakMemoryBytes) / static_cast<double>(explored.states)
            : 0;
    if (result.outcome == solver::Outcome::Solved) {
        state.counters["moves"] = result.moves;
        state.counters["boxMoves"] = result.boxMoves;
    }
    if (result.outcome == solver::Outcome::Limit) state.SkipWithError("stopped by a limit");
}

solver::SolveResult Search(benchmark::State& state, const GameState& game, Objective objective,
                           int threads) {
    solver::SolveOptions options;
    options.objective = objective;
    options.threads = threads;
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
    ReportSearch(state, Search(state, *game, objective, 1));
}
BENCHMARK(BM_SolveBuiltin)
    ->ArgsProduct({benchmark::CreateDenseRange(1, BuiltinPuzzleCount, 1), {0, 1}})
    ->ArgNames({"puzzle", "boxes"})
    ->Unit(benchmark::kMillisecond);

// The larger puzzles of bench/puzzles, fewest moves, on one thread up to
// every core: positions expanded per second and memory per position.
void BM_SolveFile(benchmark::State& state, const std::string& path, int threads) {
    auto game = std::make_unique<GameState>();
    if (LoadPuzzleFile(*game, path.c_str()) != PuzzleFileResult::Loaded) {
        state.SkipWithError("the puzzle file cannot be read");
        return;
    }
    ReportSearch(state, Search(state, *game, Objective::Moves, threads));
}

std::vector<std::filesystem::path> BenchPuzzles() {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(KELVARIN_SOURCE_DIR "/bench/puzzles", error)) {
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
    for (const auto& path : BenchPuzzles()) {
        for (const int threads : ThreadCounts()) {
            const std::string name =
                "BM_SolveFile/" + path.stem().string() + "/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(name.c_str(), BM_SolveFile, path.string(), threads)
                ->Unit(benchmark::kSecond)
                ->UseRealTime();
        }
    }
    return true;
}();

}  // namespace
}  // namespace kelvarin
