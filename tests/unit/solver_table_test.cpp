#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "solver/key_format.h"
#include "solver/position_table.h"

namespace kelvarin::solver {
namespace {

template <class Format>
typename Format::Key KeyNumber(std::uint64_t i) {
    if constexpr (Format::kWords == 1) {
        return i * 7919;
    } else {
        return (static_cast<Uint128>(i) << 70) | i;
    }
}

// Threads insert overlapping runs of keys at once: each key is stored once,
// with one of the tags offered, and every one is found again.
template <class Format>
void InsertFromManyThreads() {
    constexpr int kThreads = 8;
    constexpr std::uint64_t kKeys = 20000;
    PositionTable<Format> table;
    ASSERT_TRUE(table.Allocate(2 * kKeys));
    std::atomic<std::uint64_t> stored{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::uint64_t mine = 0;
            for (std::uint64_t i = 0; i < kKeys; ++i) {
                const std::uint64_t n = (i * 31 + static_cast<std::uint64_t>(t) * 977) % kKeys;
                const auto key = KeyNumber<Format>(n);
                mine +=
                    table.InsertShared(key, static_cast<int>(n % kTags), table.Home(key)) ? 1 : 0;
            }
            stored += mine;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(stored.load(), kKeys);
    for (std::uint64_t n = 0; n < kKeys; ++n) {
        const auto key = KeyNumber<Format>(n);
        ASSERT_EQ(table.Find(key), static_cast<int>(n % kTags)) << n;
        EXPECT_TRUE(table.ContainsShared(key, table.Home(key)));
    }
    EXPECT_EQ(table.Find(KeyNumber<Format>(kKeys)), -1);
}

TEST(SolverPositionTable, OneWordKeysFromManyThreads) { InsertFromManyThreads<OneWord>(); }
TEST(SolverPositionTable, TwoWordKeysFromManyThreads) { InsertFromManyThreads<TwoWords>(); }

// A grown table holds what the smaller one held, tags included.
TEST(SolverPositionTable, CopyKeepsEveryEntry) {
    PositionTable<OneWord> small;
    PositionTable<OneWord> big;
    ASSERT_TRUE(small.Allocate(100));
    ASSERT_TRUE(big.Allocate(1000));
    for (std::uint64_t n = 0; n < 80; ++n)
        small.Insert(n * n, static_cast<int>(n % kTags), small.Home(n * n));
    small.CopyInto(big, 0, small.Capacity(), false);
    for (std::uint64_t n = 0; n < 80; ++n) EXPECT_EQ(big.Find(n * n), static_cast<int>(n % kTags));
    EXPECT_FALSE(big.Insert(49, 0, big.Home(49)));
}

// Growth where the table stands, in ranges of old slots moved from the top
// down as the search moves them: every entry stays, with its tag, and a
// stored key is still refused.
template <class Format>
void GrowInPlace(std::size_t range) {
    constexpr std::uint64_t kKeys = 60000;
    PositionTable<Format> table;
    ASSERT_TRUE(table.Allocate(64, std::size_t{1} << 20));
    std::vector<typename PositionTable<Format>::Entry> aside;
    for (std::uint64_t n = 0; n < kKeys; ++n) {
        if (n + 1 > table.Capacity() * 8 / 10) {
            const std::size_t bigger = table.Capacity() * 3 / 2;
            ASSERT_TRUE(table.CanGrowInPlace(bigger));
            const std::size_t old = table.Widen(bigger);
            for (std::size_t end = old; end > 0; end -= std::min(end, range))
                table.MoveDown(end - std::min(end, range), end, old, aside);
            table.Settle(aside);
        }
        const auto key = KeyNumber<Format>(n);
        ASSERT_TRUE(table.Insert(key, static_cast<int>(n % kTags), table.Home(key))) << n;
    }
    for (std::uint64_t n = 0; n < kKeys; ++n) {
        const auto key = KeyNumber<Format>(n);
        ASSERT_EQ(table.Find(key), static_cast<int>(n % kTags)) << n;
        EXPECT_FALSE(table.Insert(key, 0, table.Home(key)));
    }
    EXPECT_EQ(table.Find(KeyNumber<Format>(kKeys)), -1);
}

TEST(SolverPositionTable, OneWordTableGrowsInPlace) {
    for (const std::size_t range : {7, 1000, 1 << 20}) GrowInPlace<OneWord>(range);
}
TEST(SolverPositionTable, TwoWordTableGrowsInPlace) {
    for (const std::size_t range : {7, 1000, 1 << 20}) GrowInPlace<TwoWords>(range);
}

}  // namespace
}  // namespace kelvarin::solver
