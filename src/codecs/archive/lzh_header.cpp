#include "codecs/archive/lzh_header.h"

#include "codecs/archive/archive_path.h"
#include "codecs/archive/lzh_error.h"
#include "codecs/archive/zip_time.h"

#include <algorithm>

namespace codecs::archive {
namespace {

constexpr std::size_t kLevelOffset = 20;
constexpr std::uint64_t kMinExtendedSize = 3;  // the type byte and the next size
constexpr unsigned char kFolderSeparator = 0xFF;

// The header's bytes as far as they have been read from the archive.
class HeaderBytes {
public:
    HeaderBytes(ByteSource& source, std::uint64_t offset, std::string& raw)
        : m_source(source), m_offset(offset), m_raw(raw) {}

    // Reads on until `count` bytes are held, or the archive ends.
    void Hold(std::uint64_t count) {
        const std::uint64_t end = m_source.size() - std::min(m_source.size(), m_offset);
        const std::uint64_t want = std::min(count, end);
        if (want > m_raw.size()) m_raw += m_source.read(m_offset + m_raw.size(), want - m_raw.size());
    }
    // LzhHeaderField: `width` bytes from `pos`, little-endian.
    std::uint32_t Field(std::uint64_t pos, int width) const {
        if (pos > m_raw.size() || static_cast<std::uint64_t>(width) > m_raw.size() - pos) throw ZipError{kErrLzhField};
        std::uint32_t value = 0;
        for (int i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(m_raw[pos + i]);
        return value;
    }
    // ReadLzhString: the bytes as they are, NULs included.
    std::string Text(std::uint64_t pos, std::uint64_t length) const {
        if (pos > m_raw.size() || length > m_raw.size() - pos) throw ZipError{kErrLzhText};
        return m_raw.substr(pos, length);
    }
    std::uint64_t Held() const { return m_raw.size(); }

private:
    ByteSource& m_source;
    std::uint64_t m_offset;
    std::string& m_raw;
};

// ReadLzhExtendedHeaders: the chain whose first size field is at `pos`;
// `limit` bounds the bytes it may take (level 2: the total header size).
// The sum of the sizes read.
std::uint64_t readExtendedHeaders(LzhHeader& h, HeaderBytes& bytes, std::uint64_t pos, std::uint64_t limit) {
    std::uint64_t total = 0;
    for (std::uint64_t s = bytes.Field(pos, 2); s != 0; s = bytes.Field(pos, 2)) {
        if (s < kMinExtendedSize || pos + 2 + s > limit) throw ZipError{kErrLzhField};
        bytes.Hold(pos + 2 + s);
        if (bytes.Held() < pos + 2 + s) throw ZipError{kErrLzhField};
        const std::uint32_t type = bytes.Field(pos + 2, 1);
        std::string data = bytes.Text(pos + 3, s - kMinExtendedSize);
        if (type == 1) {
            h.name = std::move(data);
        } else if (type == 2) {
            std::replace(data.begin(), data.end(), static_cast<char>(kFolderSeparator), '/');
            h.folder = std::move(data);
        } else if (type != 0) {
            h.otherExtended.push_back(bytes.Text(pos + 2, s - 2));
        }
        total += s;
        pos += s;
    }
    return total;
}

// Levels 0 and 1; the offset of the data from the header's start.
std::uint64_t readLevel01(LzhHeader& h, HeaderBytes& bytes) {
    const std::uint32_t headerSize = bytes.Field(0, 1) + 2;
    bytes.Hold(headerSize);
    if (bytes.Held() < headerSize) throw ZipError{kErrLzhField};
    const std::uint32_t nameLength = bytes.Field(21, 1);
    h.name = bytes.Text(22, nameLength);
    h.crc = static_cast<std::uint16_t>(bytes.Field(22 + nameLength, 2));
    h.time = dosTimeToSeconds(bytes.Field(15, 4));
    if (h.level == 0) {
        h.dataSize = h.packedSize;
        return headerSize;
    }
    h.os = static_cast<int>(bytes.Field(24 + nameLength, 1));
    const std::uint64_t extended = readExtendedHeaders(h, bytes, headerSize - 2, UINT64_MAX);
    if (extended > h.packedSize) throw ZipError{kErrLzhField};
    h.dataSize = h.packedSize - extended;
    return headerSize + extended;
}

// Level 2; the offset of the data from the header's start.
std::uint64_t readLevel2(LzhHeader& h, HeaderBytes& bytes) {
    const std::uint32_t total = bytes.Field(0, 2);
    bytes.Hold(total);
    if (bytes.Held() < total) throw ZipError{kErrLzhField};
    h.time = bytes.Field(15, 4);
    h.crc = static_cast<std::uint16_t>(bytes.Field(21, 2));
    h.os = static_cast<int>(bytes.Field(23, 1));
    readExtendedHeaders(h, bytes, 24, total);
    h.dataSize = h.packedSize;
    return total;
}

// A folder part of the name joins the folder; both end up "/" separated,
// the folder ending in "/".
void splitName(LzhHeader& h) {
    const std::string nameFolder = zipNameFolder(h.name);
    if (!nameFolder.empty() || (!h.name.empty() && h.name[0] == '/')) {
        h.folder = folderPathOf(h.folder).path + nameFolder + "/";
        h.name.erase(0, nameFolder.size() + 1);
    }
    h.folder = folderPathOf(h.folder).path;
}

}  // namespace

LzhHeader ReadLzhHeader(ByteSource& source, std::uint64_t offset) {
    LzhHeader h;
    HeaderBytes bytes(source, offset, h.raw);
    bytes.Hold(1);
    if (bytes.Held() == 0 || h.raw[0] == 0) return h;
    bytes.Hold(kLevelOffset + 1);
    const std::uint32_t level = bytes.Field(kLevelOffset, 1);
    if (level > 2) throw ZipError{kErrLzhLevel};
    h.level = static_cast<int>(level);
    h.method = bytes.Text(2, 5);
    h.packedSize = bytes.Field(7, 4);
    h.size = bytes.Field(11, 4);
    const std::uint64_t dataStart = level == 2 ? readLevel2(h, bytes) : readLevel01(h, bytes);
    splitName(h);
    h.dataOffset = offset + dataStart;
    return h;
}

}  // namespace codecs::archive
