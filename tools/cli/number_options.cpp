#include "number_options.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace kelvarin::cli {
namespace {

std::string ShortestText(double value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

// What strtod reads, the text whole and from its first character;
// nothing for a text it cannot read or for not a number.
std::optional<double> ParseSeconds(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || std::isnan(value)) return std::nullopt;
    return value;
}

}  // namespace

CLI::Validator Seconds(bool zeroAllowed) {
    const std::string expected = zeroAllowed ? "expected a number of seconds, 0 or more"
                                             : "expected a number of seconds above 0";
    return CLI::Validator(
        [zeroAllowed, expected](std::string& text) -> std::string {
            const std::optional<double> value = ParseSeconds(text);
            if (!value || *value < 0 || (*value == 0 && !zeroAllowed)) return expected;
            text = ShortestText(*value);
            return "";
        },
        "SECONDS");
}

}  // namespace kelvarin::cli
