/*
 * Lists folders and copies files of a share over SMB, opening a fresh context with the kept login
 * for each call. Both operations turn the UNC path into a URL, open it, and pass a failed open
 * through folderResult to get a Windows result code. A copy flows block by block from the server
 * into a temporary file, which takes the target's name only when every step has succeeded.
 */
#include "platform/share_folder.h"

#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/net_resources.h"
#include "platform/shown_name.h"
#include "platform/sjis.h"
#include "platform/smb_context.h"

#include <libsmbclient.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

constexpr std::uint16_t kDosFolder = 0x10;
constexpr std::size_t kCopyBlock = 1 << 20;

// A share's root is the share itself; below it a missing folder is a
// missing path, not a missing share.
int folderResult(const std::string& unc, int err) {
    // The second search starts behind the backslash that ends the server name. For "\\srv\share"
    // that one is at 5 and no other follows, so the path is the share itself; "\\srv\share\dir"
    // has another at 11 and lies below it.
    const bool belowShare = findChar(unc, '\\', findChar(unc, '\\', 2) + 1) != npos;
    return err == ENOENT && belowShare ? kErrorPathNotFound : netResultOfErrno(err);
}

}  // namespace

bool isUnmountedSharePath(const std::string& systemPath) {
    if (systemPath.rfind("\\\\", 0) != 0) return false;
    const std::size_t share = findChar(systemPath, '\\', 2);
    // Refuses a path with no share part ("\\srv"), an empty server name, or nothing behind the
    // server's backslash ("\\srv\").
    if (share == npos || share == 2 || share + 1 >= systemPath.size()) return false;
    return !toHostPath(systemPath);
}

int listShareFolder(const std::string& unc, std::vector<ShareEntry>& out, int* refused) {
    out.clear();
    if (refused) *refused = 0;
    SmbContext context(keptLoginFor(unc));
    if (!context.ok()) return kErrorNoNetwork;
    const std::string url = smbUrlOfUnc(unc);
    // Cleared so that a failed open is not explained by an errno left over from an earlier call.
    errno = 0;
    SMBCFILE* dir = context.openFolder(url);
    if (!dir) return folderResult(unc, errno);
    ShownNamer namer;
    while (const libsmb_file_info* info = context.readFolderPlus(dir)) {
        const std::string_view serverName = info->name ? info->name : "";
        if (serverName == "." || serverName == "..") continue;
        if (isUnsafeNetName(serverName)) {
            if (refused) ++*refused;
            continue;
        }
        ShareEntry e;
        e.name = namer(serverName);
        e.attributes = info->attrs;
        e.isFolder = (info->attrs & kDosFolder) != 0;
        e.size = e.isFolder ? 0 : static_cast<std::int64_t>(info->size);
        e.mtime = info->mtime_ts.tv_sec;
        out.push_back(std::move(e));
    }
    context.closeFolder(dir);
    return kOk;
}

int copyShareFile(const std::string& unc, const std::string& hostTarget, bool failIfExists,
                  const CopyProgress& progress) {
    // Checked before any connection is made; the flag goes to commit as well, since the target may
    // appear while the copy runs.
    if (failIfExists && ::access(hostTarget.c_str(), F_OK) == 0) return kErrorFileExists;
    SmbContext context(keptLoginFor(unc));
    if (!context.ok()) return kErrorNoNetwork;
    const std::string url = smbUrlOfUnc(unc);
    errno = 0;
    SMBCFILE* file = context.openFile(url, O_RDONLY);
    if (!file) return folderResult(unc, errno);
    struct stat info {};
    const bool known = context.statFile(file, &info) == 0;
    // 0 stands for an unknown size as well as an empty file.
    const std::uint64_t total = known && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    TempFile temp(hostTarget);
    int result = temp.error();
    std::string block(kCopyBlock, '\0');
    std::uint64_t copied = 0;
    // A temporary that could not be made skips the loop, yet the share's file is still closed
    // below.
    while (result == kOk) {
        errno = 0;
        const ssize_t got = context.readFile(file, block.data(), block.size());
        if (got == 0) break;
        if (got < 0) {
            result = netResultOfErrno(errno);
            break;
        }
        result = writeAll(temp.fd(), std::string_view(block.data(), static_cast<std::size_t>(got)));
        copied += static_cast<std::uint64_t>(got);
        // A failed write keeps its own code and is not reported as progress. The total never falls
        // below what was copied: a file that grew from 100 to 150 bytes reports 150 of 150.
        if (result == kOk && progress && !progress(copied, std::max(total, copied))) result = kErrorRequestAborted;
    }
    context.closeFile(file);
    if (result == kOk) result = temp.commit(!failIfExists);
    // Done after the commit because the time is set through the target's name. The outcome is not
    // checked, so a copy whose time cannot be set still counts as made.
    if (result == kOk && known) {
        // The copy keeps the server's modification time, as a local copy does.
        const timespec times[2] = {{0, UTIME_OMIT}, {info.st_mtime, 0}};
        ::utimensat(AT_FDCWD, hostTarget.c_str(), times, 0);
    }
    return result;
}

}  // namespace platform
