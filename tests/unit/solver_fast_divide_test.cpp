#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "solver/fast_divide.h"

namespace kelvarin::solver {
namespace {

// Every divisor a key digit can have, and the largest a ranked set's can,
// against numbers of every size; the small division below its limit, and
// the wide one on two words.
TEST(SolverFastDivide, QuotientsEqualTheHardwaresForEveryRadix) {
    std::mt19937_64 random(7);
    std::vector<std::uint32_t> divisors;
    for (std::uint32_t divisor = 1; divisor <= 2600; ++divisor) divisors.push_back(divisor);
    for (std::uint32_t divisor : {0xffffffffu, 0x80000001u, 0x80000000u, 0x7fffffffu, 1234567891u})
        divisors.push_back(divisor);
    for (std::uint32_t divisor : divisors) {
        const FastDivide divide(divisor);
        for (int i = 0; i < 64; ++i) {
            const std::uint64_t n = i < 2 ? ~std::uint64_t{0} - static_cast<std::uint64_t>(i)
                                          : random() >> (random() % 64);
            ASSERT_EQ(divide.Divide(n), n / divisor) << n << " / " << divisor;
            const std::uint64_t small =
                i < 2 ? FastDivide::kSmall - 1 - static_cast<std::uint64_t>(i) : n >> 3;
            ASSERT_EQ(divide.DivideSmall(small), small / divisor) << small << " / " << divisor;
            // Two-word keys, below 2^124, and all ones.
            const Uint128 wide =
                i < 2 ? ~Uint128{0} - static_cast<Uint128>(i)
                      : (static_cast<Uint128>(random()) << 64 | random()) >> (4 + random() % 124);
            ASSERT_TRUE(divide.DivideWide(wide) == wide / divisor) << divisor;
        }
    }
}

}  // namespace
}  // namespace kelvarin::solver
