#include "platform/read_buffer.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr std::size_t kPage = 4096;

}  // namespace

bool ReadBuffer::reserve(std::size_t size) noexcept {
    if (size <= m_size) return true;
    m_bytes.reset();
    m_size = 0;
    // A block of exactly the size, so the sanitizers see a write past it.
    void* bytes = nullptr;
    if (posix_memalign(&bytes, kPage, size) != 0) return false;
    m_bytes.reset(static_cast<char*>(bytes));
    m_size = size;
    return true;
}

}  // namespace platform
