#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "solver/key_format.h"
#include "solver/table_memory.h"

namespace kelvarin::solver {

// Where a table that grows in place puts old slot `at`: the slots keep
// their order, spread evenly over the new capacity.
inline std::size_t ScaledSlot(std::size_t at, std::size_t oldCapacity, std::size_t capacity) {
    if (at == oldCapacity) return capacity;
    return static_cast<std::size_t>(static_cast<Uint128>(at) * capacity / oldCapacity);
}

// The first bit from `at` up that is clear in the words; the last word has
// one.
inline std::size_t FirstClear(const std::vector<std::uint64_t>& bits, std::size_t at) {
    std::size_t word = at / 64;
    std::uint64_t clear = ~bits[word] >> (at % 64);
    if (clear != 0) return at + static_cast<std::size_t>(__builtin_ctzll(clear));
    while (bits[++word] == ~std::uint64_t{0}) {
    }
    return word * 64 + static_cast<std::size_t>(__builtin_ctzll(~bits[word]));
}

// The hash of a format's keys, whose top bits give a key's home.
template <class Format>
struct FormatHash {
    void Use(Uint128 /*keys*/) {}
    std::uint64_t operator()(typename Format::Key key) const { return Format::Hash(key); }
};

// Open addressing with linear probing over one flat block of words; a slot
// is empty while its last word is 0. Nothing is allocated per position.
// Insert is for one thread; InsertShared may run on many threads at once,
// claiming a slot by compare-and-swap.
template <class Format, class KeyHash = FormatHash<Format>>
class PositionTable {
  public:
    using Key = typename Format::Key;
    static constexpr int kWords = Format::kWords;

    PositionTable() = default;
    PositionTable(const PositionTable&) = delete;
    PositionTable& operator=(const PositionTable&) = delete;
    ~PositionTable() { Free(); }

    // Any key of the format fits, and any capacity.
    void Use(Uint128 keys) { hash_.Use(keys); }
    // Before anything is stored.
    void UseHash(const KeyHash& hash) { hash_ = hash; }
    static constexpr std::size_t FewestSlots() { return 1; }

    // A fresh empty table of this many slots, with room to grow in place up
    // to `reserve` slots where the system allows it; false when there is no
    // memory.
    bool Allocate(std::size_t capacity, std::size_t reserve = 0) {
        Free();
        slots_ = AllocateSlots<std::uint64_t>(capacity, reserve, BytesFor, reserved_, capacity_);
        return slots_ != nullptr;
    }

    // Gives up the block, empty or not, to whoever takes it: its slots, and
    // the bytes held for it, to free it with.
    std::uint64_t* Release(std::size_t& blockBytes) {
        std::uint64_t* const slots = slots_;
        blockBytes = reserved_ != 0 ? BytesFor(reserved_) : Bytes();
        slots_ = nullptr;
        capacity_ = 0;
        reserved_ = 0;
        return slots;
    }
    bool Reserved() const { return reserved_ != 0; }
    std::size_t ReservedBytes() const { return BytesFor(reserved_); }

    void Swap(PositionTable& other) {
        std::swap(slots_, other.slots_);
        std::swap(capacity_, other.capacity_);
        std::swap(reserved_, other.reserved_);
        std::swap(hash_, other.hash_);
    }

    std::size_t Capacity() const { return capacity_; }
    bool CanGrowInPlace(std::size_t capacity) const { return capacity <= reserved_; }
    static constexpr std::size_t BytesFor(std::size_t capacity) {
        return capacity * kWords * sizeof(std::uint64_t);
    }
    std::size_t Bytes() const { return BytesFor(capacity_); }

    std::size_t Home(Key key) const { return HomeIn(key, capacity_); }

    // The home slot's line and the next: a new key, the most common insert,
    // probes a dozen slots on average at the highest load.
    [[gnu::always_inline]] std::array<const void*, 2> Lines(std::size_t home) const {
        constexpr std::size_t kSlotsPerLine = 64 / (kWords * sizeof(std::uint64_t));
        // The next line only from the second half of a line, but with no
        // branch, which would guess wrong for every other child: from the
        // first half the home's own line is asked for again, at no cost.
        const std::size_t next = home % kSlotsPerLine >= kSlotsPerLine / 2 ? kSlotsPerLine : 0;
        return {slots_ + home * kWords, slots_ + std::min(home + next, capacity_ - 1) * kWords};
    }
    [[gnu::always_inline]] void Prefetch(std::size_t home) const {
        const std::array<const void*, 2> lines = Lines(home);
        __builtin_prefetch(lines[0], 1);
        __builtin_prefetch(lines[1], 1);
    }

