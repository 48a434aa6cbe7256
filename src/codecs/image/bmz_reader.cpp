#include "codecs/image/bmz_reader.h"

#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/image_error.h"

namespace codecs::image {
namespace {

constexpr std::size_t kStatedSizeAt = 22;

// The bytes of the first entry, checked against the archive's end.
std::string_view firstEntry(std::string_view archive) {
    namespace za = codecs::archive;
    const za::ZipDirectory directory = za::readZipDirectory(archive);
    if (!directory.error.empty() || directory.members.empty()) throw ImageError{kErrArchive};
    const za::ZipMember& m = directory.members.front();
    if (m.method != za::kMethodStored || m.enciphered || m.isFolder) throw ImageError{kErrArchive};
    if (m.localHeaderOffset > archive.size()) throw ImageError{kErrArchive};
    try {
        const za::RecordFields local(archive.substr(m.localHeaderOffset));
        if (local.u32(0) != za::kLocalSignature) throw ImageError{kErrArchive};
        const std::size_t dataAt = za::kLocalSize + local.u16(26) + local.u16(28);
        return local.range(dataAt, m.compressedSize);
    } catch (const za::ZipError&) {
        throw ImageError{kErrArchive};
    }
}

}  // namespace

std::uint32_t bmzStatedSize(std::string_view archive) {
    return archive.size() < kStatedSizeAt + 4 ? 0 : readLe32(archive, kStatedSizeAt);
}

PictureLoad readBmz(std::string_view archive, const BmpLimits& limits) {
    std::string_view entry;
    try {
        entry = firstEntry(archive);
    } catch (const ImageError& e) {
        return PictureLoad{e.code, {}};
    }
    if (entry.size() < 2 || entry[0] != 'B' || entry[1] != 'M') return PictureLoad{kErrNotBmp, {}};
    return readBmp(entry, limits);
}

}  // namespace codecs::image
