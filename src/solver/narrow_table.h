#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "solver/key_format.h"
#include "solver/position_table.h"
#include "solver/table_memory.h"

namespace kelvarin::solver {

// h, a bijection of the bits of keys below 2^bits: multiplying by an odd
// number and folding the bits from 32 up onto the low ones are each undone
// modulo 2^bits. Its top, h at the top of a word, orders the homes of the table
// of whole-word slots that turns into six-byte slots, as it orders them in
// these, so that the change keeps each entry near where it stands.
struct KeyScramble {
    int bits = 62;
    std::uint64_t mask = ~std::uint64_t{0} >> 2;

    // For keys below `keys` (at most 2^62).
    void Use(Uint128 keys) {
        bits = 1;
        while (bits < 62 && (Uint128{1} << bits) < keys) ++bits;
        mask = ~std::uint64_t{0} >> (64 - bits);
    }
    std::uint64_t Of(std::uint64_t key) const { return Folded(key) * kSpread & mask; }
    // The product's bits past the top fall away in the shift.
    std::uint64_t operator()(std::uint64_t key) const {
        return Folded(key) * kSpread << (64 - bits);
    }

  private:
    static constexpr std::uint64_t kSpread = 0xd6e8feb86659fd93ULL;
    std::uint64_t Folded(std::uint64_t key) const {
        const std::uint64_t x = key * 0x9e3779b97f4a7c15ULL & mask;
        return x ^ x >> 32;
    }
};

// One-word keys in six bytes a slot, for a table large enough that what
// its home does not tell of a key fits them. As in QuotientTable, the key
// is scrambled by a bijection h of its bits, the home is read from the top
// of h, and a slot keeps the rest of h, the distance from the home and the
// tag + 1:
//
//     value = rest of h << 10 | distance << 4 | tag + 1
//
// in 48 bits. A probe never runs past the 64 slots from the home, and the
// last 64 slots are no key's home, so that no probe wraps around. A slot's low 32 bits lie in
// an aligned word of four bytes and its high 16 in one of two (which comes first alternates from
// slot to slot), so that many threads claim slots as PositionTable's two-word slots are claimed:
// the low word by compare-and-swap with a mark no slot holds, then the high word, then the low
// word's value. A slot is empty while its low word is 0. Keys that would lie farther from their
// homes wait in a small set beside the slots.
class NarrowTable {
  public:
    using Key = std::uint64_t;
    // What a growth sets aside: h and the tag.
    struct Entry {
        std::uint64_t hash;
        int tag;
    };
    using Aside = std::vector<Entry>;
    static constexpr std::size_t kSlotBytes = 6;
    // At load 0.8, about one key in a thousand lies farther than 63 slots
    // from its home.
    static constexpr int kDistanceBits = 6;
    static constexpr std::size_t kTail = std::size_t{1} << kDistanceBits;

    NarrowTable() = default;
    NarrowTable(const NarrowTable&) = delete;
    NarrowTable& operator=(const NarrowTable&) = delete;
    ~NarrowTable() { Free(); }

    // For keys below `keys` (at most 2^62), before Fits and Allocate.
    void Use(Uint128 keys) { scramble_.Use(keys); }
    // Whether a table of this many slots has room in a slot for a key.
    bool Fits(std::size_t capacity) const {
        return capacity >= 2 * kTail && RestBits(capacity - kTail) + kLow <= 48;
    }
    std::size_t FewestSlots() const {
        return kTail + (std::size_t{1} << std::max(6, scramble_.bits - (48 - kLow)));
    }

    bool Allocate(std::size_t capacity, std::size_t reserve = 0) {
        Free();
        units_ = AllocateSlots<std::uint16_t>(capacity, reserve, BytesFor, reserved_, capacity_);
        blockBytes_ = BytesFor(reserved_ != 0 ? reserved_ : capacity_);
        shape_ = ShapeOf(capacity_);
        return units_ != nullptr;
    }

