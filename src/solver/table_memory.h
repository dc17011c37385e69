#pragma once

#include <cstddef>

namespace kelvarin::solver {

// Zeroed memory for a position table; nullptr when there is none. Large
// blocks ask the system for huge pages where it has them: the table is read
// at random, and small pages would cost a TLB miss on nearly every probe.
void* AllocateZeroed(std::size_t bytes);
void FreeZeroed(void* block, std::size_t bytes);

}  // namespace kelvarin::solver
