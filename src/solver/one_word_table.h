#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/key_format.h"
#include "solver/narrow_table.h"
#include "solver/position_table.h"

namespace kelvarin::solver {

// The table of one-word keys: whole words while it is small, six bytes a
// slot once its homes tell enough of a key for the rest to fit them. The
// change is made by the growth that first reaches such a size, where the
// table stands if its block was reserved for it, else into a new block; a
// small search never makes it. The large blind searches hold three
// quarters of the bytes a position otherwise. The informed searches keep
// a table of whole words.
class OneWordTable {
  public:
    using Key = OneWord::Key;
    using Wide = PositionTable<OneWord, KeyScramble>;
    struct Aside {
        std::vector<Wide::Entry> wide;
        NarrowTable::Aside narrow;
    };

    OneWordTable() = default;
    OneWordTable(const OneWordTable&) = delete;
    OneWordTable& operator=(const OneWordTable&) = delete;

    // Before anything is stored.
    void Use(Uint128 keys) {
        narrow_.Use(keys);
        // The whole words are homed by the six-byte slots' hash, so that
        // they change where they stand.
        KeyScramble hash;
        hash.Use(keys);
        wide_.UseHash(hash);
    }
    static constexpr std::size_t FewestSlots() { return 1; }

    // `reserve` counts whole words, as for the table of wide slots.
    bool Allocate(std::size_t capacity, std::size_t reserve = 0) {
        narrowed_ = Narrows(capacity);
        if (narrowed_) return narrow_.Allocate(capacity, Wide::BytesFor(reserve) / kNarrowBytes);
        return wide_.Allocate(capacity, reserve);
    }

    void Swap(OneWordTable& other) {
        wide_.Swap(other.wide_);
        narrow_.Swap(other.narrow_);
        std::swap(narrowed_, other.narrowed_);
        std::swap(narrowedHere_, other.narrowedHere_);
    }

    bool Narrow() const { return narrowed_; }
    std::size_t Capacity() const { return narrowed_ ? narrow_.Capacity() : wide_.Capacity(); }
    // The change of slots is made where the table stands when its words
    // were reserved for the six-byte slots' bytes, and these are as many as
    // the words' at least, or short of them by less than a word, as a table
    // fitted to its pages may be.
    bool CanGrowInPlace(std::size_t capacity) const {
        if (narrowed_) return narrow_.CanGrowInPlace(capacity);
        if (!Narrows(capacity)) return wide_.CanGrowInPlace(capacity);
        return wide_.Reserved() && NarrowTable::BytesFor(capacity) <= wide_.ReservedBytes() &&
               NarrowTable::BytesFor(capacity) + sizeof(std::uint64_t) > wide_.Bytes();
    }
    // The bytes of a table of this capacity, grown from this one.
    std::size_t BytesFor(std::size_t capacity) const {
        return narrowed_ || Narrows(capacity) ? NarrowTable::BytesFor(capacity)
                                              : Wide::BytesFor(capacity);
    }
    std::size_t Bytes() const { return narrowed_ ? narrow_.Bytes() : wide_.Bytes(); }

    [[gnu::always_inline]] std::size_t Home(Key key) const {
        return narrowed_ ? narrow_.Home(key) : wide_.Home(key);
    }
    // Inlined, so that the prefetches stay: a call made of prefetches alone
    // is taken for one without effects, and dropped.
    [[gnu::always_inline]] void Prefetch(std::size_t home) const {
        const std::array<const void*, 2> lines =
            narrowed_ ? narrow_.Lines(home) : wide_.Lines(home);
        __builtin_prefetch(lines[0], 1);
        __builtin_prefetch(lines[1], 1);
    }

