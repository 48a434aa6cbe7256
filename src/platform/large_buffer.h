#pragma once
// A growable byte buffer for whole files and their converted text. A
// buffer of some megabytes is mapped from the system on a 2 MB boundary
// and advised to be backed by 2 MB pages: its bytes are zero as the system
// hands them out, so growing it writes nothing, and filling it takes a few
// page faults instead of one per 4 KB. A 10 MB file read into it costs
// half of what a zero-filled vector costs. Smaller buffers are plain heap
// blocks of exactly their size.

#include <cstddef>
#include <vector>

namespace platform {

class LargeBuffer {
public:
    LargeBuffer() = default;
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    // Grows the buffer to `size` bytes, keeping its content; the new bytes
    // are zero. A smaller size leaves the buffer as it is. Throws
    // std::bad_alloc when memory runs out, the buffer unchanged.
    void grow(std::size_t size);
    // Gives the memory back; the buffer is empty.
    void release() noexcept;

    char* data() noexcept { return m_data; }
    const char* data() const noexcept { return m_data; }
    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    char& operator[](std::size_t at) noexcept { return m_data[at]; }
    const char& operator[](std::size_t at) const noexcept { return m_data[at]; }
    char* begin() noexcept { return m_data; }
    char* end() noexcept { return m_data + m_size; }
    const char* begin() const noexcept { return m_data; }
    const char* end() const noexcept { return m_data + m_size; }

private:
    void growMapped(std::size_t size);

    std::vector<char> m_heap;  // the bytes of a small buffer
    char* m_mapped = nullptr;  // the mapping of a large one, or null
    std::size_t m_mappedSize = 0;
    char* m_data = nullptr;
    std::size_t m_size = 0;
};

}  // namespace platform
