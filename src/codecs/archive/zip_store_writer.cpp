#include "codecs/archive/zip_store_writer.h"

#include "codecs/archive/crc32.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_records.h"
#include "codecs/archive/zip_time.h"

namespace codecs::archive {
namespace {

constexpr std::uint16_t kVersionNeeded = 10;  // 1.0: stored entries
constexpr std::uint16_t kVersionMadeBy = 20;  // 2.0 on MS-DOS, whose attributes follow
constexpr std::uint32_t kAttributeArchive = 0x20;
constexpr std::uint64_t kMax32 = 0xFFFFFFFE;  // 0xFFFFFFFF marks a ZIP64 value

// The fields that the local and the central header share, from the
// version needed on.
void appendEntryFields(std::string& out, std::string_view name, std::uint32_t size, std::uint32_t crc,
                       std::uint32_t dosTime) {
    appendU16(out, kVersionNeeded);
    appendU16(out, 0);  // flags
    appendU16(out, kMethodStored);
    appendU32(out, dosTime);
    appendU32(out, crc);
    appendU32(out, size);  // compressed
    appendU32(out, size);
    appendU16(out, static_cast<std::uint16_t>(name.size()));
    appendU16(out, 0);  // extra field
}

}  // namespace

ZipArchive writeStoredZip(std::string_view name, std::string_view data, std::int64_t mtime) {
    if (name.empty() || name.size() > 0xFFFF || data.size() > kMax32 - kLocalSize - name.size()) {
        return {kErrArchiveNotMade, {}};
    }
    const auto size = static_cast<std::uint32_t>(data.size());
    const std::uint32_t crc = crc32(data);
    const std::uint32_t dosTime = dosTimeOf(mtime);
    std::string out;
    out.reserve(kLocalSize + kCentralSize + kEndSize + 2 * name.size() + data.size());

    appendU32(out, kLocalSignature);
    appendEntryFields(out, name, size, crc, dosTime);
    out += name;
    out += data;

    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    appendU32(out, kCentralSignature);
    appendU16(out, kVersionMadeBy);
    appendEntryFields(out, name, size, crc, dosTime);
    appendU16(out, 0);  // comment
    appendU16(out, 0);  // disk
    appendU16(out, 0);  // internal attributes
    appendU32(out, kAttributeArchive);
    appendU32(out, 0);  // the local header's offset
    out += name;
    const auto directorySize = static_cast<std::uint32_t>(out.size() - directoryOffset);

    appendU32(out, kEndSignature);
    appendU16(out, 0);  // this disk
    appendU16(out, 0);  // the directory's disk
    appendU16(out, 1);  // entries on this disk
    appendU16(out, 1);  // entries in all
    appendU32(out, directorySize);
    appendU32(out, directoryOffset);
    appendU16(out, 0);  // comment
    return {"", std::move(out)};
}

}  // namespace codecs::archive
