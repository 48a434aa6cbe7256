/*
 * Rounds a block inward to 2 MB boundaries and passes what remains to madvise, whose result is not
 * read.
 */
#include "platform/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

}  // namespace

void adviseHugePages(void* block, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    // Rounds up: 5 MB starting at address 3 MB yield the range from 4 to 8 MB.
    const std::uintptr_t first = (begin + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t last = (begin + bytes) / kHugePage * kHugePage;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace platform
