#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "solver/table_memory.h"

namespace kelvarin::rating {

// A block of zeroed 64-bit words from the solver's table memory: a large
// block is read at random and gets huge pages where the system has them.
// Empty when the system had no memory for it.
class ZeroedWords {
  public:
    ZeroedWords() = default;
    explicit ZeroedWords(std::size_t size)
        : words_(static_cast<std::uint64_t*>(solver::AllocateZeroed(size * sizeof(std::uint64_t)))),
          size_(words_ != nullptr ? size : 0) {}
    ZeroedWords(ZeroedWords&& other) noexcept
        : words_(std::exchange(other.words_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    ZeroedWords& operator=(ZeroedWords&& other) noexcept {
        std::swap(words_, other.words_);
        std::swap(size_, other.size_);
        return *this;
    }
    ZeroedWords(const ZeroedWords&) = delete;
    ZeroedWords& operator=(const ZeroedWords&) = delete;
    ~ZeroedWords() { solver::FreeZeroed(words_, size_ * sizeof(std::uint64_t)); }

    bool Empty() const { return words_ == nullptr; }
    std::size_t Size() const { return size_; }
    std::uint64_t* Data() const { return words_; }
    std::uint64_t& operator[](std::size_t i) const { return words_[i]; }

  private:
    std::uint64_t* words_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace kelvarin::rating
