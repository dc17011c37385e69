#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "generator/generator.h"

namespace kelvarin::generator {
namespace {

// The longest proven optimum the generator finds in a fixed time, one
// puzzle per case, on every core. The time is 60 s unless
// KELVARIN_GENERATE_SECONDS says otherwise. The search runs until the time
// is up (its steps are not the limit), so the figures depend on the machine.
//
//   build/native/bench/generator/generator_bench --benchmark_counters_tabular=true
//
// On 16 cores shared with other work (load about 16 to 25), 60 s each gave
// optima of 63 (6x6, 1 pair), 256 (8x8, 2), 228 (10x10, 3), 196 (12x12, 3)
// and 233 moves (14x14, 3).
double SearchSeconds() {
    const char* text = std::getenv("KELVARIN_GENERATE_SECONDS");
    return text ? std::atof(text) : 60.0;
}

// Arguments: width, height, marked pairs, the moves aimed at.
void BM_LongestOptimumInFixedTime(benchmark::State& state) {
    const Request request{
        .width = static_cast<int>(state.range(0)),
        .height = static_cast<int>(state.range(1)),
        .marked = static_cast<int>(state.range(2)),
        .minMoves = static_cast<int>(state.range(3)),
        .seed = 1,
        .steps = 1'000'000,
    };
    const RunControl control{
        .threads = static_cast<int>(std::thread::hardware_concurrency()),
        .timeLimitSeconds = SearchSeconds(),
    };
    GenerateResult result;
    for (auto _ : state) result = Generate(request, control);
    const bool found = !result.puzzles.empty();
    state.counters["moves"] = found ? result.puzzles.front().moves : 0;
    state.counters["boxMoves"] = found ? result.puzzles.front().boxMoves : 0;
    state.counters["explored"] = found ? static_cast<double>(result.puzzles.front().explored) : 0;
    state.counters["target"] = static_cast<double>(request.minMoves);
    state.counters["reached"] = found && result.puzzles.front().moves >= request.minMoves;
}

BENCHMARK(BM_LongestOptimumInFixedTime)
    ->ArgNames({"w", "h", "marked", "target"})
    ->Args({6, 6, 1, 40})
    ->Args({8, 8, 2, 80})
    ->Args({10, 10, 3, 120})
    ->Args({12, 12, 3, 160})
    ->Args({14, 14, 3, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace kelvarin::generator
