#pragma once
// The ZIP archive writer: the listed files deflated one after another,
// each as its local header and data, then the central directory and the
// end record. An empty folder is stored as its own entry (name ending in
// "/", no data).
//
// The archive goes to a temporary file beside its name and replaces the
// name only when it is whole, so a failure or a stop never leaves half an
// archive and never harms an archive that was there before. The records
// have 32-bit fields and no ZIP64 forms: a file of 4 GiB or more, an
// archive that would grow past them, or more than 65,535 entries are
// refused with kErrArchiveNotMade rather than written wrong.

#include "codecs/archive/archive_path.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

struct ZipWriteHooks {
    // The external attributes of an entry's central header, asked for each
    // entry before its central header is made; null gives 0.
    std::function<std::uint32_t(const ZipEntryInfo&)> externalAttributes;
    // Asked before each file is compressed; false stops the writing.
    std::function<bool(const ZipEntryInfo&)> beforeFile;
};

struct ZipWriteResult {
    std::string error;     // empty, or the codec error code (zip_error.h)
    bool stopped = false;  // beforeFile said stop; nothing was written
};

// Writes the archive `archivePath` (a system path) of `entries`, whose
// names are paths the platform resolves (relative ones from the working
// folder). A file that cannot be read is stored empty. Entry names are
// stored with "/" separators and without a drive or leading "/".
ZipWriteResult writeZipArchive(std::string_view archivePath, const std::vector<ZipEntryInfo>& entries,
                               const ZipWriteHooks& hooks = {});

}  // namespace codecs::archive
