#pragma once
// The central directory of a ZIP archive: what it holds, read from the end
// record back, without reading the entries' data.
//
// The reader finds the end record among the archive's last 65,557 bytes
// (the last signature there whose comment fits), follows a ZIP64 locator
// right before it to the 64-bit end record, and reads every central header
// of the directory, with the 64-bit sizes and offset of a ZIP64 extra
// field. Entry names are outside input and come back as the host and the
// system would call them: a caller that makes paths of them checks them
// (zip_entry_name.h). Archives spread
// over several disks are not read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

class ByteSource;

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

struct ZipMember {
    // The name as the system shows it, in CP932 ("/" or "\" separated as
    // stored), and as the host calls it, in UTF-8 (zip_entry_name.h).
    std::string name;
    std::string hostName;
    bool isFolder = false;  // the name ends with a separator
    bool enciphered = false;
    std::uint16_t method = kMethodStored;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint32_t dosTime = 0;  // local date and time (zip_time.h)
    std::uint64_t localHeaderOffset = 0;
};

struct ZipDirectory {
    std::string error;  // empty, or the codec error code (zip_error.h)
    std::vector<ZipMember> members;  // in directory order; empty on error
};

// The directory of an archive held in memory. `namesUtf8` takes names
// without the UTF-8 flag as UTF-8 when they are (zip_entry_name.h).
ZipDirectory readZipDirectory(std::string_view archive, bool namesUtf8 = false);
// The directory of an archive file (system path); only its end and its
// directory are read.
ZipDirectory readZipDirectoryFile(std::string_view systemPath, bool namesUtf8 = false);

// The sizes the members claim together (held at UINT64_MAX), which an
// extraction holds each entry to.
std::uint64_t claimedSize(const std::vector<ZipMember>& members);

// Inside the codec: the members, throwing ZipError.
std::vector<ZipMember> readMembers(ByteSource& archive, bool namesUtf8);

}  // namespace codecs::archive
