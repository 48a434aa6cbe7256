#include "platform/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The whole 2 MB pages inside [data, data + size): the only part the
// advice can cover.
void adviseHugePages(char* data, std::size_t size) {
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) / kHugePage * kHugePage;
    // Only a hint: where the system refuses, 4 KB pages serve.
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

void growLargeBuffer(std::vector<char>& buffer, std::size_t size) {
    if (size <= buffer.size()) return;
    if (size > buffer.capacity() && size >= 2 * kHugePage) {
        buffer.reserve(size);
        adviseHugePages(buffer.data(), buffer.capacity());
    }
    buffer.resize(size, 0);
}

}  // namespace platform
