#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "solver/fast_divide.h"

namespace kelvarin::solver {
namespace {

// Every divisor a key digit can have, against numbers of every size.
TEST(SolverFastDivide, QuotientsEqualTheHardwaresForEveryRadix) {
    std::mt19937_64 random(7);
    for (std::uint32_t divisor = 1; divisor <= 2600; ++divisor) {
        const FastDivide divide(divisor);
        for (int i = 0; i < 64; ++i) {
            const std::uint64_t n = i < 2 ? ~std::uint64_t{0} - static_cast<std::uint64_t>(i)
                                          : random() >> (random() % 64);
            ASSERT_EQ(divide.Divide(n), n / divisor) << n << " / " << divisor;
        }
    }
}

}  // namespace
}  // namespace kelvarin::solver
