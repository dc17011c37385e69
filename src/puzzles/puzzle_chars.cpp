#include "puzzles/puzzle_chars.h"

#include <array>
#include <string_view>

#include "model/cell_code.h"
#include "model/cell_content.h"

namespace kelvarin {
namespace {

// Runs of four characters for the boxes, open E, S, W, N, from code 3 on.
constexpr std::string_view kBoxChars = "abcdefghABCDEFGH";

// The box characters name their box: a to d large, e to h small, capitals
// marked, and within each four open E, S, W, N. Written from LargeE on, they
// must meet exactly the codes of those boxes alone.
constexpr bool BoxCharsMeetTheirCodes() {
    for (std::size_t i = 0; i < kBoxChars.size(); ++i) {
        const char character = kBoxChars[i];
        const bool marked = character >= 'A' && character <= 'Z';
        const int letter = character - (marked ? 'A' : 'a');
        const bool small = letter >= 4;
        const CellContent content = ContentOf(static_cast<CellCode>(LargeE + i));
        const Box& box = small ? content.small : content.large;
        const Box& other = small ? content.large : content.small;
        if (!box.present || other.present || content.player || content.wall) return false;
        if (box.marked != marked || box.open != static_cast<Side>(letter % 4)) return false;
    }
    return LargeE + kBoxChars.size() - 1 == MarkedSmallN;
}
static_assert(BoxCharsMeetTheirCodes(), "the box characters run as the codes 3 to 18 do");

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

// The inverse of the table above: for each code the first printable
// character that reads as it. The space also reads as Floor but is left out,
// so that floor shows as "-".
constexpr std::array<char, CellCodeCount> BuildWriterTable() {
    std::array<char, CellCodeCount> chars{};
    for (int character = '~'; character >= '!'; --character) {
        const std::uint8_t code = kCharCodes[static_cast<std::size_t>(character)];
        if (code != NoCode) chars[code] = static_cast<char>(character);
    }
    return chars;
}

constexpr std::array<char, CellCodeCount> kCodeChars = BuildWriterTable();

constexpr bool FileCodesAreTheWrittenOnes() {
    for (int code = 0; code < CellCodeCount; ++code) {
        if ((kCodeChars[code] != 0) != IsFileCode(static_cast<CellCode>(code))) return false;
    }
    return kCodeChars[Floor] == '-';
}
static_assert(FileCodesAreTheWrittenOnes(), "the alphabet writes exactly the codes 0 to 18");

}  // namespace

std::optional<CellCode> PuzzleCharCode(unsigned char character) {
    const std::uint8_t code = kCharCodes[character];
    if (code == NoCode) return std::nullopt;
    return static_cast<CellCode>(code);
}

char PuzzleCharOf(CellCode code) { return IsCellCode(code) ? kCodeChars[code] : 0; }

}  // namespace kelvarin
