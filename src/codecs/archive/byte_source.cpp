/*
 * Gives the archive reader bounded access to bytes in memory or in a file. Both sources pass each
 * request through checkRange before touching any data, so a bad offset ends as a ZipError.
 */
#include "codecs/archive/byte_source.h"

#include <cstdio>

#include "codecs/archive/zip_error.h"

namespace codecs::archive {

void ByteSource::checkRange(std::uint64_t offset, std::uint64_t count) const {
    // Subtracting avoids the overflow that offset + count could have. With size 10, offset 8 and
    // count 3 fails because 3 > 2; offset 10 with count 0 passes.
    if (offset > size() || count > size() - offset) throw ZipError{kErrTruncated};
}

std::string MemorySource::read(std::uint64_t offset, std::uint64_t count) {
    checkRange(offset, count);
    return std::string(m_bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

std::string_view MemorySource::view(std::uint64_t offset, std::uint64_t count, std::string&) {
    checkRange(offset, count);
    return m_bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

FileSource::FileSource(std::string_view systemPath) : m_file(systemPath, platform::File::Mode::Read) {
    const std::int64_t size = m_file.isOpen() ? m_file.size() : -1;
    if (size < 0) throw ZipError{kErrOpen};
    m_size = static_cast<std::uint64_t>(size);
}

std::string FileSource::read(std::uint64_t offset, std::uint64_t count) {
    checkRange(offset, count);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    // A short read counts as a failure, so callers get the full count or an exception.
    if (m_file.seek(static_cast<std::int64_t>(offset), SEEK_SET) < 0 ||
        m_file.read(bytes.data(), bytes.size()) != bytes.size()) {
        throw ZipError{kErrOpen};
    }
    return bytes;
}

}  // namespace codecs::archive