    using Entry = std::array<std::uint64_t, kWords>;
    using Aside = std::vector<Entry>;

    // Growth where the table stands: Widen, then MoveDown over ranges of
    // the old slots, then Settle with what each range set aside. A home
    // only moves up when the capacity does, so an entry moved from slot i
    // to the first free slot from its new home up never lands on a slot not
    // yet moved. The new slots of a range are those its old ones scale to:
    // ranges may move at once when no range's new slots hold old slots of
    // another range still moving (the caller's to see to, from the top
    // down). The few entries whose new home lies outside, or whose probe
    // would leave them, wait aside and are inserted once the table is whole.
    std::size_t Widen(std::size_t capacity) {
        const std::size_t old = capacity_;
        capacity_ = capacity;
        return old;
    }
    // The first new slot of the range starting at old slot `at`.
    std::size_t Scaled(std::size_t at, std::size_t oldCapacity) const {
        return ScaledSlot(at, oldCapacity, capacity_);
    }
    void MoveDown(std::size_t begin, std::size_t end, std::size_t oldCapacity,
                  std::vector<Entry>& aside) {
        const std::size_t low = Scaled(begin, oldCapacity);
        const std::size_t high = Scaled(end, oldCapacity);
        // Held apart from the table's own fields, which a store into a slot
        // could alias and have read again for every slot.
        std::uint64_t* const slots = slots_;
        const std::size_t capacity = capacity_;
        const KeyHash hash = hash_;
        // The new slots of the range filled so far, a bit each: the only
        // ones of the range not empty, as every old slot from the one moving
        // up is empty by then. A free slot is found in a word of bits, and
        // the full old slots a group at a time, where a branch per slot
        // would often guess wrong.
        std::vector<std::uint64_t> filled((high - low) / 64 + 1, 0);
        const double scale = static_cast<double>(capacity) / static_cast<double>(oldCapacity);
        for (std::size_t group = end; group > begin;) {
            const std::size_t first = group - std::min<std::size_t>(64, group - begin);
            // The lines read and written a few groups on, which no stride
            // prefetcher follows downwards in time.
            if (first >= begin + kAhead) {
                const std::size_t next = first - kAhead;
                for (std::size_t line = 0; line < 64 * kWords; line += 8) {
                    __builtin_prefetch(slots + next * kWords + line);
                }
                const auto to = static_cast<std::size_t>(static_cast<double>(next) * scale);
                __builtin_prefetch(slots + std::min(to, capacity - 1) * kWords, 1);
            }
            std::uint64_t full = 0;
            for (std::size_t i = first; i < group; ++i) {
                full |= std::uint64_t{slots[i * kWords + kWords - 1] != 0} << (i - first);
            }
            while (full != 0) {
                const int bit = 63 - __builtin_clzll(full);
                full ^= std::uint64_t{1} << bit;
                const std::size_t i = first + static_cast<std::size_t>(bit);
                std::uint64_t* slot = slots + i * kWords;
                Entry entry;
                std::copy(slot, slot + kWords, entry.begin());
                std::fill(slot, slot + kWords, 0);
                const std::size_t home = HomeIn(hash, Format::KeyOf(entry.data()), capacity);
                if (home < i || home < low || home >= high) {
                    aside.push_back(entry);
                    continue;
                }
                const std::size_t at = low + FirstClear(filled, home - low);
                if (at >= high) {
                    aside.push_back(entry);
                    continue;
                }
                filled[(at - low) / 64] |= std::uint64_t{1} << ((at - low) % 64);
                std::copy(entry.begin(), entry.end(), slots + at * kWords);
            }
            group = first;
        }
    }
    void Settle(std::vector<Entry>& aside) {
        for (const Entry& entry : aside) {
            const Key key = Format::KeyOf(entry.data());
            Insert(key, Format::TagOf(entry.data()), Home(key));
        }
        std::vector<Entry>().swap(aside);
    }

    // True when the key was absent and is now stored with the tag.
    bool Insert(Key key, int tag, std::size_t home) {
        for (std::size_t i = home;; i = Next(i)) {
            std::uint64_t* slot = slots_ + i * kWords;
            if (slot[kWords - 1] == 0) {
                Format::Store(slot, key, tag);
                return true;
            }
            if (Format::Holds(slot[kWords - 1], slot, key)) return false;
        }
    }