    // Takes over the block of a table of whole-word slots, `words` of them
    // full up to `oldCapacity`, reserved for `blockBytes`, and moves its
    // entries into six-byte slots, `capacity` of them, where they stand:
    // from the top down, a group of 64 words at a time, each read whole and
    // cleared before the entries of the group above it are written. So an
    // entry may land up to a group's bytes below where it came from, never
    // over a word not yet read: at four thirds of the old slots, the last 64
    // slots, which are no home, and a probe's distance take it less than
    // that below. The few that would fall lower are inserted once all have
    // moved.
    template <class Words>
    void NarrowFrom(std::uint64_t* words, std::size_t oldCapacity, std::size_t blockBytes,
                    std::size_t capacity) {
        Free();
        units_ = reinterpret_cast<std::uint16_t*>(words);
        capacity_ = capacity;
        reserved_ = blockBytes / kSlotBytes;
        blockBytes_ = blockBytes;
        shape_ = ShapeOf(capacity);
        std::vector<std::uint64_t> filled(capacity / 64 + 1, 0);
        Aside aside;
        struct Group {
            std::array<std::uint64_t, 64> words;
            std::uint64_t full = 0;
            std::size_t first = 0;
        };
        std::array<Group, 2> groups;
        // Reads and clears the group of words that ends at `end`.
        auto read = [&](Group& group, std::size_t end) {
            group.first = end - std::min<std::size_t>(64, end);
            if (group.first >= kAhead) {
                for (std::size_t line = 0; line < 64; line += 8) {
                    __builtin_prefetch(words + group.first - kAhead + line);
                }
            }
            group.full = 0;
            for (std::size_t i = group.first; i < end; ++i) {
                group.words[i - group.first] = words[i];
                group.full |= std::uint64_t{words[i] != 0} << (i - group.first);
            }
            std::fill(words + group.first, words + end, 0);
        };
        auto write = [&](const Group& group, std::size_t lowest) {
            for (std::uint64_t left = group.full; left != 0; left &= left - 1) {
                const int bit = __builtin_ctzll(left);
                const std::uint64_t* word = &group.words[static_cast<std::size_t>(bit)];
                const Entry entry{Hash(Words::KeyOf(word)), Words::TagOf(word)};
                const std::size_t home = HomeOf(entry.hash, capacity);
                const std::size_t at = FirstClear(filled, home);
                if (at < lowest || at >= capacity || at - home >= kTail) {
                    aside.push_back(entry);
                    continue;
                }
                filled[at / 64] |= std::uint64_t{1} << (at % 64);
                Store(at, Value(entry.hash, at - home, entry.tag));
            }
        };
        int now = 0;
        if (oldCapacity > 0) read(groups[0], oldCapacity);
        while (oldCapacity > 0) {
            const std::size_t below = groups[now].first;
            if (below > 0) read(groups[now ^ 1], below);
            // The first new slot whose bytes lie wholly above the words not
            // read yet.
            const std::size_t unread = below > 0 ? groups[now ^ 1].first : 0;
            write(groups[now], (8 * unread + kSlotBytes - 1) / kSlotBytes);
            if (below == 0) break;
            now ^= 1;
        }
        for (const Entry& entry : aside)
            Place(entry.hash, entry.tag, HomeOf(entry.hash, capacity_));
    }

    void Swap(NarrowTable& other) {
        std::swap(units_, other.units_);
        std::swap(capacity_, other.capacity_);
        std::swap(reserved_, other.reserved_);
        std::swap(blockBytes_, other.blockBytes_);
        std::swap(shape_, other.shape_);
        std::swap(scramble_, other.scramble_);
        overflow_.Swap(other.overflow_);
    }

    std::size_t Capacity() const { return capacity_; }
    bool CanGrowInPlace(std::size_t capacity) const { return capacity <= reserved_; }
    static constexpr std::size_t BytesFor(std::size_t capacity) { return capacity * kSlotBytes; }
    std::size_t Bytes() const { return BytesFor(capacity_) + overflow_.Bytes(); }
    std::size_t Overflowed() const { return overflow_.Size(); }

