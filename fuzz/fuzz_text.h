#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/solution_text.h"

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

// Which lengths a long text may have: any up to 65535, or only those
// within a few characters of where a replay is cut, for a target where a
// long text costs so much that only the cut is worth its time.
enum class LongLengths { Any, NearTheCut };

inline PuzzleAndText ReadPuzzleAndText(const std::uint8_t* data, std::size_t size,
                                       LongLengths lengths = LongLengths::Any) {
    PuzzleAndText result{1, {}};
    if (size == 0) return result;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool longText = bytes.size() >= 7 && bytes.substr(0, 4) == LongTextMark;
    const std::size_t start = longText ? 7 : 1;
    result.puzzle = 1 + data[longText ? 4 : 0] % 18;
    const std::string_view rest = bytes.substr(start);
    if (longText) {
        const std::size_t given = std::size_t{data[5]} << 8 | data[6];
        const std::size_t length =
            lengths == LongLengths::Any ? given : ReplayMaxLength - 8 + given % 17;
        result.text.assign(length > rest.size() ? length - rest.size() : 0, ' ');
    }
    result.text += rest;
    return result;
}

}  // namespace kelvarin::fuzz
