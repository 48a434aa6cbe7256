#include "codecs/archive/zip_extract.h"

#include "codecs/archive/byte_source.h"
#include "codecs/archive/crc32.h"
#include "codecs/archive/inflate.h"
#include "codecs/archive/member_path.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_entry_name.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "codecs/archive/zip_time.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/huge_pages.h"

#include <algorithm>

namespace codecs::archive {
namespace {

// The sizes a header states, checked before anything is read: a stored
// entry is as long as its data, a deflated one at most deflate's ratio
// longer, so no hostile size makes the decoder reserve more.
void checkSizes(const ZipMember& m) {
    const bool fits = m.method == kMethodStored ? m.size == m.compressedSize
                                                : m.size / kInflateMaxRatio <= m.compressedSize;
    if (!fits) throw ZipError{kErrSize};
}

// Decodes a file entry into `sink` piece by piece, counting its size and
// CRC-32 as the pieces pass; a size or CRC-32 other than the directory's
// throws once the last piece is out, so the sink's owner drops what it got.
// Only the compressed data is held whole, which the archive's own length
// bounds; a stored entry is read a piece at a time.
void decodeEntry(ByteSource& archive, const ZipMember& m, const InflateSink& sink) {
    if (m.enciphered || (m.method != kMethodStored && m.method != kMethodDeflated)) throw ZipError{kErrMethod};
    checkSizes(m);
    const std::string headerBytes = archive.read(m.localHeaderOffset, kLocalSize);
    const RecordFields header(headerBytes);
    if (header.u32(0) != kLocalSignature) throw ZipError{kErrSignature};
    // The read above keeps the offset within the archive, so this cannot overflow.
    const std::uint64_t dataOffset = m.localHeaderOffset + kLocalSize + header.u16(26) + header.u16(28);
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    const InflateSink counted = [&](std::string_view piece) {
        size += piece.size();
        crc = crc32(piece, crc);
        sink(piece);
    };
    if (m.method == kMethodDeflated) {
        // One byte past the stated size shows a stream that runs longer.
        std::string holder;
        inflateTo(archive.view(dataOffset, m.compressedSize, holder), m.size + 1, counted);
    } else {
        for (std::uint64_t at = 0; at < m.size; at += kInflatePiece)
            counted(archive.read(dataOffset + at, std::min<std::uint64_t>(kInflatePiece, m.size - at)));
    }
    if (size != m.size) throw ZipError{kErrSize};
    if (crc != m.crc) throw ZipError{kErrCrc};
}

// Reserving takes address space only: memory is taken as the pieces come.
constexpr std::uint64_t kMostReserved = 64u << 20;

std::string entryData(ByteSource& archive, const ZipMember& m, std::size_t spare) {
    std::string data;
    data.reserve(static_cast<std::size_t>(std::min(m.size, kMostReserved)) + spare);
    platform::adviseHugePages(data.data(), data.capacity());
    decodeEntry(archive, m, [&](std::string_view piece) { data += piece; });
    return data;
}

// Decodes a file entry straight into a temporary beside `path`, which takes
// the file's place only once the whole entry proved right; a failed write
// throws with the system's code, so the caller can say why. The file is
// flushed before it replaces what stood there.
void writeMemberFile(ByteSource& archive, const ZipMember& m, const std::string& path, const ExtractOptions& options) {
    platform::AtomicFileWriter file(path, platform::LinkedTarget::ReplaceName);
    if (const int error = file.error()) throw ZipError{kErrOutput, error};
    decodeEntry(archive, m, [&](std::string_view piece) {
        if (const int error = file.write(piece)) throw ZipError{kErrOutput, error};
    });
    const auto flush = options.workFiles ? platform::AtomicFileWriter::Flush::WorkFile
                                         : platform::AtomicFileWriter::Flush::ToDisk;
    if (const int error = file.commit(options.fileMode, flush)) throw ZipError{kErrOutput, error};
    if (const std::int64_t time = dosTimeToSeconds(m.dosTime)) platform::setModificationTime(path, time);
}

// Writes one entry below the extraction folder, or records its name as refused.
void extractMember(ByteSource& archive, const ZipMember& m, MemberFolder& folder, const ExtractOptions& options,
                   ExtractTargets& targets, ZipExtraction& result) {
    const std::optional<std::vector<std::string>> parts = entryNameParts(m.hostName);
    if (!parts) {
        result.refused.push_back(m.name);
        return;
    }
    const std::optional<std::string> path = folder.enter(*parts, m.isFolder ? parts->size() : parts->size() - 1);
    if (!path) {
        result.refused.push_back(m.name);
        return;
    }
    if (m.isFolder) return;
    const bool replacing = folder.holds(parts->back());
    if (!targets.mayWrite(*path, m.name, replacing, result.duplicates)) return;
    const MemberFolder::FileFinish finish{options.fileMode, dosTimeToSeconds(m.dosTime),
                                          replacing && !options.workFiles};
    folder.writeFile(parts->back(), finish, [&](const MemberFolder::Sink& sink) { decodeEntry(archive, m, sink); });
    result.written.push_back(*path);
}

// Runs `extract` and records how it ended in `result`.
template <class Extract>
ZipExtraction extractReporting(Extract extract) {
    ZipExtraction result;
    try {
        extract(result);
    } catch (const ZipError& e) {
        result.error = e.code;
        result.outputError = e.systemError;
    } catch (const ExtractionStopped&) {
        result.stopped = true;
    }
    return result;
}

template <class Source>
ZipExtraction extractThrough(std::string_view input, const std::string& folder, const ExtractOptions& options) {
    return extractReporting([&](ZipExtraction& result) {
        Source source(input);
        const std::vector<ZipMember> members = readMembers(source, options.namesUtf8);
        MemberFolder target(folder);
        ExtractTargets targets(options.existingFile);
        for (const ZipMember& m : members) extractMember(source, m, target, options, targets, result);
    });
}

constexpr std::uint16_t kFlagEnciphered = 0x0001;
constexpr std::uint16_t kFlagDescriptor = 0x0008;

std::string readFirstEntry(std::string_view archive, std::uint64_t limit) {
    MemorySource source(archive);
    // An archive that was to span disks may start with a marker.
    const std::uint64_t start = archive.substr(0, 4) == "PK00" ? 4 : 0;
    const std::string headerBytes = source.read(start, kLocalSize);
    const RecordFields header(headerBytes);
    if (header.u32(0) != kLocalSignature) throw ZipError{kErrSignature};
    const std::uint16_t flags = header.u16(6);
    const std::uint16_t method = header.u16(8);
    if ((flags & kFlagEnciphered) || (method != kMethodStored && method != kMethodDeflated)) {
        throw ZipError{kErrMethod};
    }
    const std::uint32_t crc = header.u32(14);
    const std::uint64_t compressedSize = header.u32(18);
    const std::uint64_t size = header.u32(22);
    const std::uint64_t dataOffset = start + kLocalSize + header.u16(26) + header.u16(28);
    if (dataOffset > source.size()) throw ZipError{kErrTruncated};
    const bool sizesFollow = compressedSize == 0 && (flags & kFlagDescriptor);
    const std::string data = source.read(dataOffset, sizesFollow ? source.size() - dataOffset : compressedSize);
    const std::uint64_t most = sizesFollow ? limit : std::min(limit, size);
    std::string bytes = method == kMethodDeflated ? inflateBytes(data, most) : data.substr(0, most);
    if (crc != 0 && bytes.size() == size && crc32(bytes) != crc) throw ZipError{kErrCrc};
    return bytes;
}

// An entry's bytes through `read`, or the code that stopped it.
template <class Read>
ZipEntryBytes entryBytes(Read read) {
    try {
        return {"", read()};
    } catch (const ZipError& e) {
        return {e.code, {}};
    }
}

}  // namespace

ZipExtraction extractZipMemberFile(std::string_view systemPath, const ZipMember& member, const std::string& file,
                                   const ExtractOptions& options) {
    return extractReporting([&](ZipExtraction& result) {
        FileSource source(systemPath);
        writeMemberFile(source, member, file, options);
        result.written.push_back(file);
    });
}

ZipEntryBytes zipEntryData(std::string_view archive, const ZipMember& member, std::size_t spare) {
    return entryBytes([&] {
        MemorySource source(archive);
        return entryData(source, member, spare);
    });
}

ZipEntryBytes firstEntryData(std::string_view archive, std::uint64_t limit) {
    return entryBytes([&] { return readFirstEntry(archive, limit); });
}

ZipExtraction extractZip(std::string_view archive, const std::string& folder, const ExtractOptions& options) {
    return extractThrough<MemorySource>(archive, folder, options);
}

ZipExtraction extractZipFile(std::string_view systemPath, const std::string& folder, const ExtractOptions& options) {
    return extractThrough<FileSource>(systemPath, folder, options);
}

}  // namespace codecs::archive
