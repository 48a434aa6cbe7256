/*
 * Takes the first entry out of a ZIP archive held in memory and passes its bytes to the BMP
 * reader, turning an ImageError thrown while unpacking into the code of the returned PictureLoad.
 * The stated size is a separate query that reads the archive's first bytes and decodes nothing.
 */
#include "codecs/image/bmz_reader.h"

#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_extract.h"
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/image_error.h"

namespace codecs::image {
namespace {

constexpr std::size_t kStatedSizeAt = 22;

// The decoded bytes of the first entry (stored or deflated, its size and
// CRC checked as an extraction checks them), at most `maxEntrySize`.
std::string firstEntry(std::string_view archive, std::uint64_t maxEntrySize) {
    namespace za = codecs::archive;
    const za::ZipDirectory directory = za::readZipDirectory(archive);
    if (!directory.error.empty() || directory.members.empty()) throw ImageError{kErrArchive};
    const za::ZipMember& m = directory.members.front();
    if (m.isFolder) throw ImageError{kErrArchive};
    if (m.size > maxEntrySize) throw ImageError{kErrEntryTooLarge};
    za::ZipEntryBytes entry = za::zipEntryData(archive, m);
    if (!entry.error.empty()) throw ImageError{kErrArchive};
    return std::move(entry.bytes);
}

}  // namespace

std::uint32_t bmzStatedSize(std::string_view archive) {
    // Four bytes from offset 22 need 26 in all: an archive of 25 bytes gives 0, one of 26 is read.
    return archive.size() < kStatedSizeAt + 4 ? 0 : readLe32(archive, kStatedSizeAt);
}

PictureLoad readBmz(std::string_view archive, const BmpLimits& limits, std::uint64_t maxEntrySize) {
    std::string entry;
    try {
        entry = firstEntry(archive, maxEntrySize);
    } catch (const ImageError& e) {
        return PictureLoad{e.code, {}};
    }
    // The size test comes first, so an empty entry is not indexed.
    if (entry.size() < 2 || entry[0] != 'B' || entry[1] != 'M') return PictureLoad{kErrNotBmp, {}};
    return readBmp(entry, limits);
}

}  // namespace codecs::image
