#include "codecs/archive/zip_directory.h"

#include <algorithm>
#include <optional>

#include "codecs/archive/byte_source.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "codecs/archive/crc32.h"
#include "codecs/archive/zip_entry_name.h"

namespace codecs::archive {
namespace {

constexpr std::size_t kMaxComment = 0xFFFF;
constexpr std::uint16_t kFlagEnciphered = 0x0001;
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kUnicodePathExtraId = 0x7075;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
// The high byte of "version made by": the system whose names the archive holds.
constexpr unsigned kHostUnix = 3;

struct DirectoryPlace {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t count = 0;
};

// The 64-bit end record named by a locator at `locatorOffset`, when there is one.
void readZip64End(ByteSource& archive, std::uint64_t locatorOffset, DirectoryPlace& place) {
    const std::string locatorBytes = archive.read(locatorOffset, kZip64LocatorSize);
    const RecordFields locator(locatorBytes);
    if (locator.u32(0) != kZip64LocatorSignature) return;
    const std::string endBytes = archive.read(locator.u64(8), kZip64EndSize);
    const RecordFields end(endBytes);
    if (end.u32(0) != kZip64EndSignature) throw ZipError{kErrSignature};
    place = {end.u64(48), end.u64(40), end.u64(32)};
}

DirectoryPlace findDirectory(ByteSource& archive) {
    const std::uint64_t size = archive.size();
    if (size < kEndSize) throw ZipError{kErrNoDirectory};
    const std::uint64_t tailSize = std::min<std::uint64_t>(size, kEndSize + kMaxComment);
    const std::uint64_t tailStart = size - tailSize;
    const std::string tail = archive.read(tailStart, tailSize);
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        const RecordFields end(std::string_view(tail).substr(at));
        if (end.u32(0) != kEndSignature || kEndSize + end.u16(20) > end.size()) continue;
        DirectoryPlace place{end.u32(16), end.u32(12), end.u16(10)};
        const std::uint64_t endOffset = tailStart + at;
        if (endOffset >= kZip64LocatorSize) readZip64End(archive, endOffset - kZip64LocatorSize, place);
        if (place.offset > endOffset || place.size > endOffset - place.offset) throw ZipError{kErrTruncated};
        return place;
    }
    throw ZipError{kErrNoDirectory};
}

// The data of the extra field `id` among `extra`'s fields, if it is there.
std::optional<std::string_view> extraField(std::string_view extra, std::uint16_t id) {
    for (std::size_t at = 0; extra.size() - at >= 4;) {
        const RecordFields field(extra.substr(at));
        const std::size_t length = field.u16(2);
        if (field.u16(0) == id) return field.range(4, length);
        at += 4 + length;
        if (at > extra.size()) break;
    }
    return std::nullopt;
}

// The 64-bit values of a ZIP64 extra field: only those whose 32-bit field
// holds the marker are there, in the order size, compressed size, offset.
void readZip64Values(std::string_view extra, ZipMember& m) {
    const std::optional<std::string_view> field = extraField(extra, kZip64ExtraId);
    if (!field) return;
    const RecordFields values(*field);
    std::size_t next = 0;
    for (std::uint64_t* value : {&m.size, &m.compressedSize, &m.localHeaderOffset}) {
        if (*value != kZip64Marker) continue;
        *value = values.u64(next);
        next += 8;
    }
}

// The host name of an entry. Info-ZIP's zip, where it knows the names'
// Unicode form but stores them unflagged in the local character set, adds
// that form in a Unicode path field (version 1, the CRC-32 of the stored
// name, the name); it counts while its CRC-32 matches the stored name, so
// a name changed by a tool that knows no such field keeps its own. An
// archive made on a Unix system without either (Info-ZIP's zip in a C or
// C.UTF-8 locale) stores the names as its files have them, in UTF-8 today:
// `unixNames` takes them so when they are.
std::string hostNameOf(std::string_view stored, std::string_view extra, bool flaggedUtf8, bool unixNames) {
    const std::optional<std::string_view> field = extraField(extra, kUnicodePathExtraId);
    if (field && field->size() > 5 && (*field)[0] == 1) {
        const RecordFields unicode(*field);
        const std::string_view name = field->substr(5);
        if (unicode.u32(1) == crc32(stored) && isUtf8(name)) return std::string(name);
    }
    return hostEntryName(stored, flaggedUtf8, unixNames);
}

// One central header at the start of `header`; `length` receives its size.
ZipMember readCentralHeader(const RecordFields& header, bool namesUtf8, std::size_t& length) {
    if (header.u32(0) != kCentralSignature) throw ZipError{kErrSignature};
    const std::uint16_t flags = header.u16(8);
    const std::size_t nameLength = header.u16(28);
    const std::size_t extraLength = header.u16(30);
    const std::size_t commentLength = header.u16(32);
    ZipMember m;
    m.enciphered = (flags & kFlagEnciphered) != 0;
    m.method = header.u16(10);
    m.dosTime = header.u32(12);
    m.crc = header.u32(16);
    m.compressedSize = header.u32(20);
    m.size = header.u32(24);
    m.localHeaderOffset = header.u32(42);
    const std::string_view name = header.range(kCentralSize, nameLength, kErrNameRange);
    const std::string_view extra = header.range(kCentralSize + nameLength, extraLength);
    header.range(kCentralSize + nameLength + extraLength, commentLength);
    readZip64Values(extra, m);
    const bool madeOnUnix = header.u16(4) >> 8 == kHostUnix;
    m.hostName = hostNameOf(name, extra, (flags & kFlagUtf8Name) != 0, namesUtf8 || madeOnUnix);
    m.name = shownEntryName(m.hostName);
    m.isFolder = !m.hostName.empty() && (m.hostName.back() == '/' || m.hostName.back() == '\\');
    length = kCentralSize + nameLength + extraLength + commentLength;
    return m;
}

}  // namespace

std::vector<ZipMember> readMembers(ByteSource& archive, bool namesUtf8) {
    const DirectoryPlace place = findDirectory(archive);
    const std::string directory = archive.read(place.offset, place.size);
    std::vector<ZipMember> members;
    // Each header takes 46 bytes at least: a count beyond that is a lie.
    members.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(place.count, directory.size() / kCentralSize)));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < place.count; ++i) {
        std::size_t length = 0;
        members.push_back(readCentralHeader(RecordFields(std::string_view(directory).substr(at)), namesUtf8, length));
        at += length;
    }
    return members;
}

namespace {

// The public entries: the directory through a source made of `input`, or
// the code that stopped it.
template <class Source>
ZipDirectory readThrough(std::string_view input, bool namesUtf8) {
    try {
        Source source(input);
        return {"", readMembers(source, namesUtf8)};
    } catch (const ZipError& e) {
        return {e.code, {}};
    }
}

}  // namespace

ZipDirectory readZipDirectory(std::string_view archive, bool namesUtf8) {
    return readThrough<MemorySource>(archive, namesUtf8);
}

ZipDirectory readZipDirectoryFile(std::string_view systemPath, bool namesUtf8) {
    return readThrough<FileSource>(systemPath, namesUtf8);
}

std::uint64_t claimedSize(const std::vector<ZipMember>& members) {
    std::uint64_t total = 0;
    for (const ZipMember& m : members) total += std::min<std::uint64_t>(m.size, UINT64_MAX - total);
    return total;
}

}  // namespace codecs::archive
