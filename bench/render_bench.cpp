#include <benchmark/benchmark.h>

#include <cstdint>

#include "render/raster.h"

namespace kelvarin {
namespace {

// Every cell code in turn, so the board mixes one-, two- and three-piece squares.
Board MixedBoard() {
    Board board;
    for (std::size_t i = 0; i < board.size(); ++i)
        board[i] = static_cast<CellCode>(i % CellCodeCount);
    return board;
}

void BM_BoardCopyList(benchmark::State& state) {
    const Board board = MixedBoard();
    for (auto _ : state) {
        std::int64_t sum = 0;
        int count = 0;
        ForEachBoardCopy(board, [&](const TileCopy& copy) {
            sum += copy.srcX + copy.dstY;
            ++count;
        });
        benchmark::DoNotOptimize(sum);
        state.counters["copies"] = count;
    }
}
BENCHMARK(BM_BoardCopyList);

// Carries out the copy list of a full board on a picture that holds all of it.
void BM_DrawFullBoard(benchmark::State& state) {
    const Board board = MixedBoard();
    const RgbImage atlas = AtlasImage();
    RgbImage picture = FilledImage(BoardSize * TileSize, BoardSize * TileSize, White);
    for (auto _ : state) {
        DrawBoard(board, atlas, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFullBoard)->Unit(benchmark::kMillisecond);

void BM_AtlasImage(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(AtlasImage());
}
BENCHMARK(BM_AtlasImage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvarin
