#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_commands.h"
#include "model/history.h"
#include "model/moves.h"
#include "model/solution_text.h"
#include "puzzles/builtin_puzzles.h"
#include "puzzles/puzzle_file.h"

namespace kelvarin {
namespace {

std::unique_ptr<GameState> BuiltinGame(int number) {
    auto game = std::make_unique<GameState>();
    LoadBuiltinPuzzle(*game, number);
    return game;
}

struct BenchMove {
    int game;
    Direction direction;
};

// A move of each kind followed by its undo, on puzzle 1 at two points of its
// solution. Game 0 has the player in the marked small box on the floor (R and
// D carry it, u steps out, the wall refuses Left); game 1 has it inside the
// marked large box (N and S carry the large box, L carries the small box out,
// the wall refuses Right).
void BM_MoveThenUndo(benchmark::State& state) {
    std::array<std::unique_ptr<GameState>, 2> games{BuiltinGame(1), BuiltinGame(1)};
    ReplaySolution(*games[0], "uld", [] {});
    ReplaySolution(*games[1], "uldrr", [] {});
    constexpr std::array<BenchMove, 8> moves{
        {{0, Right}, {1, Up}, {0, Up}, {1, Left}, {0, Down}, {1, Down}, {0, Left}, {1, Right}}};
    std::size_t i = 0;
    for (auto _ : state) {
        const BenchMove& move = moves[i++ % moves.size()];
        GameState& game = *games[static_cast<std::size_t>(move.game)];
        if (MovePlayer(game, move.direction)) UndoMove(game);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MoveThenUndo);

std::string BackAndForth(std::size_t length) {
    std::string text;
    while (text.size() < length) text += "rl";
    text.resize(length);
    return text;
}

// Redo through a long recorded game on puzzle 3's open floor; the rare
// restart when the redo list runs out is left out of the timing.
void BM_Redo(benchmark::State& state) {
    auto game = BuiltinGame(3);
    ReplaySolution(*game, BackAndForth(HistoryCapacity), [] {});
    RestartGame(*game);
    for (auto _ : state) {
        if (game->historyPosition == game->historyLength) {
            state.PauseTiming();
            RestartGame(*game);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(RedoMove(*game));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Redo);

// What an undo by snapshot would cost: one whole copy of the game record.
void BM_CopyGameState(benchmark::State& state) {
    auto source = BuiltinGame(1);
    auto target = std::make_unique<GameState>();
    for (auto _ : state) {
        *target = *source;
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyGameState);

void BM_LoadPuzzleFile(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "kelvarin_bench_puzzle.kvn").string();
    std::string text;
    for (int row = 0; row < 50; ++row) {
        text += std::string(50, row == 0 || row == 49 ? '#' : '-') + "\r\n";
    }
    text[3 * 52 + 3] = '@';
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    auto game = std::make_unique<GameState>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadPuzzleFile(*game, path.c_str()));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadPuzzleFile);

// A 29999-character text of back-and-forth steps on puzzle 3's open floor.
void BM_Replay29999(benchmark::State& state) {
    const std::string text = BackAndForth(ReplayMaxLength);
    auto game = BuiltinGame(3);
    const auto start = std::make_unique<GameState>(*game);
    for (auto _ : state) {
        state.PauseTiming();
        *game = *start;
        state.ResumeTiming();
        int actions = 0;
        ReplaySolution(*game, text, [&actions] { ++actions; });
        benchmark::DoNotOptimize(actions);
    }
}
BENCHMARK(BM_Replay29999);

}  // namespace
}  // namespace kelvarin
