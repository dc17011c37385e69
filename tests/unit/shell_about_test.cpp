/*
 * Checks the text of the About box and the date conversion behind its build line. The text is
 * split at its carriage returns, and the resulting lines are compared by position, some whole and
 * some only by a part that must appear in them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/about_text.h"

namespace kelvarin {
namespace {

// "a\rb\r" gives "a" and "b". Text after the last carriage return is left out of the result and
// fails the expectation below.
std::vector<std::string> LinesEndedByCarriageReturn(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\r', start)) != std::string_view::npos;
         start = end + 1) {
        lines.emplace_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line must end in a carriage return";
    return lines;
}

// Checks shape and ranges only, so 2024-02-31 would pass. The digits are tested first, which keeps
// stoi from throwing.
bool IsIsoDate(const std::string& line) {
    if (line.size() != 10 || line[4] != '-' || line[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (line[i] < '0' || line[i] > '9') return false;
    }
    const int month = std::stoi(line.substr(5, 2));
    const int day = std::stoi(line.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

TEST(About, LinesInTheirOrderWithCarriageReturnsAlone) {
    const std::string_view text = AboutText();
    EXPECT_EQ(text.find('\n'), std::string_view::npos);
    EXPECT_EQ(text.find('\0'), std::string_view::npos);
    // Reads one past the end of the view: the text must be backed by a null-terminated string, for
    // callers that need a C string.
    EXPECT_EQ(text.data()[text.size()], '\0');
    const std::vector<std::string> lines = LinesEndedByCarriageReturn(text);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Kelvarin - Beta 004");
    EXPECT_NE(lines[1].find(__VERSION__), std::string::npos) << lines[1];
    EXPECT_TRUE(IsIsoDate(lines[2])) << lines[2];
    for (std::size_t blank : {3u, 6u, 9u}) EXPECT_EQ(lines[blank], "") << blank;
    EXPECT_NE(lines[4].find("2010"), std::string::npos);
    EXPECT_NE(lines[5].find("kelvarin.example"), std::string::npos);
    EXPECT_NE(lines[8].find("kelvarin.example"), std::string::npos);
    EXPECT_EQ(lines[10], "Built-in puzzles by");
    const char* ranges[] = {"2003 (Puzzle 1-12)", "2003 (Puzzle 13-17)", "2010 (Puzzle 18)"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& line = lines[11 + i];
        EXPECT_EQ(line.substr(0, 2), "- ");
        EXPECT_TRUE(line.ends_with(ranges[i])) << line;
    }
}

// The compiler's __DATE__ pads a day below 10 with a space, which has to become a zero: "Jan  1
// 2024" turns into 2024-01-01.
TEST(About, BuildDateIsYearMonthDay) {
    const struct {
        const char* compilerDate;
        const char* iso;
    } cases[] = {
        {"Jan  1 2024", "2024-01-01"},
        {"Feb 14 2010", "2010-02-14"},
        {"Sep  9 2031", "2031-09-09"},
        {"Dec 31 1999", "1999-12-31"},
    };
    for (const auto& c : cases) EXPECT_STREQ(IsoDate(c.compilerDate).data(), c.iso);
}

}  // namespace
}  // namespace kelvarin
