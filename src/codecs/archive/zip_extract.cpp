#include "codecs/archive/zip_extract.h"

#include "codecs/archive/byte_source.h"
#include "codecs/archive/crc32.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_entry_name.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "codecs/archive/zip_time.h"
#include "platform/file.h"
#include "platform/file_ops.h"

namespace codecs::archive {
namespace {

void ensureFolder(const std::string& path) {
    if (platform::createFolder(path) != 0 && !platform::isFolder(path)) throw ZipError{kErrOutput};
}

// The data of a stored entry, checked against its CRC-32.
std::string storedData(ByteSource& archive, const ZipMember& m) {
    if (m.enciphered || m.method != kMethodStored) throw ZipError{kErrMethod};
    const std::string headerBytes = archive.read(m.localHeaderOffset, kLocalSize);
    const RecordFields header(headerBytes);
    if (header.u32(0) != kLocalSignature) throw ZipError{kErrSignature};
    // The read above keeps the offset within the archive, so this cannot overflow.
    const std::uint64_t dataOffset = m.localHeaderOffset + kLocalSize + header.u16(26) + header.u16(28);
    std::string data = archive.read(dataOffset, m.size);
    if (crc32(data) != m.crc) throw ZipError{kErrCrc};
    return data;
}

// Writes one entry below `folder`, or records its name as refused.
void extractMember(ByteSource& archive, const ZipMember& m, const std::string& folder, unsigned fileMode,
                   ZipExtraction& result) {
    const std::optional<std::vector<std::string>> parts = entryNameParts(m.name);
    if (!parts) {
        result.refused.push_back(m.name);
        return;
    }
    std::string path = folder;
    const std::size_t folders = m.isFolder ? parts->size() : parts->size() - 1;
    for (std::size_t i = 0; i < folders; ++i) {
        path += '\\' + (*parts)[i];
        ensureFolder(path);
    }
    if (m.isFolder) return;
    const std::string data = storedData(archive, m);
    path += '\\' + parts->back();
    if (platform::writeFileAtomic(path, data, fileMode) != 0) throw ZipError{kErrOutput};
    if (const std::int64_t time = dosTimeToSeconds(m.dosTime)) platform::setModificationTime(path, time);
    result.written.push_back(path);
}

}  // namespace

ZipExtraction extractZip(std::string_view archive, const std::string& folder, unsigned fileMode) {
    ZipExtraction result;
    try {
        MemorySource source(archive);
        const std::vector<ZipMember> members = readMembers(source);
        ensureFolder(folder);
        for (const ZipMember& m : members) extractMember(source, m, folder, fileMode, result);
    } catch (const ZipError& e) {
        result.error = e.code;
    }
    return result;
}

}  // namespace codecs::archive
