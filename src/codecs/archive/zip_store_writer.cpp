/*
 * Builds a whole one-entry archive in memory: local header, data as it is, central header, end
 * record. The order matters, since the directory's offset and size are taken from the string's
 * length as it grows. Everything is checked before the first byte is written, so a refusal returns
 * an error code and no bytes.
 */
#include "codecs/archive/zip_store_writer.h"

#include "codecs/archive/crc32.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "codecs/archive/zip_time.h"

namespace codecs::archive {
namespace {

constexpr std::uint16_t kVersionNeeded = 10;  // 1.0: stored entries
constexpr std::uint32_t kAttributeArchive = 0x20;
constexpr std::uint64_t kMax32 = 0xFFFFFFFE;  // 0xFFFFFFFF marks a ZIP64 value

}  // namespace

ZipArchive writeStoredZip(std::string_view name, std::string_view data, std::int64_t mtime) {
    // Name length is tested first, so the subtraction cannot wrap. The bound keeps header, name
    // and data together, which is the directory's offset, at 0xFFFFFFFE or less, and the 32-bit
    // casts below lose nothing.
    if (name.empty() || name.size() > 0xFFFF || data.size() > kMax32 - kLocalSize - name.size()) {
        return {kErrArchiveNotMade, {}};
    }
    const auto size = static_cast<std::uint32_t>(data.size());
    const std::uint32_t crc = crc32(data);
    const EntryFields fields{kVersionNeeded, kMethodStored, dosTimeOf(mtime), crc, size, size};
    std::string out;
    out.reserve(kLocalSize + kCentralSize + kEndSize + 2 * name.size() + data.size());

    appendLocalHeader(out, fields, name);
    out += data;

    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    appendCentralHeader(out, fields, name, kAttributeArchive, 0);
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directoryOffset);

    appendEndRecord(out, 1, directorySize, directoryOffset);
    return {"", std::move(out)};
}

}  // namespace codecs::archive
