#pragma once

#include <cstdint>

#include "solver/key_format.h"

namespace kelvarin::solver {

// Division of 64-bit numbers by a divisor known only at run time, by a
// multiplication with its precomputed reciprocal (the round-up method with
// an add step where the reciprocal needs 65 bits). A hardware division would
// cost several times as much, once per digit of every key decoded.
class FastDivide {
  public:
    constexpr FastDivide() = default;
    explicit constexpr FastDivide(std::uint32_t divisor) : divisor_(divisor) {
        SetUpSmall(divisor);
        const int log = 31 - __builtin_clz(divisor);
        if ((divisor & (divisor - 1)) == 0) {
            shift_ = log;
            return;
        }
        const Uint128 power = Uint128{1} << (64 + log);
        std::uint64_t magic = static_cast<std::uint64_t>(power / divisor);
        const std::uint64_t remainder = static_cast<std::uint64_t>(power % divisor);
        const std::uint64_t error = divisor - remainder;
        if (error < (std::uint64_t{1} << log)) {
            shift_ = log;
        } else {
            magic += magic;
            const std::uint64_t twice = remainder + remainder;
            if (twice >= divisor || twice < remainder) magic += 1;
            shift_ = log;
            add_ = true;
        }
        magic_ = magic + 1;
    }

    constexpr std::uint64_t Divide(std::uint64_t n) const {
        if (magic_ == 0) return n >> shift_;
        const auto q = static_cast<std::uint64_t>((static_cast<Uint128>(magic_) * n) >> 64);
        if (!add_) return q >> shift_;
        return (((n - q) >> 1) + q) >> shift_;
    }

    // The same for n below kSmall, as every one-word key is: one multiply
    // and one shift, with no branch.
    static constexpr std::uint64_t kSmall = std::uint64_t{1} << 61;
    constexpr std::uint64_t DivideSmall(std::uint64_t n) const {
        return static_cast<std::uint64_t>((static_cast<Uint128>(small_) * (n << 3)) >> 64) >>
               smallShift_;
    }

    // A two-word number: the high word, then the low word by halves, each
    // step dividing the remainder so far (below the divisor) times 2^32
    // plus the next half, which fits a word.
    constexpr Uint128 DivideWide(Uint128 n) const {
        const auto high = static_cast<std::uint64_t>(n >> 64);
        const auto low = static_cast<std::uint64_t>(n);
        if (high == 0) return Divide(low);
        const std::uint64_t highQuotient = Divide(high);
        const std::uint64_t upper = (high - highQuotient * divisor_) << 32 | low >> 32;
        const std::uint64_t upperQuotient = Divide(upper);
        const std::uint64_t lower =
            (upper - upperQuotient * divisor_) << 32 | (low & 0xffffffffULL);
        return static_cast<Uint128>(highQuotient) << 64 | (upperQuotient << 32 | Divide(lower));
    }

    constexpr std::uint32_t Divisor() const { return divisor_; }

  private:
    // For d with 2^(c-1) < d <= 2^c, m = ceil(2^(62+c) / d) is below 2^64
    // and m * d = 2^(62+c) + e with 0 <= e < d. For n = q * d + r below
    // 2^61, n * m / 2^(62+c) = n / d + n * e / (d * 2^(62+c)), and the
    // second term is below 1 / (2d): with r / d at most 1 - 1 / d, the
    // floor is q. (n * 8 is taken so that the shift left is never negative.)
    constexpr void SetUpSmall(std::uint32_t divisor) {
        const int c = divisor == 1 ? 0 : 32 - __builtin_clz(divisor - 1);
        const Uint128 power = Uint128{1} << (62 + c);
        small_ = static_cast<std::uint64_t>((power + divisor - 1) / divisor);
        smallShift_ = c + 1;
    }

    std::uint64_t magic_ = 0;
    std::uint64_t small_ = std::uint64_t{1} << 62;
    std::uint32_t divisor_ = 1;
    int shift_ = 0;
    int smallShift_ = 1;
    bool add_ = false;
};

}  // namespace kelvarin::solver