    std::size_t Home(Key key) const { return HomeOf(Hash(key), capacity_); }

    // As PositionTable's.
    [[gnu::always_inline]] std::array<const void*, 2> Lines(std::size_t home) const {
        const char* first = reinterpret_cast<const char*>(units_ + 3 * home);
        const bool late = (home * kSlotBytes) % 64 >= 32;
        return {first, late ? first + 64 : first};
    }

    // Growth where the table stands, as PositionTable's: old slots are read
    // in the old capacity's shape and written in the new one's.
    std::size_t Widen(std::size_t capacity) {
        const std::size_t old = capacity_;
        capacity_ = capacity;
        shape_ = ShapeOf(capacity);
        parked_.Swap(overflow_);
        return old;
    }
    std::size_t Scaled(std::size_t at, std::size_t oldCapacity) const {
        return ScaledSlot(at, oldCapacity, capacity_);
    }
    // The full old slots are found a group of 64 at a time and the free
    // new ones in a bitmap, as PositionTable's are. An entry keeps its tag
    // bits, and its h is rebuilt only as far as the new home and rest need.
    void MoveDown(std::size_t begin, std::size_t end, std::size_t oldCapacity, Aside& aside) {
        if (ShapeOf(oldCapacity).quotientBits >= 32) {
            MoveDown<true>(begin, end, oldCapacity, aside);
        } else {
            MoveDown<false>(begin, end, oldCapacity, aside);
        }
    }
    void Settle(Aside& aside) {
        for (const Entry& entry : aside)
            Place(entry.hash, entry.tag, HomeOf(entry.hash, capacity_));
        Aside().swap(aside);
        parked_.ForEach([&](const Entry& entry) {
            Place(entry.hash, entry.tag, HomeOf(entry.hash, capacity_));
        });
        parked_.Clear();
    }

    // True when the key was absent and is now stored with the tag.
    bool Insert(Key key, int tag, std::size_t home) { return Place(Hash(key), tag, home); }

    // As Insert, safe against other threads inserting at the same time.
    bool InsertShared(Key key, int tag, std::size_t home) {
        return PlaceShared(Hash(key), tag, home);
    }

    // The tag stored with the key, or -1 when it is absent.
    int Find(Key key) const {
        const std::uint64_t hash = Hash(key);
        std::uint64_t wanted = Value(hash, 0, 0);
        int tag = -1;
        const bool ended = Walk(
            HomeOf(hash, capacity_), [&](std::uint32_t * low,
                                         std::uint16_t * high) __attribute__((always_inline)) {
                if (*low == 0) return true;
                if (Alike(*low, wanted) && Same(Join(*low, *high), wanted)) {
                    tag = TagOf(*low);
                    return true;
                }
                wanted += kStep;
                return false;
            });
        return ended ? tag : Overflowed(hash);
    }

    // Whether the key is stored; may run while other threads insert.
    bool ContainsShared(Key key, std::size_t home) const {
        const std::uint64_t hash = Hash(key);
        std::uint64_t wanted = Value(hash, 0, 0);
        bool found = false;
        const bool ended = Walk(
            home, [&](std::uint32_t * low, std::uint16_t * high) __attribute__((always_inline)) {
                const std::uint32_t seen = AwaitLow(low);
                if (seen == 0) return true;
                if (Alike(seen, wanted) && Same(Join(seen, HighShared(high)), wanted)) {
                    found = true;
                    return true;
                }
                wanted += kStep;
                return false;
            });
        return ended ? found : Overflowed(hash) >= 0;
    }

    // Stores every entry of slots [begin, end) into the other table, and
    // the keys kept beside the slots with the slice that starts at 0.
    void CopyInto(NarrowTable& other, std::size_t begin, std::size_t end, bool shared) const {
        auto store = [&](const Entry& entry) {
            const std::size_t home = HomeOf(entry.hash, other.capacity_);
            if (shared) {
                other.PlaceShared(entry.hash, entry.tag, home);
            } else {
                other.Place(entry.hash, entry.tag, home);
            }
        };
        for (std::size_t i = begin; i < end; ++i) {
            if (Low(i) != 0) store({HashAt(i, Load(i), shape_), TagOf(Load(i))});
        }
        if (begin == 0) {
            overflow_.ForEach(store);
        }
    }