    // As Insert, safe against other threads inserting at the same time.
    bool InsertShared(Key key, int tag, std::size_t home) {
        std::uint64_t wanted[kWords];
        Format::Store(wanted, key, tag);
        for (std::size_t i = home;; i = Next(i)) {
            std::uint64_t* slot = slots_ + i * kWords;
            std::atomic_ref<std::uint64_t> marker(slot[kWords - 1]);
            std::uint64_t seen = marker.load(std::memory_order_acquire);
            if (seen == 0) {
                const std::uint64_t claim = kWords == 1 ? wanted[0] : kReserved;
                if (marker.compare_exchange_strong(seen, claim, std::memory_order_acq_rel)) {
                    if constexpr (kWords > 1) {
                        for (int w = 0; w + 1 < kWords; ++w) {
                            std::atomic_ref<std::uint64_t>(slot[w]).store(
                                wanted[w], std::memory_order_relaxed);
                        }
                        marker.store(wanted[kWords - 1], std::memory_order_release);
                    }
                    return true;
                }
            }
            while (kWords > 1 && seen == kReserved) seen = marker.load(std::memory_order_acquire);
            if (SameKey(slot, seen, wanted)) return false;
        }
    }

    // The tag stored with the key, or -1 when it is absent.
    int Find(Key key) const {
        for (std::size_t i = Home(key);; i = Next(i)) {
            const std::uint64_t* slot = slots_ + i * kWords;
            if (slot[kWords - 1] == 0) return -1;
            if (Format::Holds(slot[kWords - 1], slot, key)) return Format::TagOf(slot);
        }
    }

    // Whether the key is stored; may run while other threads insert.
    bool ContainsShared(Key key, std::size_t home) const {
        std::uint64_t wanted[kWords];
        Format::Store(wanted, key, 0);
        for (std::size_t i = home;; i = Next(i)) {
            std::uint64_t* slot = slots_ + i * kWords;
            std::uint64_t seen =
                std::atomic_ref<std::uint64_t>(slot[kWords - 1]).load(std::memory_order_acquire);
            while (kWords > 1 && seen == kReserved) {
                seen = std::atomic_ref<std::uint64_t>(slot[kWords - 1])
                           .load(std::memory_order_acquire);
            }
            if (seen == 0) return false;
            if (SameKey(slot, seen, wanted)) return true;
        }
    }

    // Calls visit(key, tag) for every entry of slots [begin, end).
    template <typename Visit>
    void ForEach(std::size_t begin, std::size_t end, const Visit& visit) const {
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint64_t* slot = slots_ + i * kWords;
            if (slot[kWords - 1] != 0) visit(Format::KeyOf(slot), Format::TagOf(slot));
        }
    }

    // Stores every entry of slots [begin, end) into the other table.
    void CopyInto(PositionTable& other, std::size_t begin, std::size_t end, bool shared) const {
        ForEach(begin, end, [&](Key key, int tag) {
            const std::size_t home = other.Home(key);
            if (shared) {
                other.InsertShared(key, tag, home);
            } else {
                other.Insert(key, tag, home);
            }
        });
    }

  private:
    static constexpr std::uint64_t kReserved = 15ULL << 60;

    static constexpr std::size_t kAhead = 4 * 64;  // slots a growth reads ahead

    std::size_t HomeIn(Key key, std::size_t capacity) const { return HomeIn(hash_, key, capacity); }
    static std::size_t HomeIn(const KeyHash& hash, Key key, std::size_t capacity) {
        return static_cast<std::size_t>((static_cast<Uint128>(hash(key)) * capacity) >> 64);
    }

    void Free() {
        FreeZeroed(slots_, reserved_ != 0 ? BytesFor(reserved_) : Bytes());
        slots_ = nullptr;
        capacity_ = 0;
        reserved_ = 0;
    }

    std::size_t Next(std::size_t i) const { return i + 1 == capacity_ ? 0 : i + 1; }

    // Compares the key part of a slot whose last word reads `seen`.
    static bool SameKey(const std::uint64_t* slot, std::uint64_t seen,
                        const std::uint64_t* wanted) {
        if constexpr (kWords == 1) {
            return Format::Holds(seen, slot, (wanted[0] - 1) / kTags);
        } else {
            constexpr std::uint64_t kKeyMask = (1ULL << 60) - 1;
            if ((seen & kKeyMask) != (wanted[kWords - 1] & kKeyMask)) return false;
            for (int w = 0; w + 1 < kWords; ++w) {
                const std::uint64_t word =
                    std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(slot[w]))
                        .load(std::memory_order_relaxed);
                if (word != wanted[w]) return false;
            }
            return true;
        }
    }

    std::uint64_t* slots_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t reserved_ = 0;  // slots of address space, when the table can grow in place
    [[no_unique_address]] KeyHash hash_;
};

// The table a search keeps positions of the format in.
template <class Format>
struct TableFor {
    using Type = PositionTable<Format>;
};

}  // namespace kelvarin::solver
