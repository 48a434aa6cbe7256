#pragma once
// Where the ZIP codec reads an archive from: bytes in memory, or a file
// read piece by piece, so that listing a large archive reads only its end
// record and its central directory. Used inside the codec: reads throw
// ZipError.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace codecs::archive {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Exactly `count` bytes from `offset`: kErrTruncated when they lie
    // beyond the end, kErrOpen when the file cannot be read.
    virtual std::string read(std::uint64_t offset, std::uint64_t count) = 0;
    // The same bytes, read into `holder` where they are not in memory
    // already; the view lasts as long as the source and the holder.
    virtual std::string_view view(std::uint64_t offset, std::uint64_t count, std::string& holder) {
        holder = read(offset, count);
        return holder;
    }

protected:
    // Throws kErrTruncated unless [offset, offset + count) lies within size().
    void checkRange(std::uint64_t offset, std::uint64_t count) const;
};

// An archive held in memory; the bytes must outlive the source.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t size() const override { return m_bytes.size(); }
    std::string read(std::uint64_t offset, std::uint64_t count) override;
    std::string_view view(std::uint64_t offset, std::uint64_t count, std::string& holder) override;

private:
    std::string_view m_bytes;
};

// An archive file (system path); the constructor throws kErrOpen when it
// cannot be opened.
class FileSource final : public ByteSource {
public:
    explicit FileSource(std::string_view systemPath);
    std::uint64_t size() const override { return m_size; }
    std::string read(std::uint64_t offset, std::uint64_t count) override;

private:
    platform::File m_file;
    std::uint64_t m_size = 0;
};

}  // namespace codecs::archive
