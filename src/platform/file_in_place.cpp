// Where a write lands: the file a name's symbolic links lead to, and the
// in-place replacement of a file with several hard links, which a rename
// would split into a new file under one name and the old one under the
// others.
#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform {

namespace {

// The kernel's own limit on the links one lookup follows.
constexpr int kMaxLinks = 40;

// The whole of `from` written over `to` from its start, `to` cut to that
// length.
int overwriteWhole(int from, int to) {
    struct stat st;
    if (fstat(from, &st) != 0 || lseek(from, 0, SEEK_SET) < 0 || lseek(to, 0, SEEK_SET) < 0 ||
        ftruncate(to, st.st_size) != 0)
        return errorFromErrno(errno);
    return copyHostBytes(from, to, static_cast<std::uint64_t>(st.st_size));
}

// The new content, permission bits and times of `temp` given to the open
// target, flushed to disk.
int overwriteWithTemporary(int temp, int target) {
    struct stat st;
    if (fstat(temp, &st) != 0) return errorFromErrno(errno);
    if (int err = overwriteWhole(temp, target)) return err;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (fchmod(target, st.st_mode & 07777) != 0 || futimens(target, times) != 0 || fsync(target) != 0)
        return errorFromErrno(errno);
    return kOk;
}

}  // namespace

int resolveWriteTarget(std::string& hostPath) {
    const std::string name = hostPath;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat st;
        // A missing name, or one that cannot be looked at, is written as it
        // stands; the write then tells what is wrong.
        if (lstat(hostPath.c_str(), &st) != 0) return kOk;
        if (!S_ISLNK(st.st_mode)) {
            // A link to a folder or a device cannot take the content: the
            // link itself is replaced, as a name without links would be.
            if (!S_ISREG(st.st_mode)) hostPath = name;
            return kOk;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(hostPath.c_str(), link, sizeof link);
        if (n < 0) return errorFromErrno(errno);
        if (static_cast<std::size_t>(n) == sizeof link) return kErrorFilenameTooLong;
        const std::string_view to(link, static_cast<std::size_t>(n));
        if (to.starts_with('/')) {
            hostPath = to;
        } else {
            const std::string folder = hostFolderOf(hostPath);
            hostPath = (folder == "/" ? "" : folder) + "/" + std::string(to);
        }
    }
    return kErrorCantResolveFilename;
}

// The old content goes to a second temporary first, so a failure part way
// (an I/O error; the space was proven by this temporary) writes it back;
// should even that fail, the copy takes the target's name by rename: the
// links part then, but neither content is lost. A crash while the target
// is written can leave it half written, with the old content in the second
// temporary.
int TempFile::replaceInPlace() {
    const int target = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC);
    if (target < 0) return m_error = errorFromErrno(errno);
    TempFile old(m_target);
    int err = old.error();
    if (err == kOk) err = overwriteWhole(target, old.fd());
    if (err == kOk) {
        err = overwriteWithTemporary(m_fd, target);
        if (err != kOk && (overwriteWhole(old.fd(), target) != kOk || fsync(target) != 0)) old.renameOntoTarget(true);
    }
    if (::close(target) != 0 && err == kOk) err = errorFromErrno(errno);
    if (err != kOk) return m_error = err;
    remove();
    return kOk;
}

}  // namespace platform