  private:
    template <bool kHuge>
    void MoveDown(std::size_t begin, std::size_t end, std::size_t oldCapacity, Aside& aside) {
        const Shape old = ShapeOf(oldCapacity);
        const std::size_t low = Scaled(begin, oldCapacity);
        const std::size_t high = Scaled(end, oldCapacity);
        const std::size_t capacity = capacity_;
        const std::size_t homes = capacity - kTail;
        const std::uint64_t rest = shape_.rest;
        const int topShift = 64 - scramble_.bits;
        std::vector<std::uint64_t> filled((high - low) / 64 + 1, 0);
        const double scale = static_cast<double>(capacity) / static_cast<double>(oldCapacity);
        for (std::size_t group = end; group > begin;) {
            const std::size_t first = group - std::min<std::size_t>(64, group - begin);
            if (first >= begin + kAhead) {
                const std::size_t next = first - kAhead;
                const char* from = reinterpret_cast<const char*>(units_ + 3 * next);
                for (std::size_t line = 0; line < 64 * kSlotBytes; line += 64) {
                    __builtin_prefetch(from + line);
                }
                const auto to = static_cast<std::size_t>(static_cast<double>(next) * scale);
                __builtin_prefetch(units_ + 3 * std::min(to, capacity - 1), 1);
            }
            // The group is read whole and cleared at once: what is moved into
            // it lands after.
            std::array<std::uint64_t, 64> values;
            const std::uint64_t full = ReadGroup(first, group, values.data());
            std::fill(units_ + 3 * first, units_ + 3 * group, std::uint16_t{0});
            // The group being clear, its entries may move in any order.
            for (std::uint64_t left = full; left != 0; left &= left - 1) {
                const int bit = __builtin_ctzll(left);
                const std::size_t i = first + static_cast<std::size_t>(bit);
                const std::uint64_t value = values[static_cast<std::size_t>(bit)];
                const std::uint64_t top = TopAt<kHuge>(i, value, old);
                const auto home =
                    static_cast<std::size_t>((static_cast<Uint128>(top) * homes) >> 64);
                std::size_t at = high;
                if (home >= i && home - low < high - low) {
                    at = low + FirstClear(filled, home - low);
                }
                if (at >= high || at - home >= kTail) {
                    aside.push_back({top >> topShift, TagOf(value)});
                    continue;
                }
                filled[(at - low) / 64] |= std::uint64_t{1} << ((at - low) % 64);
                Store(at, (((top >> topShift) & rest) << kLow) | (at - home) << 4 | (value & 15));
            }
            group = first;
        }
    }

    static constexpr std::uint64_t kStep = 16;  // one more slot from the home
    static constexpr std::uint64_t kValueMask = (std::uint64_t{1} << 48) - 1;
    static constexpr std::uint32_t kReserved = ~std::uint32_t{0};  // tag + 1 is never 15
    static constexpr std::size_t kAhead = 4 * 64;                  // slots a growth reads ahead

    // The keys kept beside the slots, by h: open addressing over a block
    // at most half full, a slot empty while its tag is below 0.
    class EntrySet {
      public:
        std::size_t Size() const { return size_; }
        std::size_t Bytes() const { return slots_.capacity() * sizeof(Entry); }
        // False when h is there already.
        bool Add(const Entry& entry) {
            if (2 * (size_ + 1) > slots_.size()) Grow();
            for (std::size_t i = At(entry.hash);; i = (i + 1) & (slots_.size() - 1)) {
                if (slots_[i].tag < 0) {
                    slots_[i] = entry;
                    ++size_;
                    return true;
                }
                if (slots_[i].hash == entry.hash) return false;
            }
        }
        // The tag kept with h, or -1.
        int Find(std::uint64_t hash) const {
            if (size_ == 0) return -1;
            for (std::size_t i = At(hash);; i = (i + 1) & (slots_.size() - 1)) {
                if (slots_[i].tag < 0) return -1;
                if (slots_[i].hash == hash) return slots_[i].tag;
            }
        }
        template <typename Visit>
        void ForEach(const Visit& visit) const {
            for (const Entry& entry : slots_) {
                if (entry.tag >= 0) visit(entry);
            }
        }
        void Swap(EntrySet& other) {
            slots_.swap(other.slots_);
            std::swap(size_, other.size_);
        }
        void Clear() {
            std::vector<Entry>().swap(slots_);
            size_ = 0;
        }

