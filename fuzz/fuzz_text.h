#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvarin::fuzz {

// A built-in puzzle number and a text from a few bytes: the first byte
// names the puzzle and the rest is the text. The four bytes "LONG" first
// ask for a long text instead: the next byte names the puzzle, the two after it the
// length, and the rest comes last after spaces that make up the length, so
// that short inputs reach texts longer than any buffer the program keeps,
// with letters on either side of where it is cut. Long texts are kept
// rare, as each costs as much as thousands of short ones: the mark is
// found from the seeds, hardly by chance.
struct PuzzleAndText {
    int puzzle;
    std::string text;
};

inline constexpr std::string_view LongTextMark = "LONG";

inline PuzzleAndText ReadPuzzleAndText(const std::uint8_t* data, std::size_t size) {
    PuzzleAndText result{1, {}};
    if (size == 0) return result;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool longText = bytes.size() >= 7 && bytes.substr(0, 4) == LongTextMark;
    const std::size_t start = longText ? 7 : 1;
    result.puzzle = 1 + data[longText ? 4 : 0] % 18;
    const std::string_view rest = bytes.substr(start);
    if (longText) {
        const std::size_t length = std::size_t{data[5]} << 8 | data[6];
        result.text.assign(length > rest.size() ? length - rest.size() : 0, ' ');
    }
    result.text += rest;
    return result;
}

}  // namespace kelvarin::fuzz
