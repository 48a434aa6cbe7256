/*
 * Builds a complete one-entry ZIP archive in a single string. Both writers first check that the
 * sizes fit the 32-bit records, then fill the entry's fields and let assemble() lay out the parts
 * in order. The deflating writer falls back to the stored one when packing gains nothing.
 */
#include "codecs/archive/one_entry_zip.h"

#include "codecs/archive/crc32.h"
#include "codecs/archive/deflate.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "codecs/archive/zip_time.h"

namespace codecs::archive {
namespace {

constexpr std::uint16_t kVersionStored = 10;    // 1.0: stored entries
constexpr std::uint16_t kVersionDeflated = 20;  // 2.0: deflate
constexpr std::uint32_t kAttributeArchive = 0x20;
constexpr std::uint64_t kMax32 = 0xFFFFFFFE;  // 0xFFFFFFFF marks a ZIP64 value

// Bounds local header, name and payload together, which is where the directory starts, so the
// narrowing casts of the sizes and of the offset lose nothing. The name's length is tested first,
// which keeps the subtraction from wrapping.
bool fitsTheRecords(std::string_view name, std::size_t payload) {
    return !name.empty() && name.size() <= 0xFFFF && payload <= kMax32 - kLocalSize - name.size();
}

// The archive of one entry whose data, as written, is `payload`.
ZipArchive assemble(std::string_view name, const EntryFields& fields, std::string_view payload) {
    std::string out;
    // The name counts twice because the local and the central header each carry it.
    out.reserve(kLocalSize + kCentralSize + kEndSize + 2 * name.size() + payload.size());
    appendLocalHeader(out, fields, name);
    out += payload;

    // Must be taken after the payload and before the central header is appended; the directory's
    // size is measured from it.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    appendCentralHeader(out, fields, name, kAttributeArchive, 0);
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directoryOffset);

    appendEndRecord(out, 1, directorySize, directoryOffset);
    return {"", std::move(out)};
}

}  // namespace

ZipArchive writeStoredZip(std::string_view name, std::string_view data, std::int64_t mtime) {
    if (!fitsTheRecords(name, data.size())) return {kErrArchiveNotMade, {}};
    const auto size = static_cast<std::uint32_t>(data.size());
    return assemble(name, {kVersionStored, kMethodStored, dosTimeOf(mtime), crc32(data), size, size}, data);
}

ZipArchive writeDeflatedZip(std::string_view name, std::string_view data, std::int64_t mtime) {
    if (!fitsTheRecords(name, data.size())) return {kErrArchiveNotMade, {}};
    const Deflation packed = deflateRaw(data);
    if (!packed.error.empty()) return {packed.error, {}};
    // An equal size is stored too, so empty data always is. Past this line the packed bytes are
    // fewer than `data`, so the check made on the raw size covers them.
    if (packed.bytes.size() >= data.size()) return writeStoredZip(name, data, mtime);
    const EntryFields fields{kVersionDeflated, kMethodDeflated, dosTimeOf(mtime), packed.crc, packed.bytes.size(),
                             data.size()};
    return assemble(name, fields, packed.bytes);
}

}  // namespace codecs::archive
