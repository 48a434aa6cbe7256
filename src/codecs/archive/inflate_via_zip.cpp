/*
 * Wraps raw deflate data in a ZIP archive built in memory, so that the extractor's first-entry
 * reader does the decoding. One bound, worked out first from the data length, goes both into the
 * local header as the entry's size and to the reader as its limit. No state is kept between calls.
 */
#include "codecs/archive/inflate_via_zip.h"

#include "codecs/archive/zip_records.h"

#include <algorithm>

namespace codecs::archive {
namespace {

constexpr std::string_view kEntryName = "temp.txt";
// 30 bytes of fixed fields plus the 8 of the name; a change of name must change this too, since
// inflateBound counts it.
constexpr std::size_t kHeaderSize = 38;   // the local header with the name
constexpr std::size_t kTrailerSize = 94;  // room a directory and end record would take
constexpr std::uint32_t kFixedDosTime = 0x3F1458A6;
constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kFlags = 2;  // deflate's "maximum compression" option; read by nobody
constexpr std::uint16_t kMethodDeflate = 8;

}  // namespace

std::uint64_t inflateBound(std::size_t dataLength, std::uint64_t outMax, InflateBound bound) {
    const std::uint64_t archived = std::uint64_t{dataLength} + kHeaderSize;
    // For 100 bytes of text, (100 + 38) * 64 = 8832, or outMax if smaller.
    switch (bound) {
        case InflateBound::text: return std::min(archived * 64, outMax);
        case InflateBound::picture: return std::min(archived * 256, outMax);
        case InflateBound::exact: break;
    }
    return outMax;
}

std::string oneEntryArchive(std::string_view deflateData, std::uint64_t statedSize) {
    std::string archive;
    archive.reserve(kHeaderSize + deflateData.size() + kTrailerSize);
    appendU32(archive, kLocalSignature);
    appendU16(archive, kVersionNeeded);
    appendU16(archive, kFlags);
    appendU16(archive, kMethodDeflate);
    appendU32(archive, kFixedDosTime);
    appendU32(archive, 0);  // no CRC-32: the stream is checked by its own structure only
    appendU32(archive, static_cast<std::uint32_t>(deflateData.size()));
    // The field holds 32 bits, so a larger size is clamped, not wrapped to a small one.
    appendU32(archive, static_cast<std::uint32_t>(std::min<std::uint64_t>(statedSize, 0xFFFFFFFFu)));
    appendU16(archive, static_cast<std::uint16_t>(kEntryName.size()));
    appendU16(archive, 0);
    archive += kEntryName;
    archive += deflateData;
    archive.append(kTrailerSize, '\0');
    return archive;
}

ZipEntryBytes InflateViaZip(std::string_view deflateData, std::uint64_t outMax, InflateBound bound) {
    // A longer length would be cut by the cast to the header's 32-bit size field.
    if (deflateData.size() > 0xFFFFFFFFu) return {kErrArchiveNotMade, {}};
    const std::uint64_t stated = inflateBound(deflateData.size(), outMax, bound);
    return firstEntryData(oneEntryArchive(deflateData, stated), stated);
}

}  // namespace codecs::archive
