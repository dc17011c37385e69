#pragma once

#include <cstddef>

namespace kelvarin::solver {

// Zeroed memory for a position table; nullptr when there is none. Large
// blocks ask the system for huge pages where it has them: the table is read
// at random, and small pages would cost a TLB miss on nearly every probe.
void* AllocateZeroed(std::size_t bytes);
void FreeZeroed(void* block, std::size_t bytes);

// Address space for a table of up to `bytes` that grows where it stands:
// only the pages written are ever taken from the system, so a table that
// grows in it needs no second block for the move. nullptr where the system
// cannot promise that; freed with FreeZeroed.
void* ReserveZeroed(std::size_t bytes);

// A table's zeroed block of `bytes`, or, where `reserveBytes` is larger
// and the system allows it, address space of that many to grow in (then
// `reserved` is set); nullptr when there is no memory. Freed with FreeZeroed.
void* AllocateTable(std::size_t bytes, std::size_t reserveBytes, bool& reserved);

// AllocateTable for `capacity` slots, up to `reserve` in place, of
// bytesFor(n) bytes for n slots: `reserved` is set to the slots it may
// grow to where it stands (0 for none), `held` to the slots held (0 when
// there is no memory).
template <class Unit, class BytesFor>
Unit* AllocateSlots(std::size_t capacity, std::size_t reserve, const BytesFor& bytesFor,
                    std::size_t& reserved, std::size_t& held) {
    bool grows = false;
    auto* const block =
        static_cast<Unit*>(AllocateTable(bytesFor(capacity), bytesFor(reserve), grows));
    reserved = grows ? reserve : 0;
    held = block != nullptr ? capacity : 0;
    return block;
}

// The size from `least` to `most` bytes, `most` preferred, that ends where
// the system's pages for a table end: past the first few megabytes those
// are huge pages, held whole once touched, so that a table ending inside
// one would hold the rest for nothing. The largest such size up to `most`,
// or `most` rounded up to its last page when none is as large as `least`.
// `reserved` tells whether the table lies in a reservation.
std::size_t FittedTableBytes(std::size_t least, std::size_t most, bool reserved);

// The most a reservation should span: the machine's memory, or 0 where the
// system does not say.
std::size_t ReservableBytes();

}  // namespace kelvarin::solver
