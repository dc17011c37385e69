/*
 * Turns a row of cell numbers into mixed-radix 64-bit words and back. The constructor settles for
 * each field its radix, its lookup tables and the word that holds it, and Encode and Decode both
 * follow that plan, so a key can only be read by a packing built from the same layout and field
 * count. The tables are borrowed from the layout, not copied, so they must stay alive as long as
 * the packing is used.
 */
#include "rating/key_packing.h"

#include <limits>

namespace kelvarin::rating {

KeyPacking::KeyPacking(const solver::Layout& layout, int fields) {
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
    int word = 0;
    for (int f = 0; f < fields; ++f) {
        Field field;
        // Each box its own digit, whether or not the solver ranks a kind's
        // boxes as a set.
        field.radix = layout.radix[0];
        if (f > 0) {
            const auto kind = static_cast<std::size_t>(layout.kindOf[static_cast<std::size_t>(f)]);
            field.radix = static_cast<std::uint32_t>(layout.cellOfDigit[kind].size());
            field.digitOf = layout.digitOfCell[kind].data();
            field.cellOf = layout.cellOfDigit[kind].data();
        }
        field.divide = solver::FastDivide(field.radix);
        // A word holds digits while the product of their radixes fits.
        if (room < field.radix) {
            ++word;
            room = std::numeric_limits<std::uint64_t>::max();
        }
        // Rounding down can only understate the space left, so the digits put in one word never
        // overflow it.
        room /= field.radix;
        field.word = word;
        fields_.push_back(field);
    }
    words_ = word + 1;
}

void KeyPacking::Encode(const std::uint16_t* cells, std::uint64_t* key) const {
    for (int w = 0; w < words_; ++w) key[w] = 0;
    // Going from last to first leaves a word's first field lowest: digits 3 and 5 with radixes 10
    // and 8 give 5 * 10 + 3 = 53, and Decode takes 3 off first.
    for (std::size_t f = fields_.size(); f-- > 0;) {
        const Field& field = fields_[f];
        const std::uint64_t digit = field.digitOf != nullptr
                                        ? static_cast<std::uint64_t>(field.digitOf[cells[f]])
                                        : cells[f];
        key[field.word] = key[field.word] * field.radix + digit;
    }
}

void KeyPacking::Decode(const std::uint64_t* key, std::uint16_t* cells) const {
    std::uint64_t rest = key[0];
    int held = 0;  // the word `rest` is left of
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        const Field& field = fields_[f];
        // Word numbers never fall from field to field, so a change means the previous word is used
        // up.
        if (field.word != held) {
            held = field.word;
            rest = key[held];
        }
        const std::uint64_t quotient = field.divide.Divide(rest);
        const auto digit = static_cast<std::size_t>(rest - quotient * field.radix);
        rest = quotient;
        cells[f] =
            field.cellOf != nullptr ? field.cellOf[digit] : static_cast<std::uint16_t>(digit);
    }
}

}  // namespace kelvarin::rating
