/*
 * Pins the exact output of the random number generators and checks the range and spread of Below
 * and the independence of derived seeds.
 */
#include <gtest/gtest.h>

#include <array>

#include "generator/random.h"

namespace kelvarin::generator {
namespace {

// The shipped collections are made again from their seeds, so the numbers
// are pinned: the reference SplitMix64 and xoshiro256** outputs.
TEST(GeneratorRandom, MatchesTheReferenceGenerators) {
    std::uint64_t state = 0;
    EXPECT_EQ(SplitMix64(state), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(SplitMix64(state), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(SplitMix64(state), 0x06C45D188009454FULL);

    Random random(12345);
    const std::array<std::uint64_t, 4> expected{0xBE6A36374160D49BULL, 0x214AAA0637A688C6ULL,
                                                0xF69D16DE9954D388ULL, 0x0C60048C4E96E033ULL};
    for (std::uint64_t value : expected) EXPECT_EQ(random.Next(), value);
}

TEST(GeneratorRandom, BelowStaysInRangeAndReachesEveryValue) {
    Random random(7);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const std::uint32_t value = random.Below(7);
        // Fatal, because a larger value would index past the end of seen in the next line.
        ASSERT_LT(value, 7u);
        ++seen[value];
    }
    // An even spread gives 7000 / 7 = 1000 of each value; 800 leaves room for chance, and the
    // fixed seed makes each run count the same.
    for (int count : seen) EXPECT_GT(count, 800);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(random.Below(1), 0u);
}

TEST(GeneratorRandom, DerivedSeedsDifferByEveryKey) {
    const std::uint64_t base = DeriveSeed(1, 2, 3, 4, 5);
    EXPECT_EQ(base, DeriveSeed(1, 2, 3, 4, 5));
    EXPECT_NE(base, DeriveSeed(2, 2, 3, 4, 5));
    EXPECT_NE(base, DeriveSeed(1, 3, 3, 4, 5));
    EXPECT_NE(base, DeriveSeed(1, 2, 4, 4, 5));
    EXPECT_NE(base, DeriveSeed(1, 2, 3, 5, 5));
    EXPECT_NE(base, DeriveSeed(1, 2, 3, 4, 6));
    // The same keys in another order must give another seed, which a plain sum of them would not.
    EXPECT_NE(DeriveSeed(1, 0, 1), DeriveSeed(1, 1, 0));
}

}  // namespace
}  // namespace kelvarin::generator
