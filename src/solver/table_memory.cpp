/*
 * Hands out zeroed blocks for tables and takes them back. On Linux, blocks of 4 MiB or more are
 * mapped directly and smaller ones come from calloc; elsewhere calloc serves all sizes and nothing
 * can be reserved. A block does not record which way it came, so freeing repeats the size test and
 * needs the size that was allocated or, for a reservation, reserved.
 */
#include "solver/table_memory.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kelvarin::solver {
namespace {

#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMappedFrom = 2 * kHugePage;
// A table's first pages are small: a small search's table lies there, and
// would have a whole huge page zeroed for it, or one held half empty when
// it grows from there.
constexpr std::size_t kSmallPages = 2 * kHugePage;

// Rounds up to whole huge pages: 5 MiB becomes 6 MiB.
std::size_t Mapped(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

void* Map(std::size_t bytes) {
    void* block = mmap(nullptr, Mapped(bytes), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    if (Mapped(bytes) > kSmallPages) {
        // The result is ignored because this is only a hint: the block works with small pages too.
        madvise(static_cast<char*>(block) + kSmallPages, Mapped(bytes) - kSmallPages,
                MADV_HUGEPAGE);
    }
    return block;
}
#endif

}  // namespace

void* AllocateZeroed(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kMappedFrom) return Map(bytes);
#endif
    return std::calloc(bytes, 1);
}

void FreeZeroed(void* block, std::size_t bytes) {
    if (block == nullptr) return;
#if defined(__linux__)
    if (bytes >= kMappedFrom) {
        munmap(block, Mapped(bytes));
        return;
    }
#endif
    (void)bytes;
    std::free(block);
}

void* ReserveZeroed(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kMappedFrom) return Map(bytes);
#endif
    (void)bytes;
    return nullptr;
}

void* AllocateTable(std::size_t bytes, std::size_t reserveBytes, bool& reserved) {
    reserved = false;
    // A refused reservation is no failure: the table then gets an ordinary block and reserved
    // stays false.
    if (reserveBytes > bytes) {
        if (void* block = ReserveZeroed(reserveBytes)) {
            reserved = true;
            return block;
        }
    }
    return AllocateZeroed(bytes);
}

std::size_t FittedTableBytes(std::size_t least, std::size_t most, bool reserved) {
#if defined(__linux__)
    if ((reserved || most >= kMappedFrom) && most > kSmallPages) {
        // With most at 7 MiB this gives 6 MiB, which is returned when least is 5 MiB; when least
        // is 6.5 MiB, the 7 are rounded up to 8 instead.
        const std::size_t down = std::max(kSmallPages, most / kHugePage * kHugePage);
        return down >= least ? down : Mapped(most);
    }
#endif
    (void)least;
    (void)reserved;
    return most;
}

std::size_t ReservableBytes() {
#if defined(__linux__)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0)
        return static_cast<std::size_t>(pages) * static_cast<std::size_t>(size);
#endif
    return 0;
}

}  // namespace kelvarin::solver
