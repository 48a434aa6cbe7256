#pragma once
// Extracting an LHA archive into a folder with the system's own decoder:
// "-lh0-" members are stored, "-lh5-" ones decoded, "-lhd-" ones are
// folders.
//
// The members are read in order, each header followed by exactly its
// packed data, so a damaged member cannot shift where the next is looked
// for. Names are outside input: the folder and file name of each member
// go through entryNameParts (zip_entry_name.h) and MemberFolder
// (member_path.h), so an absolute name, a drive, ".." or a folder that is
// a link is refused and nothing is written outside the folder. Each
// member is decoded as it is read into a temporary beside its file, and
// only put in place when its data came out whole to the stated size and
// match their CRC-16; then it gets the header's time (set on the open
// file before its rename) and is flushed to disk only when it replaces a
// file that was there. A damaged member
// stops the extraction with its code and leaves no file of its own; the
// files written before it stay. A method other than the three stops it
// with kErrLzhMethod.

#include "codecs/archive/archive_path.h"
#include "codecs/archive/extract_target.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

struct LzhExtraction {
    std::string error;                 // empty, or the codec error code (lzh_error.h)
    std::vector<std::string> written;  // system paths of the files written, in archive order
    std::vector<std::string> refused;  // member paths (folder and name, as shown) refused, none written
    std::vector<std::string> duplicates;  // later members (as shown) of a path written before
    // The folder of the last file written: as the archive gives it ("/"
    // separated, ending in "/"; "" for the extraction folder itself), and
    // as a system path.
    std::string lastFolderName;
    std::string lastFolder;
    bool stopped = false;  // the progress callback or the existing-file question asked to stop
};

struct LzhOptions {
    bool namesUtf8 = false;  // names taken as UTF-8 when they are (else CP932)
    // Called with each member's name (as shown) before it is written, and
    // again every few megabytes of its output with the count written so
    // far; false stops the extraction there (the member being written is
    // dropped).
    std::function<bool(const std::string& name, std::uint64_t written)> progress;
    ExistingFileQuestion existingFile;  // asked before a file that is there is replaced; empty replaces
};

// Extracts the archive below `folder` (a system path, created when
// missing below an existing parent); an existing file of a member's name
// is replaced unless the question says otherwise, and a path the archive
// gives twice is written from its first member only (extract_target.h).
LzhExtraction extractLzh(std::string_view archive, const std::string& folder, const LzhOptions& options = {});
// The same for an archive file (system path); kErrOpen when it cannot be read.
LzhExtraction extractLzhFile(std::string_view systemPath, const std::string& folder, const LzhOptions& options = {});

}  // namespace codecs::archive
