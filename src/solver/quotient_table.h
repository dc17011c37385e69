#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "solver/key_format.h"
#include "solver/position_table.h"
#include "solver/table_memory.h"

namespace kelvarin::solver {

// Keys too wide for one word, stored in one word all the same: the key is
// first scrambled by a bijection h of its `bits` bits; the home slot is read
// from the top of h, so a slot needs to keep only the rest of h's bits, the
// distance from the home and the tag + 1:
//
//     word = low bits of h << (4 + distance bits) | distance << 4 | tag + 1
//
// A word holds the key probed for exactly when its low bits and distance
// are those the key would have there: the home and those bits give h back,
// and h the key. Linear probing as in PositionTable, over one flat block;
// a slot is empty while 0. The distance bits are what is left of the word,
// at least kLeastDistanceBits; a key that would have to lie farther from
// its home waits in a short list beside the slots, looked at only by
// probes that run that far.
class QuotientTable {
  public:
    using Key = Uint128;
    static constexpr int kWords = 1;
    // What a growth sets aside: h and the tag.
    struct Entry {
        Uint128 hash;
        int tag;
    };
    using Aside = std::vector<Entry>;
    static constexpr int kLeastDistanceBits = 8;
    // The table never starts larger than this (8 MiB): wider keys stay in
    // two words.
    static constexpr int kMostFirstSlotBits = 20;

    QuotientTable() = default;
    QuotientTable(const QuotientTable&) = delete;
    QuotientTable& operator=(const QuotientTable&) = delete;
    ~QuotientTable() { Free(); }

    static int BitsOf(Uint128 keys) {
        int bits = 1;
        while (bits < 124 && (Uint128{1} << bits) < keys) ++bits;
        return bits;
    }
    static int FewestSlotBits(int bits) { return std::max(6, bits - (60 - kLeastDistanceBits)); }
    // Whether keys below `keys` fit a table of this kind.
    static bool Fits(Uint128 keys) {
        return keys != 0 && BitsOf(keys) <= QuotientWords::kMostKeyBits &&
               FewestSlotBits(BitsOf(keys)) <= kMostFirstSlotBits;
    }
    static std::size_t FewestBytes(Uint128 keys) {
        return BytesFor(std::size_t{1} << FewestSlotBits(BitsOf(keys)));
    }

    // For keys below `keys`, before Allocate: the table needs at least
    // FewestSlots() slots.
    void Use(Uint128 keys) {
        bits_ = BitsOf(keys);
        mask_ = (Uint128{1} << bits_) - 1;
        half_ = (bits_ + 1) / 2;
    }
    std::size_t FewestSlots() const { return std::size_t{1} << FewestSlotBits(bits_); }

    bool Allocate(std::size_t capacity, std::size_t reserve = 0) {
        Free();
        slots_ = AllocateSlots<std::uint64_t>(capacity, reserve, BytesFor, reserved_, capacity_);
        shape_ = ShapeOf(capacity_);
        return slots_ != nullptr;
    }

    void Swap(QuotientTable& other) {
        std::swap(slots_, other.slots_);
        std::swap(capacity_, other.capacity_);
        std::swap(reserved_, other.reserved_);
        std::swap(shape_, other.shape_);
        std::swap(bits_, other.bits_);
        std::swap(mask_, other.mask_);
        std::swap(half_, other.half_);
        overflow_.swap(other.overflow_);
    }

    std::size_t Capacity() const { return capacity_; }
    bool CanGrowInPlace(std::size_t capacity) const { return capacity <= reserved_; }
    static constexpr std::size_t BytesFor(std::size_t capacity) {
        return capacity * sizeof(std::uint64_t);
    }
    std::size_t Bytes() const { return BytesFor(capacity_) + overflow_.capacity() * sizeof(Entry); }
    // Keys kept beside the slots, too far from their homes.
    std::size_t Overflowed() const { return overflow_.size(); }

    std::size_t Home(Key key) const { return HomeOf(Hash(key), capacity_); }

    void Prefetch(std::size_t home) const {
        constexpr std::size_t kSlotsPerLine = 64 / sizeof(std::uint64_t);
        __builtin_prefetch(slots_ + home, 1);
        if (home % kSlotsPerLine >= kSlotsPerLine / 2) {
            __builtin_prefetch(slots_ + std::min(home + kSlotsPerLine, capacity_ - 1), 1);
        }
    }

