#pragma once

#include <array>
#include <cstdint>

namespace kelvarin::generator {

// SplitMix64: one step of the mixer that seeds the generator and derives the
// seeds of sub-searches. Fixed arithmetic, so the same on every library.
constexpr std::uint64_t SplitMix64(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The seed of the part of a search named by the keys, a pure function of
// the run's seed and the keys (puzzle index, attempt, step, candidate...).
constexpr std::uint64_t DeriveSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0,
                                   std::uint64_t c = 0, std::uint64_t d = 0) {
    std::uint64_t state = seed;
    std::uint64_t mixed = SplitMix64(state);
    for (std::uint64_t key : {a, b, c, d}) {
        state = mixed ^ key;
        mixed = SplitMix64(state);
    }
    return mixed;
}

// xoshiro256**, seeded through SplitMix64. Every answer is computed from
// integers alone (no library distributions), so a seed gives the same
// numbers on every platform.
class Random {
  public:
    explicit constexpr Random(std::uint64_t seed) {
        for (std::uint64_t& word : state_) word = SplitMix64(seed);
    }

    constexpr std::uint64_t Next() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    // Uniform in [0, bound) for bound > 0, without bias: draws above the
    // largest multiple of bound are thrown away.
    constexpr std::uint32_t Below(std::uint32_t bound) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t draw = Next();
        while (draw >= limit) draw = Next();
        return static_cast<std::uint32_t>(draw % bound);
    }

    // Uniform in [low, high].
    constexpr int Between(int low, int high) {
        return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low + 1)));
    }

    // True with probability numerator / denominator.
    constexpr bool Chance(std::uint32_t numerator, std::uint32_t denominator) {
        return Below(denominator) < numerator;
    }

  private:
    static constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
        return (x << k) | (x >> (64 - k));
    }

    std::array<std::uint64_t, 4> state_{};
};

}  // namespace kelvarin::generator
