#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

#include "solver/key_format.h"
#include "solver/narrow_table.h"
#include "solver/one_word_table.h"
#include "solver/position_table.h"
#include "solver/quotient_table.h"
#include "solver/table_memory.h"

namespace kelvarin::solver {
namespace {

// The one-word table of two-word keys is tried on keys of 66 bits, and the
// six-byte one on keys of 51, so that each starts with only 2^14 slots.
template <class Table>
constexpr Uint128 kKeyRange = Uint128{1} << 66;
template <>
constexpr Uint128 kKeyRange<NarrowTable> = Uint128{1} << 51;

template <class Table>
typename Table::Key KeyNumber(std::uint64_t i) {
    if constexpr (std::is_same_v<Table, QuotientTable>) {
        return (static_cast<Uint128>(i) << 48) | (i & 0xffff);
    } else if constexpr (std::is_same_v<typename Table::Key, std::uint64_t>) {
        return i * 7919;
    } else {
        return (static_cast<Uint128>(i) << 70) | i;
    }
}

template <class Table>
bool Allocate(Table& table, std::size_t capacity, std::size_t reserve = 0) {
    table.Use(kKeyRange<Table>);
    return table.Allocate(std::max(capacity, table.FewestSlots()), reserve);
}

// Threads insert overlapping runs of keys at once: each key is stored once,
// with one of the tags offered, and every one is found again.
template <class Table>
void InsertFromManyThreads() {
    constexpr int kThreads = 8;
    constexpr std::uint64_t kKeys = 20000;
    Table table;
    ASSERT_TRUE(Allocate(table, 2 * kKeys));
    std::atomic<std::uint64_t> stored{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::uint64_t mine = 0;
            for (std::uint64_t i = 0; i < kKeys; ++i) {
                const std::uint64_t n = (i * 31 + static_cast<std::uint64_t>(t) * 977) % kKeys;
                const auto key = KeyNumber<Table>(n);
                mine +=
                    table.InsertShared(key, static_cast<int>(n % kTags), table.Home(key)) ? 1 : 0;
            }
            stored += mine;
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(stored.load(), kKeys);
    for (std::uint64_t n = 0; n < kKeys; ++n) {
        const auto key = KeyNumber<Table>(n);
        ASSERT_EQ(table.Find(key), static_cast<int>(n % kTags)) << n;
        EXPECT_TRUE(table.ContainsShared(key, table.Home(key)));
    }
    EXPECT_EQ(table.Find(KeyNumber<Table>(kKeys)), -1);
}

TEST(SolverPositionTable, OneWordKeysFromManyThreads) {
    InsertFromManyThreads<PositionTable<OneWord>>();
}
TEST(SolverPositionTable, TwoWordKeysFromManyThreads) {
    InsertFromManyThreads<PositionTable<TwoWords>>();
}
TEST(SolverPositionTable, TwoWordKeysInOneWordFromManyThreads) {
    InsertFromManyThreads<QuotientTable>();
}
TEST(SolverPositionTable, OneWordKeysInSixBytesFromManyThreads) {
    InsertFromManyThreads<NarrowTable>();
}

// A grown table holds what the smaller one held, tags included.
TEST(SolverPositionTable, CopyKeepsEveryEntry) {
    PositionTable<OneWord> small;
    PositionTable<OneWord> big;
    ASSERT_TRUE(Allocate(small, 100));
    ASSERT_TRUE(Allocate(big, 1000));
    for (std::uint64_t n = 0; n < 80; ++n)
        small.Insert(n * n, static_cast<int>(n % kTags), small.Home(n * n));
    small.CopyInto(big, 0, small.Capacity(), false);
    for (std::uint64_t n = 0; n < 80; ++n) EXPECT_EQ(big.Find(n * n), static_cast<int>(n % kTags));
    EXPECT_FALSE(big.Insert(49, 0, big.Home(49)));
}

// Growth where the table stands, in ranges of old slots moved from the top
// down as the search moves them: every entry stays, with its tag, and a
// stored key is still refused.
template <class Table>
void GrowInPlace(std::size_t range) {
    constexpr std::uint64_t kKeys = 60000;
    Table table;
    ASSERT_TRUE(Allocate(table, 64, std::size_t{1} << 20));
    typename Table::Aside aside;
    for (std::uint64_t n = 0; n < kKeys; ++n) {
        if (n + 1 > table.Capacity() * 8 / 10) {
            const std::size_t bigger = table.Capacity() * 3 / 2;
            ASSERT_TRUE(table.CanGrowInPlace(bigger));
            const std::size_t old = table.Widen(bigger);
            for (std::size_t end = old; end > 0; end -= std::min(end, range))
                table.MoveDown(end - std::min(end, range), end, old, aside);
            table.Settle(aside);
        }
        const auto key = KeyNumber<Table>(n);
        ASSERT_TRUE(table.Insert(key, static_cast<int>(n % kTags), table.Home(key))) << n;
    }
    for (std::uint64_t n = 0; n < kKeys; ++n) {
        const auto key = KeyNumber<Table>(n);
        ASSERT_EQ(table.Find(key), static_cast<int>(n % kTags)) << n;
        EXPECT_FALSE(table.Insert(key, 0, table.Home(key)));
    }
    EXPECT_EQ(table.Find(KeyNumber<Table>(kKeys)), -1);
}

TEST(SolverPositionTable, OneWordTableGrowsInPlace) {
    for (const std::size_t range : {7, 1000, 1 << 20}) GrowInPlace<PositionTable<OneWord>>(range);
}
TEST(SolverPositionTable, TwoWordTableGrowsInPlace) {
    for (const std::size_t range : {7, 1000, 1 << 20}) GrowInPlace<PositionTable<TwoWords>>(range);
}
TEST(SolverPositionTable, TwoWordKeysInOneWordGrowInPlace) {
    for (const std::size_t range : {7, 1000, 1 << 20}) GrowInPlace<QuotientTable>(range);
}
TEST(SolverPositionTable, OneWordKeysInSixBytesGrowInPlace) {
    for (const std::size_t range : {7, 1000, 1 << 20}) GrowInPlace<NarrowTable>(range);
}

// More keys than slots: those that find no slot near enough their home
// wait beside the slots, and are found there, kept through a copy into a
// larger table and through a growth in place, where they find slots again.
template <class Table>
void KeysTooFarFromHomeWait() {
    Table table;
    ASSERT_TRUE(Allocate(table, 0, std::size_t{1} << 20));
    const std::size_t keys = table.Capacity() + 500;
    for (std::uint64_t n = 0; n < keys; ++n) {
        const auto key = KeyNumber<Table>(n);
        ASSERT_TRUE(table.Insert(key, static_cast<int>(n % kTags), table.Home(key))) << n;
    }
    ASSERT_GT(table.Overflowed(), 500u);
    auto everyKeyKept = [&](const Table& kept) {
        for (std::uint64_t n = 0; n < keys; ++n) {
            const auto key = KeyNumber<Table>(n);
            ASSERT_EQ(kept.Find(key), static_cast<int>(n % kTags)) << n;
            ASSERT_TRUE(kept.ContainsShared(key, kept.Home(key))) << n;
        }
        EXPECT_EQ(kept.Find(KeyNumber<Table>(keys)), -1);
    };
    everyKeyKept(table);
    const auto last = KeyNumber<Table>(keys - 1);
    EXPECT_FALSE(table.InsertShared(last, 0, table.Home(last)));

    Table copy;
    ASSERT_TRUE(Allocate(copy, 4 * table.Capacity()));
    table.CopyInto(copy, 0, table.Capacity(), true);
    everyKeyKept(copy);

    typename Table::Aside aside;
    const std::size_t old = table.Widen(4 * table.Capacity());
    table.MoveDown(0, old, old, aside);
    table.Settle(aside);
    EXPECT_EQ(table.Overflowed(), 0u);
    everyKeyKept(table);
}

TEST(SolverPositionTable, KeysTooFarFromHomeWaitBesideTheSlots) {
    KeysTooFarFromHomeWait<QuotientTable>();
    KeysTooFarFromHomeWait<NarrowTable>();
}

// The table of one-word keys changes to six-byte slots once it is large
// enough for the keys: in a growth by copy, from one thread or many, or
// where it stands when its words were reserved. Every entry stays with its
// tag, and it grows in place from there.
TEST(SolverPositionTable, OneWordTableNarrowsOnceLargeEnough) {
    constexpr std::uint64_t kKeys = 30000;
    enum class Way { kCopy, kSharedCopy, kInPlace };
    for (const Way way : {Way::kCopy, Way::kSharedCopy, Way::kInPlace}) {
        const bool inPlace = way == Way::kInPlace;
        OneWordTable table;
        table.Use(Uint128{1} << 50);  // six bytes hold the keys from 2^12 + 64 slots
        ASSERT_TRUE(table.Allocate(4096, inPlace ? std::size_t{1} << 20 : 0));
        ASSERT_FALSE(table.Narrow());
        for (std::uint64_t n = 0; n < kKeys / 10; ++n) {
            const std::uint64_t key = KeyNumber<OneWordTable>(n);
            ASSERT_TRUE(table.Insert(key, static_cast<int>(n % kTags), table.Home(key)));
        }
        OneWordTable::Aside aside;
        ASSERT_EQ(table.CanGrowInPlace(8192), inPlace);
        if (inPlace) {
            const std::size_t old = table.Widen(8192);
            table.MoveDown(0, old, old, aside);
            table.Settle(aside);
        } else {
            OneWordTable bigger;
            bigger.Use(Uint128{1} << 50);
            ASSERT_TRUE(bigger.Allocate(8192, std::size_t{1} << 20));
            table.CopyInto(bigger, 0, table.Capacity(), way == Way::kSharedCopy);
            table.Swap(bigger);
            EXPECT_EQ(table.Bytes(), 8192u * 6);
        }
        ASSERT_TRUE(table.Narrow());
        ASSERT_EQ(table.Capacity(), 8192u);

        for (std::uint64_t n = kKeys / 10; n < kKeys; ++n) {
            if (n + 1 > table.Capacity() * 8 / 10) {
                ASSERT_TRUE(table.CanGrowInPlace(table.Capacity() * 3 / 2));
                const std::size_t old = table.Widen(table.Capacity() * 3 / 2);
                table.MoveDown(0, old, old, aside);
                table.Settle(aside);
            }
            const std::uint64_t key = KeyNumber<OneWordTable>(n);
            ASSERT_TRUE(table.Insert(key, static_cast<int>(n % kTags), table.Home(key))) << n;
        }
        for (std::uint64_t n = 0; n < kKeys; ++n) {
            const std::uint64_t key = KeyNumber<OneWordTable>(n);
            ASSERT_EQ(table.Find(key), static_cast<int>(n % kTags)) << n;
            EXPECT_FALSE(table.Insert(key, 0, table.Home(key)));
        }
        EXPECT_EQ(table.Find(KeyNumber<OneWordTable>(kKeys)), -1);
    }
}

#if defined(__linux__)
// Past the first 4 MiB a table's block is held in whole huge pages: a
// growth ends where one does, below the size preferred when that still
// holds what is needed, or at the end of the page held anyway.
TEST(SolverTableMemory, GrowthsEndWherePagesEnd) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    struct Case {
        std::size_t least, most;
        bool reserved;
        std::size_t fitted;
    };
    constexpr Case kCases[] = {
        {kMiB, 2 * kMiB - 8, true, 2 * kMiB - 8},  // small pages only
        {3 * kMiB, 7 * kMiB / 2, true, 7 * kMiB / 2},
        {3 * kMiB, 5 * kMiB, true, 4 * kMiB},
        {9 * kMiB / 2, 5 * kMiB, true, 6 * kMiB},
        {3 * kMiB, 3 * kMiB, false, 3 * kMiB},  // not mapped: nothing to round to
        {3 * kMiB, 5 * kMiB, false, 4 * kMiB},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(FittedTableBytes(c.least, c.most, c.reserved), c.fitted)
            << c.least << " " << c.most;
    }
}
#endif

}  // namespace
}  // namespace kelvarin::solver
