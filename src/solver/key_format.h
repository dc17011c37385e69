#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "model/move_kind.h"

namespace kelvarin::solver {

__extension__ using Uint128 = unsigned __int128;

// A stored position is its key with a tag: the letter of the move that first
// reached it (its MoveIndex, 0 to 11) or kStartTag.
inline constexpr int kStartTag = MoveCount;
inline constexpr int kTags = MoveCount + 1;
static_assert(kTags == 13, "the stored forms below multiply keys by 13");

// Keys below 2^64 / 13 are stored in one word as key * 13 + tag + 1, so
// that 0 marks an empty slot and no bit is wasted on the tag.
struct OneWord {
    using Key = std::uint64_t;
    static constexpr int kWords = 1;
    using Entry = std::array<std::uint64_t, kWords>;  // a position waiting in a level
    static constexpr double kKeyBits = 60.2;          // log2(2^64 / 13), rounded down

    static void Store(std::uint64_t* slot, Key key, int tag) { slot[0] = Pack(key, tag); }
    static constexpr std::uint64_t Pack(Key key, int tag) {
        return key * kTags + static_cast<std::uint64_t>(tag) + 1;
    }
    static constexpr Key KeyOf(const std::uint64_t* slot) { return (slot[0] - 1) / kTags; }
    static constexpr int TagOf(const std::uint64_t* slot) {
        return static_cast<int>((slot[0] - 1) % kTags);
    }
    // The table's home is read from the top bits. One multiply by an odd
    // constant left the keys of some rooms in long runs of full slots (37
    // slots probed per insert where random homes give 5): the shift folds
    // the product's high bits down, and a second multiply spreads every
    // bit of the key up to the top. Every child key and every entry moved
    // by a growth is hashed, and this is half of what Mix costs.
    static std::uint64_t Hash(Key key) {
        std::uint64_t hash = key * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 32;
        return hash * 0xd6e8feb86659fd93ULL;
    }

    // Whether a slot whose word reads `word` holds the key, with any tag:
    // the words of a key are the 13 from key * 13 + 1 on.
    static constexpr bool Holds(std::uint64_t word, const std::uint64_t*, Key key) {
        return word - (key * kTags + 1) < kTags;
    }

    static constexpr std::uint64_t Mix(std::uint64_t x) {
        x ^= x >> 31;
        x *= 0x7fb5d329728ea185ULL;
        x ^= x >> 27;
        x *= 0x81dadef4bc2dd44dULL;
        x ^= x >> 33;
        return x;
    }
};

// Keys below 2^124 in two words: the low word, then the high bits with the
// tag + 1 in the top four bits of the second word.
struct TwoWords {
    using Key = Uint128;
    static constexpr int kWords = 2;
    using Entry = std::array<std::uint64_t, kWords>;
    static constexpr double kKeyBits = 124;

    static void Store(std::uint64_t* slot, Key key, int tag) {
        slot[0] = static_cast<std::uint64_t>(key);
        slot[1] = High(key, tag);
    }
    static constexpr std::uint64_t High(Key key, int tag) {
        return static_cast<std::uint64_t>(key >> 64) | (static_cast<std::uint64_t>(tag + 1) << 60);
    }
    static constexpr Key KeyOf(const std::uint64_t* slot) {
        return (static_cast<Key>(slot[1] & ((1ULL << 60) - 1)) << 64) | slot[0];
    }
    static constexpr int TagOf(const std::uint64_t* slot) {
        return static_cast<int>(slot[1] >> 60) - 1;
    }
    static bool Holds(std::uint64_t, const std::uint64_t* slot, Key key) {
        return KeyOf(slot) == key;
    }
    static std::uint64_t Hash(Key key) {
        return OneWord::Mix(static_cast<std::uint64_t>(key) ^
                            OneWord::Mix(static_cast<std::uint64_t>(key >> 64)));
    }
};

// Keys of up to 72 bits, which QuotientTable keeps in one word; a position
// waiting in a level takes ten bytes, the key with the tag above it.
struct QuotientWords : TwoWords {
    static constexpr int kMostKeyBits = 72;
    using Entry = std::array<std::uint16_t, 5>;

    static void Store(std::uint16_t* entry, Key key, int tag) {
        const Key packed = key | (static_cast<Key>(tag) << kMostKeyBits);
        std::memcpy(entry, &packed, sizeof(Entry));
    }
    static Key KeyOf(const std::uint16_t* entry) {
        return Packed(entry) & ((Key{1} << kMostKeyBits) - 1);
    }
    static int TagOf(const std::uint16_t* entry) {
        return static_cast<int>(Packed(entry) >> kMostKeyBits);
    }

  private:
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "an entry is the key's low bytes");
    static Key Packed(const std::uint16_t* entry) {
        Key packed = 0;
        std::memcpy(&packed, entry, sizeof(Entry));
        return packed;
    }
};

}  // namespace kelvarin::solver
