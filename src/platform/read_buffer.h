#pragma once
// A byte buffer that files are read into one after another, reused from
// read to read. Its start lies on a page boundary: the kernel copies a file
// out of the page cache, whose pages begin on one, and on some processors
// (measured on AMD EPYC) that copy into a destination 16 bytes off a
// 64-byte line runs at half the speed or less, which is where a heap block
// starts. Growing it keeps nothing and writes nothing: the bytes are what
// the next read puts there.

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace platform {

class ReadBuffer {
public:
    // Makes room for at least `size` bytes; the content is not kept when
    // it grows. False when memory ran out: the buffer is then empty.
    bool reserve(std::size_t size) noexcept;

    char* data() noexcept { return m_bytes.get(); }
    const char* data() const noexcept { return m_bytes.get(); }
    std::size_t size() const noexcept { return m_size; }

private:
    struct Free {
        void operator()(char* bytes) const noexcept { std::free(bytes); }
    };
    std::unique_ptr<char, Free> m_bytes;
    std::size_t m_size = 0;
};

}  // namespace platform
