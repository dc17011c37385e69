/*
 * Stores keys of a fixed number of words and gives each distinct one a number, counting from 0. A
 * caller hashes a key, may prefetch its slot, and passes the hash on to Find or Insert, which walk
 * the slots from Home until they meet the key or an empty slot. That walk relies on Insert growing
 * the index before it fills up, and on no key ever being removed.
 */
#include "rating/configuration_table.h"

#include <algorithm>

#include "solver/key_format.h"

namespace kelvarin::rating {
namespace {

constexpr std::size_t kInitialSlots = 1024;
// Grown by half when three quarters full: between a half and three
// quarters full, a probe stays within a cache line or two.
constexpr std::size_t kMaxLoadQuarters = 3;

}  // namespace

ConfigurationTable::ConfigurationTable(int words) : words_(words), slots_(kInitialSlots) {}

std::uint64_t ConfigurationTable::Hash(const std::uint64_t* key) const {
    std::uint64_t hash = solver::OneWord::Mix(key[0]);
    for (int w = 1; w < words_; ++w) hash = solver::OneWord::Mix(hash ^ key[w]);
    return hash;
}

// Scales the hash, taken as a fraction of 2^64, to the number of slots, so the size need not be a
// power of two: with 1024 slots a hash of 2^63 lands in slot 512.
std::size_t ConfigurationTable::Home(std::uint64_t hash) const {
    return static_cast<std::size_t>((static_cast<solver::Uint128>(hash) * slots_.Size()) >> 64);
}

bool ConfigurationTable::Holds(std::uint64_t slot, std::uint64_t hash,
                               const std::uint64_t* key) const {
    if (slot >> 32 != (hash & UINT32_MAX)) return false;
    const std::uint64_t* stored = Key(IdOf(slot));
    for (int w = 0; w < words_; ++w) {
        if (stored[w] != key[w]) return false;
    }
    return true;
}

bool ConfigurationTable::Full() const {
    // Counts the key about to be stored: with 1024 slots the 768th still fits, as 4 * 768 equals 3
    // * 1024, and the 769th needs growth.
    return 4 * (static_cast<std::size_t>(count_) + 1) > kMaxLoadQuarters * slots_.Size();
}

bool ConfigurationTable::Grow() {
    ZeroedWords grown(slots_.Size() + slots_.Size() / 2);
    if (grown.Empty()) return false;
    slots_ = std::move(grown);
    // In runs whose slots are fetched together.
    constexpr std::uint32_t kRun = 16;
    std::uint64_t hashes[kRun];
    for (std::uint32_t first = 0; first < count_; first += kRun) {
        const std::uint32_t run = std::min(kRun, count_ - first);
        for (std::uint32_t i = 0; i < run; ++i) {
            // Hashed again from the stored key, because a slot keeps only the low half of the hash
            // and Home depends on the high bits.
            hashes[i] = Hash(Key(first + i));
            Prefetch(hashes[i]);
        }
        for (std::uint32_t i = 0; i < run; ++i) {
            // The stored keys all differ, so the first empty slot is taken without comparing.
            std::size_t slot = Home(hashes[i]);
            while (slots_[slot] != 0) slot = Next(slot);
            slots_[slot] = SlotOf(first + i, hashes[i]);
        }
    }
    return true;
}

std::uint32_t ConfigurationTable::Find(const std::uint64_t* key, std::uint64_t hash) const {
    if (slots_.Empty()) return None;
    for (std::size_t slot = Home(hash);; slot = Next(slot)) {
        if (slots_[slot] == 0) return None;
        if (Holds(slots_[slot], hash, key)) return IdOf(slots_[slot]);
    }
}

std::uint32_t ConfigurationTable::Insert(const std::uint64_t* key, std::uint64_t hash) {
    // Growth comes before the search, since it would move the slot found below.
    if (slots_.Empty() || (Full() && !Grow())) return None;
    std::size_t slot = Home(hash);
    for (; slots_[slot] != 0; slot = Next(slot)) {
        if (Holds(slots_[slot], hash, key)) return IdOf(slots_[slot]);
    }
    if ((count_ & (kBlock - 1)) == 0) {
        blocks_.emplace_back(static_cast<std::size_t>(kBlock) * static_cast<std::size_t>(words_));
        if (blocks_.back().Empty()) {
            blocks_.pop_back();
            return None;
        }
    }
    std::copy(key, key + words_, KeyAt(count_));
    slots_[slot] = SlotOf(count_, hash);
    return count_++;
}

std::uint64_t ConfigurationTable::Bytes() const {
    return blocks_.size() * kBlock * static_cast<std::uint64_t>(words_) * sizeof(std::uint64_t) +
           blocks_.capacity() * sizeof(blocks_[0]) + slots_.Size() * sizeof(std::uint64_t);
}

std::uint64_t ConfigurationTable::BytesOnGrowth() const {
    // The index's old and new blocks are held at once while it grows.
    const std::uint64_t index = slots_.Size() * sizeof(std::uint64_t);
    const std::uint64_t block = kBlock * static_cast<std::uint64_t>(words_) * sizeof(std::uint64_t);
    // Bytes already counts the old index, so only the new one is added: 12288 bytes when 1024
    // slots grow to 1536. A key block is added whether or not the next key starts one.
    return Bytes() + (Full() ? index + index / 2 : 0) + block;
}

}  // namespace kelvarin::rating
