#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "rating/zeroed_words.h"

namespace kelvarin::rating {

// Packed configuration keys numbered in the order they were first stored,
// with an index to find them by key. The keys stand in fixed blocks that
// never move, so that nothing is copied as the table fills but the index
// when it grows. The index is open addressing over the numbers, each with
// some bits of its key's hash, so that a probe reads a key only when those
// match.
class ConfigurationTable {
  public:
    static constexpr std::uint32_t None = UINT32_MAX;

    explicit ConfigurationTable(int words);

    int Words() const { return words_; }
    std::uint32_t Count() const { return count_; }
    const std::uint64_t* Key(std::uint32_t id) const {
        return blocks_[id >> kBlockBits].Data() +
               static_cast<std::size_t>(id & (kBlock - 1)) * static_cast<std::size_t>(words_);
    }
    std::uint64_t Hash(const std::uint64_t* key) const;
    // Brings the key's first slot into the cache, so that keys looked up
    // together wait for memory together.
    void Prefetch(std::uint64_t hash) const { __builtin_prefetch(slots_.Data() + Home(hash)); }
    // The key's number, the next one when it is new; `hash` is its Hash.
    // None when the system has no memory for it.
    std::uint32_t Insert(const std::uint64_t* key, std::uint64_t hash);
    std::uint32_t Find(const std::uint64_t* key, std::uint64_t hash) const;
    std::uint32_t Find(const std::uint64_t* key) const { return Find(key, Hash(key)); }

    std::uint64_t Bytes() const;
    // The most held at once should the next key stored make the index grow.
    std::uint64_t BytesOnGrowth() const;

  private:
    // Keys of one word fill a huge page or two per block.
    static constexpr int kBlockBits = 19;
    static constexpr std::uint32_t kBlock = 1U << kBlockBits;

    std::size_t Home(std::uint64_t hash) const;
    std::size_t Next(std::size_t slot) const { return slot + 1 == slots_.Size() ? 0 : slot + 1; }
    // A slot holds the number + 1 and the hash's low half; 0 is empty.
    static std::uint64_t SlotOf(std::uint32_t id, std::uint64_t hash) {
        return (hash << 32) | (static_cast<std::uint64_t>(id) + 1);
    }
    static std::uint32_t IdOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot) - 1; }
    bool Holds(std::uint64_t slot, std::uint64_t hash, const std::uint64_t* key) const;
    bool Full() const;
    bool Grow();
    std::uint64_t* KeyAt(std::uint32_t id) {
        return const_cast<std::uint64_t*>(std::as_const(*this).Key(id));
    }

    int words_;
    std::uint32_t count_ = 0;
    std::vector<ZeroedWords> blocks_;
    ZeroedWords slots_;
};

}  // namespace kelvarin::rating