    // The change of slots in place is made whole here; the ranges of the
    // growth then have nothing left to move.
    std::size_t Widen(std::size_t capacity) {
        if (narrowed_) return narrow_.Widen(capacity);
        if (!Narrows(capacity)) return wide_.Widen(capacity);
        const std::size_t old = wide_.Capacity();
        std::size_t blockBytes = 0;
        std::uint64_t* const words = wide_.Release(blockBytes);
        narrow_.NarrowFrom<OneWord>(words, old, blockBytes, capacity);
        narrowed_ = true;
        narrowedHere_ = true;
        return old;
    }
    std::size_t Scaled(std::size_t at, std::size_t oldCapacity) const {
        return ScaledSlot(at, oldCapacity, Capacity());
    }
    void MoveDown(std::size_t begin, std::size_t end, std::size_t oldCapacity, Aside& aside) {
        if (narrowedHere_) return;
        if (narrowed_) {
            narrow_.MoveDown(begin, end, oldCapacity, aside.narrow);
        } else {
            wide_.MoveDown(begin, end, oldCapacity, aside.wide);
        }
    }
    void Settle(Aside& aside) {
        narrowedHere_ = false;
        if (narrowed_) {
            narrow_.Settle(aside.narrow);
        } else {
            wide_.Settle(aside.wide);
        }
    }

    bool Insert(Key key, int tag, std::size_t home) {
        return narrowed_ ? narrow_.Insert(key, tag, home) : wide_.Insert(key, tag, home);
    }
    bool InsertShared(Key key, int tag, std::size_t home) {
        return narrowed_ ? narrow_.InsertShared(key, tag, home)
                         : wide_.InsertShared(key, tag, home);
    }
    int Find(Key key) const { return narrowed_ ? narrow_.Find(key) : wide_.Find(key); }
    bool ContainsShared(Key key, std::size_t home) const {
        return narrowed_ ? narrow_.ContainsShared(key, home) : wide_.ContainsShared(key, home);
    }

    // Stores every entry of slots [begin, end) into the other table, which
    // may be narrow where this one is not.
    void CopyInto(OneWordTable& other, std::size_t begin, std::size_t end, bool shared) const {
        if (narrowed_) {
            narrow_.CopyInto(other.narrow_, begin, end, shared);
        } else if (!other.narrowed_) {
            wide_.CopyInto(other.wide_, begin, end, shared);
        } else {
            other.TakeNarrowing(wide_, begin, end, shared);
        }
    }

  private:
    static constexpr std::size_t kNarrowBytes = NarrowTable::kSlotBytes;
    static constexpr int kBatch = 16;  // entries whose slots are asked for ahead

    // Stores the entries of the wide table's slots [begin, end). Their
    // homes here are in no order, so they go a batch at a time, each
    // batch's lines asked for while the one before is stored.
    void TakeNarrowing(const Wide& wide, std::size_t begin, std::size_t end, bool shared) {
        struct Taken {
            Key key;
            int tag;
            std::size_t home;
        };
        std::array<std::array<Taken, kBatch>, 2> batches;
        std::array<int, 2> filled{};
        int now = 0;
        auto store = [&](int batch) {
            for (int i = 0; i < filled[batch]; ++i) {
                const Taken& taken = batches[batch][i];
                if (shared) {
                    narrow_.InsertShared(taken.key, taken.tag, taken.home);
                } else {
                    narrow_.Insert(taken.key, taken.tag, taken.home);
                }
            }
            filled[batch] = 0;
        };
        wide.ForEach(begin, end, [&](Key key, int tag) {
            const std::size_t home = narrow_.Home(key);
            Prefetch(home);
            batches[now][filled[now]++] = {key, tag, home};
            if (filled[now] == kBatch) {
                now ^= 1;
                store(now);
            }
        });
        store(now ^ 1);
        store(now);
    }

    bool Narrows(std::size_t capacity) const { return narrow_.Fits(capacity); }

    Wide wide_;
    NarrowTable narrow_;
    bool narrowed_ = false;
    bool narrowedHere_ = false;  // in the growth in place under way
};

template <>
struct TableFor<OneWord> {
    using Type = OneWordTable;
};

}  // namespace kelvarin::solver
