#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace kelvarin::cli {

// The most threads a search may be given.
inline constexpr int MaxThreads = 1024;

// A whole number in decimal (no plus sign, no base prefix, no spaces).
template <typename T>
std::optional<T> ParseWholeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// An option's whole number from `least` to `most`, by default the range of
// its type; anything else is refused with the range in words. Given as a
// transform, it hands the text on without leading zeros, which the
// option's own reading would take for octal.
template <typename T>
CLI::Validator WholeNumber(T least = std::numeric_limits<T>::min(),
                           T most = std::numeric_limits<T>::max()) {
    const std::string range = std::to_string(least) + " to " + std::to_string(most);
    return CLI::Validator(
        [least, most, range](std::string& text) -> std::string {
            const std::optional<T> value = ParseWholeNumber<T>(text);
            if (!value || *value < least || *value > most) {
                return "expected a whole number from " + range;
            }
            text = std::to_string(*value);
            return "";
        },
        // The type's own range needs no mention in the help.
        least == std::numeric_limits<T>::min() && most == std::numeric_limits<T>::max() ? ""
                                                                                        : range);
}

// An option's seconds, above 0 or (with zeroAllowed) 0 or more. Not a number
// is refused; a huge one, infinity among them, stands for no limit in practice.
CLI::Validator Seconds(bool zeroAllowed);

}  // namespace kelvarin::cli
