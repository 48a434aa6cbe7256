#pragma once
// Extracting a ZIP archive held in memory into a folder.
//
// The members come from the central directory; each name goes through
// entryNameParts (zip_entry_name.h), so an absolute name or one with ".."
// parts is refused and nothing is written outside the target folder.
// Folder entries make folders; each file is written whole through a
// temporary beside it and gets the entry's time. This first piece of the
// codec decodes stored entries only: any other method (deflated ones
// until inflate comes) and enciphered entries stop the extraction with
// kErrMethod, as a damaged entry stops it with its code; files written
// before stay.

#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

struct ZipExtraction {
    std::string error;                 // empty, or the codec error code (zip_error.h)
    std::vector<std::string> written;  // system paths of the files written, in directory order
    std::vector<std::string> refused;  // entry names refused as paths, none written
};

// Extracts every entry of `archive` below `folder` (a system path, created
// when missing below an existing parent; the entries' folders are created
// too); an existing file of an entry's name is replaced. The files get the
// permission bits `fileMode` (0600 for plain copies of secret files).
ZipExtraction extractZip(std::string_view archive, const std::string& folder, unsigned fileMode = 0644);

}  // namespace codecs::archive