    // Growth where the table stands, as PositionTable's: the words of the
    // old slots are read in the old capacity's shape, and written in the
    // new one's.
    std::size_t Widen(std::size_t capacity) {
        const std::size_t old = capacity_;
        capacity_ = capacity;
        shape_ = ShapeOf(capacity);
        parked_.swap(overflow_);
        return old;
    }
    std::size_t Scaled(std::size_t at, std::size_t oldCapacity) const {
        return ScaledSlot(at, oldCapacity, capacity_);
    }
    void MoveDown(std::size_t begin, std::size_t end, std::size_t oldCapacity,
                  std::vector<Entry>& aside) {
        const Shape old = ShapeOf(oldCapacity);
        const std::size_t low = Scaled(begin, oldCapacity);
        const std::size_t high = Scaled(end, oldCapacity);
        for (std::size_t i = end; i-- > begin;) {
            const std::uint64_t word = slots_[i];
            if (word == 0) continue;
            slots_[i] = 0;
            const Entry entry{HashAt(i, word, old), TagOf(word)};
            const std::size_t home = HomeOf(entry.hash, capacity_);
            if (home < i || home < low || home >= high) {
                aside.push_back(entry);
                continue;
            }
            std::size_t at = home;
            while (at < high && slots_[at] != 0) ++at;
            if (at == high || at - home > shape_.farthest) {
                aside.push_back(entry);
                continue;
            }
            slots_[at] = Word(entry.hash, at - home, entry.tag);
        }
    }
    void Settle(std::vector<Entry>& aside) {
        for (const Entry& entry : aside) Place(entry.hash, entry.tag);
        std::vector<Entry>().swap(aside);
        for (const Entry& entry : parked_) Place(entry.hash, entry.tag);
        std::vector<Entry>().swap(parked_);
    }

    // True when the key was absent and is now stored with the tag.
    bool Insert(Key key, int tag, std::size_t home) { return Place(Hash(key), tag, home); }

    // As Insert, safe against other threads inserting at the same time.
    bool InsertShared(Key key, int tag, std::size_t home) {
        return PlaceShared(Hash(key), tag, home);
    }

    // The tag stored with the key, or -1 when it is absent.
    int Find(Key key) const {
        const Uint128 hash = Hash(key);
        std::uint64_t wanted = Word(hash, 0, 0);
        for (std::size_t i = HomeOf(hash, capacity_), distance = 0;;
             i = Next(i), ++distance, wanted += kStep) {
            if (distance > shape_.farthest) return Overflowed(hash);
            const std::uint64_t word = slots_[i];
            if (word == 0) return -1;
            if (Same(word, wanted)) return TagOf(word);
        }
    }

    // Whether the key is stored; may run while other threads insert.
    bool ContainsShared(Key key, std::size_t home) const {
        const Uint128 hash = Hash(key);
        std::uint64_t wanted = Word(hash, 0, 0);
        for (std::size_t i = home, distance = 0;; i = Next(i), ++distance, wanted += kStep) {
            if (distance > shape_.farthest) return Overflowed(hash) >= 0;
            const std::uint64_t word =
                std::atomic_ref<std::uint64_t>(slots_[i]).load(std::memory_order_acquire);
            if (word == 0) return false;
            if (Same(word, wanted)) return true;
        }
    }

    // Stores every entry of slots [begin, end) into the other table, and
    // the keys kept beside the slots with the slice that starts at 0.
    void CopyInto(QuotientTable& other, std::size_t begin, std::size_t end, bool shared) const {
        auto store = [&](const Entry& entry) {
            if (shared) {
                other.PlaceShared(entry.hash, entry.tag);
            } else {
                other.Place(entry.hash, entry.tag);
            }
        };
        for (std::size_t i = begin; i < end; ++i) {
            if (slots_[i] != 0) store({HashAt(i, slots_[i], shape_), TagOf(slots_[i])});
        }
        if (begin == 0) {
            for (const Entry& entry : overflow_) store(entry);
        }
    }

  private:
    static constexpr std::uint64_t kStep = 16;  // one more slot from the home

    // How words are laid out in a table of some capacity, and what reading
    // h back from them needs.
    struct Shape {
        int low = 4;                 // the bits under h's: tag and distance
        int quotientBits = 0;        // how many of h's bits the home gives
        std::uint64_t rest = 0;      // mask of h's bits kept in the word
        std::uint64_t farthest = 0;  // the largest distance, also its mask
        std::size_t capacity = 0;
        Uint128 reciprocal = 0;  // floor((2^128 - 1) / capacity)
    };

    Shape ShapeOf(std::size_t capacity) const {
        Shape shape;
        if (capacity == 0) return shape;
        shape.capacity = capacity;
        shape.quotientBits = 63 - __builtin_clzll(capacity);
        const int rest = std::max(0, bits_ - shape.quotientBits);
        const int distance = std::min(32, 60 - rest);
        shape.low = 4 + distance;
        shape.rest = rest == 0 ? 0 : ~std::uint64_t{0} >> (64 - rest);
        shape.farthest = (std::uint64_t{1} << distance) - 1;
        shape.reciprocal = ~Uint128{0} / capacity;
        return shape;
    }

    // A bijection of the keys' bits: multiplying by an odd number and
    // folding the high half onto the low are each undone modulo 2^bits.
    Uint128 Hash(Key key) const {
        constexpr Uint128 kFirst = (Uint128{0x9e3779b97f4a7c15ULL} << 64) | 0xbf58476d1ce4e5b9ULL;
        constexpr Uint128 kSecond = (Uint128{0x94d049bb133111ebULL} << 64) | 0xd6e8feb86659fd93ULL;
        Uint128 x = (key * kFirst) & mask_;
        x ^= x >> half_;
        return (x * kSecond) & mask_;
    }

