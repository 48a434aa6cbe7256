#pragma once
// Whole folder trees: the copy that keeps folder times and the tree delete.
// Neither follows a symbolic link: a link inside the tree is copied or
// removed as a link, so nothing outside the tree is read, written or
// removed through one.

#include <string>
#include <string_view>

namespace platform {

// Copies the folder `from` into `to`, created when missing. All files and
// folders below it, empty folders too, keep their modification times and
// permission bits. An existing target folder is merged into: a file of the
// same size and time is skipped, any other file is replaced whole (see
// copyFile), but a read-only one is not (5). Special files (devices, pipes, sockets) are not copied. It
// copies all it can and gives 0 or the first Windows error code met; a
// target that lies inside the source is not copied into itself.
int copyTree(std::string_view from, std::string_view to);

// What a tree delete does with a read-only file (file_ops.h).
enum class ReadOnlyFiles {
    Keep,    // left in place, and with it the folders that hold it (5), as a delete on Windows does
    Remove,  // removed as well: for the system's own work folders and a tree just copied or moved
};

// Removes a folder with everything in it (a link to a folder: only the
// link). It removes all it can and gives 0 or the first error.
int deleteTree(std::string_view path, ReadOnlyFiles readOnly = ReadOnlyFiles::Keep);

// Host forms; copyHostTree also takes a file or a link as `from`.
int copyHostTree(const std::string& from, const std::string& to);
int deleteHostTree(const std::string& path, ReadOnlyFiles readOnly = ReadOnlyFiles::Keep);
// 0 when the host's permissions let deleteHostTree(path, ReadOnlyFiles::Remove)
// remove the entry and all below it: its folder and every folder inside
// it writable (a read-only mount or an immutable folder stop root too),
// and the sticky rule; else the Windows code of what stops it (5, or 19
// on a read-only mount). Links are not followed.
int checkHostTreeRemovable(const std::string& path);

}  // namespace platform
