#pragma once
// The path handling the archive codecs share: a Shift-JIS-aware view of a
// path's bytes, the folder part of an entry name, a normalised folder path
// with its folder test and the chain of folders above it, the status of a
// path with its local modification time, and the listing that turns the
// files and folders given to the archive writer into its ordered entries.
//
// Paths are system paths (CP932, "\" or "/" separated), reached through
// the platform layer. Nothing here reports an error: a missing path is
// left out of a listing, a folder that cannot be read counts as empty.

#include "platform/file_ops.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

// One flag per byte: 1 for both bytes of a double-byte character, else 0.
// Only 0x80-0x9F and 0xE0-0xEF start one, as the archive names of old
// Japanese archivers have them.
std::vector<unsigned char> doubleByteMask(std::string_view text);

// The text before the last "/" of an entry name that is no trail byte; ""
// when there is none.
std::string zipNameFolder(std::string_view name);

struct FolderPath {
    std::string path;       // "\" turned into "/" (not trail bytes), ending in "/"; "" for an empty text
    bool isFolder = false;  // the path, or the path less its last character, names a folder
};
FolderPath folderPathOf(std::string_view text);

// Creates the folder and every missing folder above it, parents first;
// true when it exists afterwards.
bool ensureFolderPath(const FolderPath& folder);

struct PathInfo {
    std::string path;
    std::int64_t size = -1;  // the file's size; -1 no such path, -2 a folder
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // local modification time
};
PathInfo pathInfoOf(std::string_view path);
// The same from what the platform told of the path already.
PathInfo pathInfoOf(std::string_view path, const platform::PathStatus& status);

// The names in a folder (files and folders, not "." and ".."), in the order
// the platform's folder scan gives them; empty unless `folder` names one.
std::vector<std::string> listFolderNames(const FolderPath& folder);

// The record the ZIP writer stores for one file or empty folder.
struct ZipEntryInfo {
    std::string name;        // the path as given; a folder's ends in "/"
    std::int64_t size = 0;   // the PathInfo size (-2 for a folder)
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Appends the records of `path` and everything below it, depth first in
// scan order: a file gives its record, an empty folder its own, a folder
// with entries only those below it (their names "/" separated). A
// symbolic link is never followed, so a link to a folder above it cannot
// make the walk endless: it gives no record, and its path goes to `links`
// when given.
void addZipEntries(std::string_view path, std::vector<ZipEntryInfo>& entries,
                   std::vector<std::string>* links = nullptr);

}  // namespace codecs::archive
