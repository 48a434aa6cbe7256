#pragma once
// File and folder operations over system paths, with the Windows semantics
// the system relies on. Each gives 0 or the Windows error code
// (error_codes.h); a failed operation leaves the files as they were.
//
// A rename or move never replaces an existing target: onto an existing
// file it fails with 80 when a file is moved (as Windows reports it to
// the overwrite question) and 183 when a folder is moved, onto a
// read-only file with 5, and both stay intact. Across file systems a move
// is a copy, then the removal of the source; a folder is copied as a tree
// (folder_tree.h).
//
// Read-only is the system's rule, not the host's permission check, so it
// binds root too: a read-only file (no write bit for its owner) is neither
// removed nor replaced, the call fails with 5 (access denied) and the
// caller may clear the attribute on purpose (setFileAttributes) and try
// again, as it does on Windows.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A new empty file; 80 when the name exists.
int createNewFile(std::string_view path);
// Removes a file (5 for a folder and for a read-only file; a link is
// removed, whatever it points to).
int deleteFile(std::string_view path);
// Renames or moves a file or a folder, never replacing a target. A read-only
// file is renamed within a file system. Across file systems the move first
// checks that the source can be removed (its folder writable, the sticky
// rule, for a folder every folder inside it; a read-only file cannot): when
// it cannot, nothing is copied and the error (5) is returned. Whatever
// happens one whole copy is left: should the removal of a file fail after
// all, its copy is removed again; a folder whose removal stopped part way
// keeps its complete copy. Read-only files inside a moved folder move with it.
int moveFile(std::string_view from, std::string_view to);
// Renames a file or folder within its file system, never replacing a
// target (80 onto a file, 183 onto a folder, 5 onto a read-only file);
// across file systems it fails with 17 and changes nothing.
int renameInPlace(std::string_view from, std::string_view to);

// Told of a running copy's bytes copied so far and the whole size: after
// its first piece unless that was all, then a few times a second at most;
// false stops the copy (1235), leaving the target as it was.
using CopyProgress = std::function<bool(std::uint64_t copied, std::uint64_t total)>;

// Copies a file, keeping its modification time and permission bits. With
// `failIfExists` an existing target fails with 80 and stays untouched;
// otherwise it is replaced whole once the copy is complete and its size
// checked, so a failed copy (a full disk: 112) never leaves half a file,
// but a read-only target is not replaced (5). A target that is a link is
// written through to the file it leads to, and a hard-linked one in place
// (TempFile::commit). Only regular files are copied (5 otherwise). The kernel copies the bytes where it can
// (copy_file_range), else large reads and writes do.
int copyFile(std::string_view from, std::string_view to, bool failIfExists, const CopyProgress& progress = {});
// A new folder; 183 when the name exists, 3 when the parent is missing.
int createFolder(std::string_view path);
// Removes an empty folder (145 when it is not empty).
int removeFolder(std::string_view path);

// FILE_ATTRIBUTE_* bits (file_find.h) of an entry.
int getFileAttributes(std::string_view path, unsigned& attributes);
// Read-only takes away every write bit, clearing it gives back the owner's.
// Hidden, system and archive have no host form: asking for them changes
// nothing and succeeds. Folders keep their bits (Windows ignores read-only
// on folders).
int setFileAttributes(std::string_view path, unsigned attributes);
// Modification time in seconds since 1970.
int getModificationTime(std::string_view path, std::int64_t& seconds);
int setModificationTime(std::string_view path, std::int64_t seconds);
// 64-bit size of a file.
int getFileSize(std::string_view path, std::uint64_t& size);
bool pathExists(std::string_view path);
// Whether the entry itself is a symbolic link (whatever it points to).
bool isLink(std::string_view path);
bool isFolder(std::string_view path);

// What pathExists, isLink, isFolder, getFileSize and getModificationTime
// tell of one path, from one lookup: a walk over many entries (the
// archive writer's listing) asks them all of each.
struct PathStatus {
    bool exists = false;  // the entry is there (a dangling link too)
    bool link = false;
    bool folder = false;     // the entry, links followed, is a folder
    bool followed = false;   // links followed, it is there: size and time are its
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // seconds since 1970
};
PathStatus pathStatus(std::string_view path);

// Host forms for the other file services.

// Whether an entry of this host mode is read-only: not a folder nor a
// link, and no write bit for its owner.
bool isReadOnlyEntry(unsigned hostMode);

// rename() that fails with EEXIST instead of replacing; 0 or an errno
// value. Where the file system lacks the flag, a file is moved by link and
// unlink and a folder by a checked rename.
int renameNoReplace(const std::string& from, const std::string& to);
// copyFile() on host paths.
int copyHostFile(const std::string& from, const std::string& to, bool failIfExists,
                 const CopyProgress& progress = {});
// Copies the rest of the open file `in` to `out` from their positions: by
// the kernel while it can, by reads and writes where it cannot (another
// file system type, an old kernel). 0 when exactly `total` bytes were
// copied and `out` is that long; 21 when the source's size was not
// `total` (it changed while it was read).
int copyHostBytes(int in, int out, std::uint64_t total, const CopyProgress& progress = {});

}  // namespace platform