    // The top 64 of h's bits, scaled to the capacity.
    std::size_t HomeOf(Uint128 hash, std::size_t capacity) const {
        const auto top = static_cast<std::uint64_t>((hash << (128 - bits_)) >> 64);
        return static_cast<std::size_t>((static_cast<Uint128>(top) * capacity) >> 64);
    }

    std::uint64_t Word(Uint128 hash, std::uint64_t distance, int tag) const {
        return ((static_cast<std::uint64_t>(hash) & shape_.rest) << shape_.low) | (distance << 4) |
               static_cast<std::uint64_t>(tag + 1);
    }
    static int TagOf(std::uint64_t word) { return static_cast<int>(word & 15) - 1; }
    static bool Same(std::uint64_t word, std::uint64_t wanted) { return (word ^ wanted) < kStep; }

    // h of the word in slot i. The home is i less the distance; the tops
    // of h that scale to that home are an interval shorter than
    // 2^(64 - quotientBits), whose low bits the word keeps: its start,
    // ceil(home * 2^64 / capacity), and those bits give the top.
    Uint128 HashAt(std::size_t i, std::uint64_t word, const Shape& shape) const {
        const std::uint64_t distance = (word >> 4) & shape.farthest;
        const std::size_t home = i >= distance ? i - distance : i + shape.capacity - distance;
        const Uint128 known = static_cast<Uint128>((word >> shape.low) & shape.rest)
                              << (128 - bits_);
        const Uint128 scaled = static_cast<Uint128>(home) << 64;
        auto start =
            static_cast<std::uint64_t>((static_cast<Uint128>(home) * shape.reciprocal) >> 64);
        while (static_cast<Uint128>(start + 1) * shape.capacity <= scaled) ++start;
        if (static_cast<Uint128>(start) * shape.capacity < scaled) ++start;
        const std::uint64_t low = ~std::uint64_t{0} >> shape.quotientBits;
        const std::uint64_t top = start + ((static_cast<std::uint64_t>(known >> 64) - start) & low);
        return ((static_cast<Uint128>(top) << 64) | static_cast<std::uint64_t>(known)) >>
               (128 - bits_);
    }

    bool Place(Uint128 hash, int tag) { return Place(hash, tag, HomeOf(hash, capacity_)); }
    bool Place(Uint128 hash, int tag, std::size_t home) {
        std::uint64_t wanted = Word(hash, 0, tag);
        for (std::size_t i = home, distance = 0;; i = Next(i), ++distance, wanted += kStep) {
            if (distance > shape_.farthest) return Overflow(hash, tag);
            if (slots_[i] == 0) {
                slots_[i] = wanted;
                return true;
            }
            if (Same(slots_[i], wanted)) return false;
        }
    }
    bool PlaceShared(Uint128 hash, int tag) {
        return PlaceShared(hash, tag, HomeOf(hash, capacity_));
    }
    bool PlaceShared(Uint128 hash, int tag, std::size_t home) {
        std::uint64_t wanted = Word(hash, 0, tag);
        for (std::size_t i = home, distance = 0;; i = Next(i), ++distance, wanted += kStep) {
            if (distance > shape_.farthest) return Overflow(hash, tag);
            std::atomic_ref<std::uint64_t> slot(slots_[i]);
            std::uint64_t seen = slot.load(std::memory_order_acquire);
            if (seen == 0 && slot.compare_exchange_strong(seen, wanted, std::memory_order_acq_rel))
                return true;
            if (Same(seen, wanted)) return false;
        }
    }

    bool Overflow(Uint128 hash, int tag) {
        std::lock_guard lock(overflowMutex_);
        for (const Entry& entry : overflow_) {
            if (entry.hash == hash) return false;
        }
        overflow_.push_back({hash, tag});
        return true;
    }
    int Overflowed(Uint128 hash) const {
        std::lock_guard lock(overflowMutex_);
        for (const Entry& entry : overflow_) {
            if (entry.hash == hash) return entry.tag;
        }
        return -1;
    }

    void Free() {
        FreeZeroed(slots_, BytesFor(reserved_ != 0 ? reserved_ : capacity_));
        slots_ = nullptr;
        capacity_ = 0;
        reserved_ = 0;
    }

    std::size_t Next(std::size_t i) const { return i + 1 == capacity_ ? 0 : i + 1; }

    std::uint64_t* slots_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t reserved_ = 0;
    Shape shape_;
    int bits_ = 124;
    Uint128 mask_ = ~Uint128{0};
    int half_ = 62;
    std::vector<Entry> overflow_;
    std::vector<Entry> parked_;  // the overflow while a growth in place runs
    mutable std::mutex overflowMutex_;
};

template <>
struct TableFor<QuotientWords> {
    using Type = QuotientTable;
};

}  // namespace kelvarin::solver