      private:
        // h is already scrambled; its high bits reach the low ones.
        std::size_t At(std::uint64_t hash) const {
            return static_cast<std::size_t>(hash ^ (hash >> 29)) & (slots_.size() - 1);
        }
        void Grow() {
            std::vector<Entry> old(std::max<std::size_t>(16, 2 * slots_.size()), Entry{0, -1});
            old.swap(slots_);
            size_ = 0;
            for (const Entry& entry : old) {
                if (entry.tag >= 0) Add(entry);
            }
        }

        std::vector<Entry> slots_;
        std::size_t size_ = 0;
    };

    static constexpr int kLow = 4 + kDistanceBits;  // the bits under h's: tag and distance

    struct Shape {
        int quotientBits = 0;      // how many of h's bits the home gives
        std::uint64_t rest = 0;    // mask of h's bits kept in the slot
        std::size_t capacity = 0;  // of homes
        Uint128 reciprocal = 0;    // floor((2^128 - 1) / capacity)
    };

    int RestBits(std::size_t capacity) const {
        return std::max(0, scramble_.bits - (63 - __builtin_clzll(capacity)));
    }

    // The shape of a table of this many slots, all but the last kTail of
    // them homes.
    Shape ShapeOf(std::size_t capacity) const {
        Shape shape;
        if (capacity <= kTail) return shape;
        const std::size_t homes = capacity - kTail;
        shape.capacity = homes;
        shape.quotientBits = 63 - __builtin_clzll(homes);
        const int rest = RestBits(homes);
        shape.rest = rest == 0 ? 0 : ~std::uint64_t{0} >> (64 - rest);
        shape.reciprocal = ~Uint128{0} / homes;
        return shape;
    }

    std::uint64_t Hash(Key key) const { return scramble_.Of(key); }

    // The top of h's bits, scaled to the homes of a table of `capacity`
    // slots.
    std::size_t HomeOf(std::uint64_t hash, std::size_t capacity) const {
        return static_cast<std::size_t>(
            (static_cast<Uint128>(hash << (64 - scramble_.bits)) * (capacity - kTail)) >> 64);
    }

    std::uint64_t Value(std::uint64_t hash, std::uint64_t distance, int tag) const {
        return ((hash & shape_.rest) << kLow) | (distance << 4) |
               static_cast<std::uint64_t>(tag + 1);
    }
    static int TagOf(std::uint64_t value) { return static_cast<int>(value & 15) - 1; }
    static bool Same(std::uint64_t value, std::uint64_t wanted) { return (value ^ wanted) < kStep; }
    // Whether a slot whose low word reads `low` may hold the value: rarely
    // so unless it does, and the high word is read only then.
    static bool Alike(std::uint32_t low, std::uint64_t wanted) {
        return (low ^ static_cast<std::uint32_t>(wanted)) < kStep;
    }

