#pragma once

#include <cstdint>
#include <vector>

#include "solver/fast_divide.h"
#include "solver/layout.h"

namespace kelvarin::rating {

// A configuration's cells as the solver's digits (the player's cell, then
// each box's digit for its kind), packed into as few 64-bit words as fit
// them: each word a mixed-radix number of consecutive fields, the first
// field lowest: the solver's key where that fits one word and the solver
// ranks no kind's boxes as a set.
class KeyPacking {
  public:
    // The first `fields` fields of the layout; none packs into one zero word.
    KeyPacking(const solver::Layout& layout, int fields);

    int Words() const { return words_; }
    void Encode(const std::uint16_t* cells, std::uint64_t* key) const;
    void Decode(const std::uint64_t* key, std::uint16_t* cells) const;

  private:
    struct Field {
        solver::FastDivide divide;
        std::uint32_t radix = 1;
        int word = 0;
        const std::int32_t* digitOf = nullptr;  // none for the player, whose digit is its cell
        const std::uint16_t* cellOf = nullptr;
    };
    std::vector<Field> fields_;
    int words_ = 1;
};

}  // namespace kelvarin::rating
