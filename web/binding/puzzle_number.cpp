/*
 * Trims the spaces around the text, then parses what is left as one whole number.
 */
#include "puzzle_number.h"

#include <charconv>

namespace kelvarin::web {

unsigned int TypedPuzzleNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    const std::string_view digits = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (digits.front() < '0' || digits.front() > '9') return 0;
    unsigned int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // "12a" parses without an error but stops at the a, so the end is checked too.
    if (error != std::errc{} || end != digits.data() + digits.size()) return 0;
    return value;
}

}  // namespace kelvarin::web