    // h of the value in slot i, as QuotientTable's HashAt, but left at the
    // top of a word: the home is i less the distance, the tops of h that
    // scale to it are an interval of less than 2^(64 - quotientBits) from
    // ceil(home * 2^64 / capacity), and the slot keeps the top's low bits.
    // The reciprocal's product is at most 2 below that start; below 2^32
    // slots the interval is shorter by at least 3 than the window of tops
    // with those low bits, so the window may start there. kHuge is for
    // 2^32 slots or more, where the start is found exactly.
    template <bool kHuge>
    std::uint64_t TopAt(std::size_t i, std::uint64_t value, const Shape& shape) const {
        const std::size_t home = i - ((value >> 4) & (kTail - 1));
        // A value has no bits above the rest.
        const std::uint64_t known = (value >> kLow) << (64 - scramble_.bits);
        auto start =
            static_cast<std::uint64_t>((static_cast<Uint128>(home) * shape.reciprocal) >> 64);
        if (kHuge) {
            const Uint128 scaled = static_cast<Uint128>(home) << 64;
            while (static_cast<Uint128>(start + 1) * shape.capacity <= scaled) ++start;
            if (static_cast<Uint128>(start) * shape.capacity < scaled) ++start;
        }
        const std::uint64_t low = ~std::uint64_t{0} >> shape.quotientBits;
        return start + ((known - start) & low);
    }
    std::uint64_t HashAt(std::size_t i, std::uint64_t value, const Shape& shape) const {
        return (shape.quotientBits >= 32 ? TopAt<true>(i, value, shape)
                                         : TopAt<false>(i, value, shape)) >>
               (64 - scramble_.bits);
    }

    // The values of slots [first, end), at most 64, and a bit for each full
    // one. A pair of slots from an even one is read in two loads: the even
    // slot's low and high words and the odd one's high word, then the odd
    // one's low word.
    std::uint64_t ReadGroup(std::size_t first, std::size_t end, std::uint64_t* values) const {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                      "a pair's first word is read whole");
        std::uint64_t full = 0;
        std::size_t i = first;
        auto one = [&] {
            values[i - first] = Load(i);
            full |= std::uint64_t{Low(i) != 0} << (i - first);
            ++i;
        };
        if ((i & 1) != 0 && i < end) one();
        const char* bytes = reinterpret_cast<const char*>(units_);
        for (; i + 2 <= end; i += 2) {
            std::uint64_t pair;
            std::uint32_t odd;
            std::memcpy(&pair, bytes + kSlotBytes * i, sizeof pair);
            std::memcpy(&odd, bytes + kSlotBytes * i + 8, sizeof odd);
            values[i - first] = pair & kValueMask;
            values[i - first + 1] = odd | (pair >> 48) << 32;
            full |= (std::uint64_t{static_cast<std::uint32_t>(pair) != 0} | std::uint64_t{odd != 0}
                                                                                << 1)
                    << (i - first);
        }
        if (i < end) one();
        return full;
    }

    // A slot's words: the low one first in even slots, second in odd ones.
    std::uint32_t* LowWord(std::size_t i) const {
        return reinterpret_cast<std::uint32_t*>(units_ + 3 * i + (i & 1));
    }
    std::uint16_t* HighWord(std::size_t i) const { return units_ + 3 * i + 2 - 2 * (i & 1); }
    std::uint32_t Low(std::size_t i) const { return *LowWord(i); }
    std::uint64_t Load(std::size_t i) const {
        return *LowWord(i) | std::uint64_t{*HighWord(i)} << 32;
    }
    void Store(std::size_t i, std::uint64_t value) const {
        *LowWord(i) = static_cast<std::uint32_t>(value);
        *HighWord(i) = static_cast<std::uint16_t>(value >> 32);
    }
    // The low word once no thread is between claiming and filling it.
    static std::uint32_t AwaitLow(std::uint32_t* word) {
        const std::atomic_ref<std::uint32_t> low(*word);
        std::uint32_t seen = low.load(std::memory_order_acquire);
        while (seen == kReserved) seen = low.load(std::memory_order_acquire);
        return seen;
    }
    static std::uint16_t HighShared(std::uint16_t* high) {
        return std::atomic_ref<std::uint16_t>(*high).load(std::memory_order_relaxed);
    }
    static std::uint64_t Join(std::uint32_t low, std::uint16_t high) {
        return low | std::uint64_t{high} << 32;
    }

