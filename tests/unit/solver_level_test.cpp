#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "solver/level.h"

namespace kelvarin::solver {
namespace {

// Two workers' levels gathered into one: its pieces give back every entry
// once, in order, none across a block; once all are done no block is held.
TEST(SolverLevel, GatheredPiecesHoldEveryEntryAndAreGivenBack) {
    using Entry = std::uint64_t;
    constexpr std::size_t kPiece = 1024;
    Level<Entry> first;
    Level<Entry> second;
    for (Entry n = 0; n < 5000; ++n) first.Push(n);
    for (Entry n = 5000; n < 5001; ++n) second.Push(n);
    Level<Entry> level;
    level.Take(first);
    level.Take(second);
    EXPECT_TRUE(first.Empty());
    ASSERT_EQ(level.Size(), 5001u);
    EXPECT_GE(level.Bytes(), level.Size() * sizeof(Entry));

    std::vector<Entry> seen;
    for (std::size_t n = 0; n < level.Pieces(kPiece); ++n) {
        for (const Entry entry : level.Piece(n, kPiece)) seen.push_back(entry);
        level.Done(n, kPiece);
    }
    ASSERT_EQ(seen.size(), 5001u);
    for (Entry n = 0; n < seen.size(); ++n) ASSERT_EQ(seen[n], n);
    EXPECT_LT(level.Bytes(), 100u);
    level.Clear();
    EXPECT_TRUE(level.Empty());
    EXPECT_EQ(level.Bytes(), 0u);
}

// Levels of any size hold little more than their entries: the informed
// search keeps most of its positions in many small levels.
TEST(SolverLevel, HoldsLittleMoreThanItsEntries) {
    using Entry = std::uint64_t;
    for (const std::size_t size : {40, 300, 3000, 4600, 20000}) {
        Level<Entry> level;
        for (Entry n = 0; n < size; ++n) level.Push(n);
        EXPECT_LT(level.Bytes(), size * sizeof(Entry) * 13 / 10 + 128) << size;
    }
}

}  // namespace
}  // namespace kelvarin::solver
