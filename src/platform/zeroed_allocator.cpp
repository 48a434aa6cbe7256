/*
 * Gets zero-filled blocks from an anonymous private mapping when large and from calloc when small.
 * Nothing in a block records which it was: both functions work it out again from the byte count
 * through mapped(), so a release must name the size of the request.
 */
#include "platform/zeroed_allocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace platform {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kMappedFrom = 4 * 4096;

bool mapped(std::size_t bytes) { return !kSanitized && bytes >= kMappedFrom; }

}  // namespace

void* allocateZeroed(std::size_t bytes) {
    if (mapped(bytes)) {
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        return block;
    }
    // Zero bytes are asked for as one, since calloc(0) may return null, which would read as
    // failure here.
    if (void* block = std::calloc(bytes == 0 ? 1 : bytes, 1)) return block;
    throw std::bad_alloc();
}

void freeZeroed(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (mapped(bytes)) {
        munmap(block, bytes);
    } else {
        std::free(block);
    }
}

}  // namespace platform
