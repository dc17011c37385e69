#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/key_format.h"

namespace kelvarin::solver {

// Positions by key, each with the layer (its distance from the start) it
// was first stored in and a value of 16 bits: open addressing, linear
// probing, grown to twice its size when half full. Stored on one thread;
// read, and values written, on any while nothing is stored.
template <class Key>
class LayerTable {
  public:
    static constexpr std::uint16_t kNoLayer = 0xffff;
    struct Entry {
        Key key;
        std::uint16_t layer;
        std::uint16_t value;
    };

    LayerTable() { slots_.assign(kFirstSlots, Empty()); }

    std::size_t Size() const { return size_; }
    std::size_t Bytes() const { return slots_.capacity() * sizeof(Entry); }

    // Stores the key unless it is stored already; answers whether it was new.
    bool Insert(Key key, std::uint16_t layer, std::uint16_t value) {
        if (2 * (size_ + 1) > slots_.size()) Grow();
        Entry* entry = Slot(slots_, key);
        if (entry->layer != kNoLayer) return false;
        *entry = Entry{key, layer, value};
        ++size_;
        return true;
    }

    // The key's entry, or nullptr.
    Entry* Find(Key key) {
        Entry* entry = Slot(slots_, key);
        return entry->layer == kNoLayer ? nullptr : entry;
    }
    const Entry* Find(Key key) const { return const_cast<LayerTable*>(this)->Find(key); }

  private:
    static constexpr std::size_t kFirstSlots = 1024;

    static Entry Empty() { return Entry{Key{}, kNoLayer, 0}; }

    static std::size_t Hash(Key key) {
        if constexpr (sizeof(Key) == sizeof(std::uint64_t)) {
            return static_cast<std::size_t>(OneWord::Mix(key));
        } else {
            return static_cast<std::size_t>(TwoWords::Hash(key));
        }
    }

    // The key's slot, or the empty one where it would go; the size is a
    // power of two and never full.
    static Entry* Slot(std::vector<Entry>& slots, Key key) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            Entry& entry = slots[at];
            if (entry.layer == kNoLayer || entry.key == key) return &entry;
        }
    }

    void Grow() {
        std::vector<Entry> larger(2 * slots_.size(), Empty());
        for (const Entry& entry : slots_) {
            if (entry.layer != kNoLayer) *Slot(larger, entry.key) = entry;
        }
        slots_.swap(larger);
    }

    std::vector<Entry> slots_;
    std::size_t size_ = 0;
};

}  // namespace kelvarin::solver
