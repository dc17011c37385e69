/*
 * Assembles the About text entirely at compile time. Macros pick the compiler and target wording,
 * the build date is rewritten in year-first form, and the pieces are joined into one constant
 * array that the accessor exposes as a view.
 */
#include "app/about_text.h"

#include <cstddef>

namespace kelvarin {
namespace {

#if defined(__clang__)
// Clang is tested first because it defines __GNUC__ as well.
#define KELVARIN_COMPILER "Clang " __clang_version__
#elif defined(__GNUC__)
#define KELVARIN_COMPILER "GCC " __VERSION__
#else
#define KELVARIN_COMPILER "an unknown compiler"
#endif

#if defined(__MINGW32__) && defined(__i386__)
// The 32-bit case must precede the general one, which would match it too.
#define KELVARIN_TARGET " (MinGW-w64, i686)"
#elif defined(__MINGW32__)
#define KELVARIN_TARGET " (MinGW-w64)"
#else
#define KELVARIN_TARGET ""
#endif

constexpr char kBeforeDate[] =
    "Kelvarin - Beta 004\r"
    "Built with " KELVARIN_COMPILER KELVARIN_TARGET "\r";

constexpr char kAfterDate[] =
    "\r"
    "\r"
    "Program by the Kelvarin authors, 2010\r"
    "https://kelvarin.example/\r"
    "\r"
    "Puzzle concept by its inventor, used with permission\r"
    "https://kelvarin.example/concept/\r"
    "\r"
    "Built-in puzzles by\r"
    "- The Kelvarin puzzle authors, 2003 (Puzzle 1-12)\r"
    "- The Kelvarin puzzle authors, 2003 (Puzzle 13-17)\r"
    "- The Kelvarin puzzle authors, 2010 (Puzzle 18)\r";

// Ten characters and a terminator; only the ten go into the joined text.
constexpr std::array<char, 11> kBuildDate = IsoDate(__DATE__);

// The three parts joined at compile time, so the text needs no buffer at run time.
constexpr std::size_t kAboutLength = sizeof(kBeforeDate) - 1 + 10 + sizeof(kAfterDate) - 1;

// Each loop stops short of its part's terminator, since a zero in the middle would cut the text
// for C-string readers. The array starts zeroed and is one longer than the text, so it ends
// terminated.
constexpr std::array<char, kAboutLength + 1> JoinAbout() {
    std::array<char, kAboutLength + 1> text{};
    std::size_t at = 0;
    for (std::size_t i = 0; i + 1 < sizeof(kBeforeDate); ++i) text[at++] = kBeforeDate[i];
    for (std::size_t i = 0; i < 10; ++i) text[at++] = kBuildDate[i];
    for (std::size_t i = 0; i + 1 < sizeof(kAfterDate); ++i) text[at++] = kAfterDate[i];
    return text;
}

constexpr std::array<char, kAboutLength + 1> kAboutText = JoinAbout();

}  // namespace

std::string_view AboutText() { return {kAboutText.data(), kAboutLength}; }

}  // namespace kelvarin
