/*
 * Builds a file image in memory, with each multi-byte field split lowest byte first by one shared
 * helper, and hands the finished buffer over by moving it out.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace kelvarin::resources {

// Appends the little-endian fields that Windows file headers are made of.
class ByteWriter {
  public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value) { Little(value, 2); }
    void U32(std::uint32_t value) { Little(value, 4); }
    void I32(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }
    void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    // Shifts 8 bits further for each byte, so 0x1234 with a count of 2 is stored as 34 12.
    void Little(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace kelvarin::resources
