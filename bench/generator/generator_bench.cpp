#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "generator/generator.h"

namespace kelvarin::generator {
namespace {

// What the generator makes in a fixed time, one puzzle per case, measured as
// `kelvarin-cli rate` measures it: the counters are the puzzle's measures,
// and `rules` is 1 when it keeps every rule a collection puzzle must (walking
// at most 65%, no row or column all wall; the generator keeps to them, so
// a puzzle found keeps them). The time is 60 s and the threads every core
// unless KELVARIN_GENERATE_SECONDS and KELVARIN_GENERATE_THREADS say
// otherwise. The search runs until the time is up, so the figures depend on
// the machine.
//
//   build/native/bench/generator/generator_bench --benchmark_counters_tabular=true
//
// With KELVARIN_GENERATE_THREADS=2 on 15 cores shared with other work (load
// about 25 to 40), 60 s each: 6x6 (1 pair, 1 plain small) 13 box moves,
// walking 0.52, branching 1.70; 6x6 (5 pairs) 33 box moves, walking 0.49,
// branching 1.32, 3.0 choices per decision; 10x10 (1 pair, 1 plain) 38, 0.50,
// 1.30; 12x12 (1 pair, 1 plain) 32, 0.51, 1.41; 8x8 (2 pairs, 1 plain) and
// 16x16 (1 pair, 1 plain) nothing within the minute at that load; 16x16 and
// 20x20 (5 pairs) nothing, every room of 5 pairs having more configurations
// than a room may reach (so too in 9 minutes on 2 threads at 16x16).
double SearchSeconds() {
    const char* text = std::getenv("KELVARIN_GENERATE_SECONDS");
    return text ? std::atof(text) : 60.0;
}

int Threads() {
    const char* text = std::getenv("KELVARIN_GENERATE_THREADS");
    return text ? std::atoi(text) : static_cast<int>(std::thread::hardware_concurrency());
}

void Report(benchmark::State& state, const GenerateResult& result) {
    const bool found = !result.puzzles.empty();
    const rating::Measures m = found ? result.puzzles.front().measures : rating::Measures{};
    state.counters["found"] = found;
    state.counters["moves"] = m.moves;
    state.counters["boxMoves"] = m.boxMoves;
    state.counters["walking"] = m.walkingShare;
    state.counters["branching"] = m.branching;
    state.counters["choices"] = m.nonLosingPerDecision;
    state.counters["forced"] = m.oneOptionShare;
    state.counters["floor"] = m.floorShare;
    state.counters["corridors"] = m.corridorShare;
    state.counters["plain"] = m.plainBoxShare;
    state.counters["score"] = m.score;
    state.counters["rules"] = found && m.walkingShare <= 0.65 && m.wallLines == 0;
}

// Arguments: width (and height), marked pairs, plain small boxes.
void BM_MeasuresInFixedTime(benchmark::State& state) {
    const Request request{
        .width = static_cast<int>(state.range(0)),
        .height = static_cast<int>(state.range(0)),
        .marked = static_cast<int>(state.range(1)),
        .plainSmall = static_cast<int>(state.range(2)),
        .seed = 1,
        .steps = 1'000'000,
    };
    const RunControl control{.threads = Threads(), .timeLimitSeconds = SearchSeconds()};
    GenerateResult result;
    for (auto _ : state) result = Generate(request, control);
    Report(state, result);
}

BENCHMARK(BM_MeasuresInFixedTime)
    ->ArgNames({"size", "marked", "plainSmall"})
    ->Args({6, 1, 1})
    ->Args({6, 5, 0})
    ->Args({8, 2, 1})
    ->Args({10, 1, 1})
    ->Args({12, 1, 1})
    ->Args({16, 1, 1})
    ->Args({16, 5, 0})
    ->Args({20, 5, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Rooms of chambers, on a budget of steps rather than time: each chamber's
// search runs its steps whole, so the time taken is the figure. Arguments:
// width (and height), marked pairs, chambers, --max-states in thousands.
//
//   build/native/bench/generator/generator_bench --benchmark_filter=Chambers
//       --benchmark_counters_tabular=true
//
// The collection's run of this kind (`generate --size 16x16 --marked 5
// --chambers 2 --min-branching 1.3 --max-states 5000000 --steps 40 --seed
// 1651`, 2 threads, load about 7 on 15 cores) took 40 s: 75 moves, 33 box
// moves, walking 0.56, branching 1.48, 6.7 choices per decision, a dead
// end 7 moves in, no row or column all wall. The 16 x 16 case (seed 1) with
// KELVARIN_GENERATE_THREADS=6, load about 5: 142 s, 99 moves, 37 box moves,
// walking 0.63, branching 1.44, 5.9 choices per decision. 20 x 20 with 5
// pairs: the case (seed 1, 5 M states) found nothing in 43 s; `generate
// --size 20x20 --marked 5 --chambers 2 --max-states 20000000 --steps 40
// --seed 2 --threads 6` took 308 s and 417 MB: 118 moves, 32 box moves,
// walking 0.63, branching 1.58, 11.7 M configurations.
void BM_ChambersInSteps(benchmark::State& state) {
    const Request request{
        .width = static_cast<int>(state.range(0)),
        .height = static_cast<int>(state.range(0)),
        .marked = static_cast<int>(state.range(1)),
        .seed = 1,
        .steps = 40,
        .maxStates = static_cast<std::uint64_t>(state.range(3)) * 1000,
        .chambers = static_cast<int>(state.range(2)),
    };
    GenerateResult result;
    for (auto _ : state) result = Generate(request, {.threads = Threads()});
    Report(state, result);
}

BENCHMARK(BM_ChambersInSteps)
    ->ArgNames({"size", "marked", "chambers", "kStates"})
    ->Args({16, 5, 2, 5000})
    ->Args({20, 5, 2, 5000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace kelvarin::generator
