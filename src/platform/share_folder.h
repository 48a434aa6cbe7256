#pragma once
// The folders and files of a network share that nothing on the host has
// mounted, read through libsmbclient with the login kept for its server
// (net_resources.h): listing a folder and copying a file out. Changes on
// such a share are not made here; the share must be mounted for them.
// Paths are UNC system paths ("\\srv\share\dir"), names Shift-JIS.

#include "platform/file_ops.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ShareEntry {
    std::string name;
    bool isFolder = false;
    std::int64_t size = 0;   // 0 for a folder
    std::int64_t mtime = 0;  // seconds since 1970
    int attributes = 0;      // the DOS attribute bits the server reports
};

// True for a UNC path of a share or below it ("\\srv\share\...") that no
// host folder stands for: it is read through this file's functions.
bool isUnmountedSharePath(const std::string& systemPath);

// The entries of a share's folder without "." and "..", named as host
// names are shown (shown_name.h), so a name without an exact CP932 form
// gets a replacement form that leads back to exactly it; a name that could
// change a path ("/", "\", a control character) is left out and counted
// in `refused`. A Windows result code (kOk, kErrorLogonFailure,
// kErrorBadNetPath, kErrorBadNetName, kErrorPathNotFound, ...).
int listShareFolder(const std::string& unc, std::vector<ShareEntry>& out, int* refused = nullptr);

// Copies a file of a share to `hostTarget` through a temporary beside it,
// so a copy broken off midway leaves no file that looks complete; the copy
// keeps the server's modification time. With `failIfExists` an existing
// target fails with kErrorFileExists and stays untouched. `progress` is
// told after each block; false stops the copy (kErrorRequestAborted),
// leaving the target as it was.
int copyShareFile(const std::string& unc, const std::string& hostTarget, bool failIfExists = false,
                  const CopyProgress& progress = {});

}  // namespace platform
