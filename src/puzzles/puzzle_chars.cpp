#include "puzzles/puzzle_chars.h"

#include <array>
#include <string_view>

#include "model/cell_code.h"

namespace kelvarin {
namespace {

// Runs of four characters for the boxes, open E, S, W, N, from code 3 on.
constexpr std::string_view kBoxChars = "abcdefghABCDEFGH";

constexpr std::array<std::uint8_t, 256> BuildCharTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(NoCode);
    table[' '] = Floor;
    table['-'] = Floor;
    table['#'] = Wall;
    table['@'] = Player;
    for (std::size_t i = 0; i < kBoxChars.size(); ++i) {
        table[static_cast<unsigned char>(kBoxChars[i])] = static_cast<std::uint8_t>(LargeE + i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kCharCodes = BuildCharTable();

}  // namespace

std::optional<CellCode> PuzzleCharCode(unsigned char character) {
    const std::uint8_t code = kCharCodes[character];
    if (code == NoCode) return std::nullopt;
    return static_cast<CellCode>(code);
}

}  // namespace kelvarin
