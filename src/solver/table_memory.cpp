#include "solver/table_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kelvarin::solver {
namespace {

#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMappedFrom = 2 * kHugePage;

std::size_t Mapped(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
#endif

}  // namespace

void* AllocateZeroed(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kMappedFrom) {
        void* block = mmap(nullptr, Mapped(bytes), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (block == MAP_FAILED) return nullptr;
        madvise(block, Mapped(bytes), MADV_HUGEPAGE);
        return block;
    }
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

}  // namespace kelvarin::solver