    [[gnu::always_inline]] bool Place(std::uint64_t hash, int tag, std::size_t home) {
        std::uint64_t wanted = Value(hash, 0, tag);
        bool stored = false;
        const bool ended = Walk(
            home, [&](std::uint32_t * low, std::uint16_t * high) __attribute__((always_inline)) {
                if (*low == 0) {
                    *low = static_cast<std::uint32_t>(wanted);
                    *high = static_cast<std::uint16_t>(wanted >> 32);
                    stored = true;
                    return true;
                }
                if (Alike(*low, wanted) && Same(Join(*low, *high), wanted)) return true;
                wanted += kStep;
                return false;
            });
        return ended ? stored : Overflow(hash, tag);
    }
    bool PlaceShared(std::uint64_t hash, int tag, std::size_t home) {
        std::uint64_t wanted = Value(hash, 0, tag);
        bool stored = false;
        const bool ended = Walk(
            home, [&](std::uint32_t * word, std::uint16_t * high) __attribute__((always_inline)) {
                const std::atomic_ref<std::uint32_t> low(*word);
                std::uint32_t seen = low.load(std::memory_order_acquire);
                if (seen == 0 &&
                    low.compare_exchange_strong(seen, kReserved, std::memory_order_acq_rel)) {
                    std::atomic_ref<std::uint16_t>(*high).store(
                        static_cast<std::uint16_t>(wanted >> 32), std::memory_order_relaxed);
                    low.store(static_cast<std::uint32_t>(wanted), std::memory_order_release);
                    stored = true;
                    return true;
                }
                while (seen == kReserved) seen = low.load(std::memory_order_acquire);
                if (Alike(seen, wanted) && Same(Join(seen, HighShared(high)), wanted)) return true;
                wanted += kStep;
                return false;
            });
        return ended ? stored : Overflow(hash, tag);
    }

    // Calls look(low word, high word) for the 64 slots from the home up
    // until it returns true; false when it never did. The slots go by pairs
    // from an even one, whose words lie at fixed offsets from the pair's
    // start, so a probe needs no multiply.
    template <typename Look>
    [[gnu::always_inline]] bool Walk(std::size_t home, const Look& look) const {
        char* const bytes = reinterpret_cast<char*>(units_);
        constexpr std::size_t kPairBytes = 2 * kSlotBytes;
        // An even slot's high word follows its low word; an odd one's
        // comes before it.
        auto at = [&](std::size_t offset, bool odd) __attribute__((always_inline)) {
            return look(reinterpret_cast<std::uint32_t*>(bytes + offset),
                        reinterpret_cast<std::uint16_t*>(bytes + offset + (odd ? -2 : 4)));
        };
        const std::size_t odd = home & 1;
        std::size_t offset = kSlotBytes * (home - odd);
        const std::size_t last = offset + kTail / 2 * kPairBytes;
        if (odd != 0) {
            if (at(offset + 8, true)) return true;
            offset += kPairBytes;
        }
        for (; offset != last; offset += kPairBytes) {
            if (at(offset, false) || at(offset + 8, true)) return true;
        }
        // From an odd home the last slot is the even one of the next pair.
        return odd != 0 && at(offset, false);
    }

    bool Overflow(std::uint64_t hash, int tag) {
        std::lock_guard lock(overflowMutex_);
        return overflow_.Add({hash, tag});
    }
    int Overflowed(std::uint64_t hash) const {
        std::lock_guard lock(overflowMutex_);
        return overflow_.Find(hash);
    }

    void Free() {
        FreeZeroed(units_, blockBytes_);
        units_ = nullptr;
        capacity_ = 0;
        reserved_ = 0;
        blockBytes_ = 0;
    }

    std::uint16_t* units_ = nullptr;  // three a slot
    std::size_t capacity_ = 0;
    std::size_t reserved_ = 0;
    std::size_t blockBytes_ = 0;  // of the block held, to give back
    Shape shape_;
    KeyScramble scramble_;
    EntrySet overflow_;
    EntrySet parked_;  // the overflow while a growth in place runs
    mutable std::mutex overflowMutex_;
};

}  // namespace kelvarin::solver
