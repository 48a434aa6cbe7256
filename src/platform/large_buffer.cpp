#include "platform/large_buffer.h"

#include "platform/huge_pages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// From this size a buffer is mapped: below it the mapping's rounding to
// 2 MB would waste more than the zero fill costs.
constexpr std::size_t kMappedFrom = 2 * kHugePage;

std::size_t roundToHugePages(std::size_t size) { return (size + kHugePage - 1) / kHugePage * kHugePage; }

// A fresh zero mapping of `size` bytes (whole 2 MB pages) starting on a
// 2 MB boundary, advised for 2 MB pages; null when the system refuses.
char* mapHugeAligned(std::size_t size) {
    void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    char* const begin = static_cast<char*>(raw);
    char* const aligned = reinterpret_cast<char*>(roundToHugePages(reinterpret_cast<std::uintptr_t>(begin)));
    if (aligned > begin) munmap(begin, static_cast<std::size_t>(aligned - begin));
    char* const end = begin + size + kHugePage;
    if (end > aligned + size) munmap(aligned + size, static_cast<std::size_t>(end - (aligned + size)));
    adviseHugePages(aligned, size);
    return aligned;
}

}  // namespace

LargeBuffer::~LargeBuffer() { release(); }

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept { *this = std::move(other); }

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
    if (this == &other) return *this;
    release();
    m_heap = std::move(other.m_heap);
    m_mapped = std::exchange(other.m_mapped, nullptr);
    m_mappedSize = std::exchange(other.m_mappedSize, 0);
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
    return *this;
}

void LargeBuffer::grow(std::size_t size) {
    if (size <= m_size) return;
    if (m_mapped || size >= kMappedFrom) {
        growMapped(size);
    } else {
        // A block of exactly the size, so the sanitizers see a write past it.
        std::vector<char> bigger(size);
        std::copy_n(m_heap.data(), m_size, bigger.data());
        m_heap = std::move(bigger);
        m_data = m_heap.data();
    }
    m_size = size;
}

void LargeBuffer::growMapped(std::size_t size) {
    if (size <= m_mappedSize) return;
    if (size > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
    const std::size_t mappedSize = roundToHugePages(size);
    // Extended in place the mapping keeps its start and its content; the
    // added pages are zero and take the advice too.
    if (m_mapped && mremap(m_mapped, m_mappedSize, mappedSize, 0) != MAP_FAILED) {
        madvise(m_mapped + m_mappedSize, mappedSize - m_mappedSize, MADV_HUGEPAGE);
        m_mappedSize = mappedSize;
        return;
    }
    char* const mapped = mapHugeAligned(mappedSize);
    if (!mapped) throw std::bad_alloc();
    if (m_size > 0) std::memcpy(mapped, m_data, m_size);
    if (m_mapped) munmap(m_mapped, m_mappedSize);
    std::vector<char>().swap(m_heap);
    m_mapped = mapped;
    m_mappedSize = mappedSize;
    m_data = mapped;
}

void LargeBuffer::release() noexcept {
    if (m_mapped) munmap(m_mapped, m_mappedSize);
    std::vector<char>().swap(m_heap);
    m_mapped = nullptr;
    m_mappedSize = 0;
    m_data = nullptr;
    m_size = 0;
}

}  // namespace platform
