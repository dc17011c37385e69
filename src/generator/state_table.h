/*
 * Gives byte strings of one fixed length dense numbers: Insert answers a position's number and Key
 * leads from the number back to its bytes. Bytes and hashes lie in order of number, while slots_
 * holds numbers alone, so Grow can place them anew from the stored hashes. Nothing is ever
 * removed, so a number stays valid as the table grows.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace kelvarin::generator {

// Positions as fixed-length byte strings, numbered in the order they were
// first seen; an open-addressing table finds a position's number.
class StateTable {
  public:
    static constexpr std::uint32_t None = UINT32_MAX;

    explicit StateTable(std::size_t keyBytes) : keyBytes_(keyBytes), slots_(1024, None) {}

    // The number of the position, adding it when it is new.
    std::uint32_t Insert(const std::uint8_t* key) {
        // At most half the slots are filled, so the probe below always meets an empty one and
        // ends. With 512 positions in 1024 slots, the next call doubles the table, even for a
        // repeat.
        if (2 * (Size() + 1) > slots_.size()) Grow();
        const std::uint64_t hash = Hash(key);
        for (std::size_t slot = Slot(hash);; slot = (slot + 1) & (slots_.size() - 1)) {
            const std::uint32_t id = slots_[slot];
            if (id == None) {
                slots_[slot] = Size();
                keys_.insert(keys_.end(), key, key + keyBytes_);
                hashes_.push_back(hash);
                return slots_[slot];
            }
            if (hashes_[id] == hash && std::memcmp(Key(id), key, keyBytes_) == 0) return id;
        }
    }

    // The pointer holds only until Insert adds a position, which may move keys_.
    const std::uint8_t* Key(std::uint32_t id) const { return keys_.data() + id * keyBytes_; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(hashes_.size()); }

  private:
    // Eight bytes at a time, mixed by multiplication.
    std::uint64_t Hash(const std::uint8_t* key) const {
        std::uint64_t hash = 0x9E3779B97F4A7C15ULL;
        std::size_t i = 0;
        for (; i + 8 <= keyBytes_; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, key + i, 8);
            hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
            hash ^= hash >> 32;
        }
        for (; i < keyBytes_; ++i) hash = (hash ^ key[i]) * 0x100000001B3ULL;
        return hash ^ (hash >> 29);
    }

    // The slot count is 1024 doubled some number of times, so the mask acts as a remainder.
    std::size_t Slot(std::uint64_t hash) const { return hash & (slots_.size() - 1); }

    void Grow() {
        slots_.assign(slots_.size() * 2, None);
        for (std::uint32_t id = 0; id < Size(); ++id) {
            std::size_t slot = Slot(hashes_[id]);
            while (slots_[slot] != None) slot = (slot + 1) & (slots_.size() - 1);
            slots_[slot] = id;
        }
    }

    std::size_t keyBytes_;
    std::vector<std::uint8_t> keys_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace kelvarin::generator
