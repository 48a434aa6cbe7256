#pragma once
// A ZIP archive of one entry made in memory: the local header and the
// data, the central header and the end record. Any ZIP reader reads it
// back. The work files of the system (compressed text, bitmaps, the help
// document) are deflated; the stored form serves where the data must stay
// byte for byte visible.

#include <cstdint>
#include <string>
#include <string_view>

namespace codecs::archive {

struct ZipArchive {
    std::string error;  // empty, or the codec error code (zip_error.h)
    std::string bytes;  // the whole archive; empty on error
};

// The archive holding `data` as the entry `name` (CP932, "/" separated)
// with the modification time `mtime` (seconds since 1970). An empty name,
// a name beyond 65,535 bytes or an archive beyond 4 GiB (which needs
// ZIP64) gives kErrArchiveNotMade.
ZipArchive writeStoredZip(std::string_view name, std::string_view data, std::int64_t mtime);
// The same with the entry deflated, or stored when deflating would not
// make it smaller.
ZipArchive writeDeflatedZip(std::string_view name, std::string_view data, std::int64_t mtime);

}  // namespace codecs::archive
