#include "platform/file_ops.h"

#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/folder_tree.h"
#include "platform/host_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

// Maps a system path, or gives why it cannot be mapped.
int mapped(std::string_view systemPath, std::string& host) {
    HostPath hp = toHostPath(systemPath);
    if (!hp) return hp.error;
    host = std::move(hp.path);
    return kOk;
}

int lastError(bool forFolder = false) { return errorFromErrno(errno, forFolder); }

std::string lastComponent(const std::string& hostPath) {
    std::size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// The code for a move onto the existing host entry `to`: 5 onto a
// read-only file, else 80 for a file moved onto it, 183 for a folder.
int existsError(const struct stat& source, const std::string& to) {
    struct stat target;
    if (lstat(to.c_str(), &target) == 0 && isReadOnlyEntry(target.st_mode)) return kErrorAccessDenied;
    return S_ISDIR(source.st_mode) ? kErrorAlreadyExists : kErrorFileExists;
}

// Copy, then remove the source, once it is known that the source can be
// removed. Should the removal fail all the same, a file's copy is taken
// back so that nothing is doubled; a folder tree whose removal stopped
// part way keeps its complete copy, so nothing is lost.
int moveAcrossFileSystems(const std::string& from, const std::string& to, const struct stat& st) {
    struct stat target;
    if (lstat(to.c_str(), &target) == 0) return existsError(st, to);
    if (isReadOnlyEntry(st.st_mode)) return kErrorAccessDenied;
    if (int err = checkHostTreeRemovable(from)) return err;
    int err = copyHostTree(from, to);
    if (err != kOk) {
        deleteHostTree(to, ReadOnlyFiles::Remove);
        return err;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (unlink(from.c_str()) == 0) return kOk;
        err = lastError();
        unlink(to.c_str());
        return err;
    }
    return deleteHostTree(from, ReadOnlyFiles::Remove);
}

// Bytes between progress reports: the kernel copies this much per call.
constexpr std::size_t kCopyChunk = 8u << 20;
// Small enough to stay in the processor's cache between read and write:
// 128 KiB copies a page-cache file as fast as the kernel's own copy, 1 MiB
// took 2.5 times as long here (tmpfs to ext4).
constexpr std::size_t kBufferBytes = 128u << 10;
constexpr auto kProgressInterval = std::chrono::milliseconds(250);

int moveEntry(std::string_view from, std::string_view to, bool acrossFileSystems) {
    std::string a, b;
    if (int err = mapped(from, a)) return err;
    if (int err = mapped(to, b)) return err;
    struct stat st;
    if (lstat(a.c_str(), &st) != 0) return lastError();
    int rc = renameNoReplace(a, b);
    if (rc == 0) return kOk;
    if (rc == EEXIST || rc == ENOTEMPTY) return existsError(st, b);
    if (rc == EXDEV) return acrossFileSystems ? moveAcrossFileSystems(a, b, st) : kErrorNotSameDevice;
    return errorFromErrno(rc, true);
}

// The copied bytes, then the source's mode and times.
int copyContent(int in, const struct stat& st, int out, const CopyProgress& progress) {
    if (int err = copyHostBytes(in, out, static_cast<std::uint64_t>(st.st_size), progress)) return err;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (fchmod(out, st.st_mode & 0777) != 0 || futimens(out, times) != 0) return lastError();
    return kOk;
}

// A copy to a new name: the target is created exclusively, so an existing
// one is refused even when it appears meanwhile, and removed again when
// the copy fails.
int copyIntoNewFile(int in, const struct stat& st, const std::string& to, const CopyProgress& progress) {
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return errno == EEXIST ? kErrorFileExists : lastError(true);
    int err = copyContent(in, st, out, progress);
    if (::close(out) != 0 && err == kOk) err = lastError();
    if (err != kOk) unlink(to.c_str());
    return err;
}

// A copy over an existing target: written beside the file the target's
// name leads to and put there once complete (TempFile::commit), so the old
// content stays until the new one is whole, a link stays a link and a
// hard-linked file stays shared.
int copyOverFile(int in, const struct stat& st, const std::string& to, const CopyProgress& progress) {
    TempFile tmp(to);
    int err = tmp.error();
    if (err == kOk) err = copyContent(in, st, tmp.fd(), progress);
    if (err == kOk) err = tmp.commit(true);
    return err;
}

}  // namespace

int copyHostBytes(int in, int out, std::uint64_t total, const CopyProgress& progress) {
    std::uint64_t done = 0;
    bool byKernel = true;
    std::vector<char> buffer;
    // The first piece is reported at once (unless it was the whole file),
    // the later ones a few times a second.
    auto lastReport = std::chrono::steady_clock::now() - kProgressInterval;
    for (;;) {
        ssize_t n;
        if (byKernel) {
            n = copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                byKernel = false;
                continue;
            }
        } else {
            if (buffer.empty()) buffer.resize(kBufferBytes);
            n = ::read(in, buffer.data(), buffer.size());
            if (n > 0) {
                if (int err = writeAll(out, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return err;
            }
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return lastError();
        if (n == 0) break;
        done += static_cast<std::uint64_t>(n);
        const auto now = std::chrono::steady_clock::now();
        if (progress && done < total && now - lastReport >= kProgressInterval) {
            lastReport = now;
            if (!progress(done, total)) return kErrorRequestAborted;
        }
    }
    struct stat written;
    if (fstat(out, &written) != 0) return lastError();
    // A source that changed size while it was read is not taken as copied.
    return done == total && static_cast<std::uint64_t>(written.st_size) == total ? kOk : kErrorNotReady;
}

bool isReadOnlyEntry(unsigned hostMode) {
    return !S_ISDIR(hostMode) && !S_ISLNK(hostMode) && !(hostMode & S_IWUSR);
}

int renameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) return errno;
    // link() fails on an existing name, which makes the check atomic; file
    // systems without hard links fall back to a checked rename.
    if (!S_ISDIR(st.st_mode)) {
        if (link(from.c_str(), to.c_str()) == 0) {
            if (unlink(from.c_str()) == 0) return 0;
            int err = errno;
            unlink(to.c_str());
            return err;
        }
        if (errno == EEXIST) return EEXIST;
    }
    if (lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int copyHostFile(const std::string& from, const std::string& to, bool failIfExists, const CopyProgress& progress) {
    // O_NONBLOCK: opening a pipe must not wait for a writer; fstat then refuses it.
    int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return lastError();
    struct stat st;
    int err = fstat(in, &st) == 0 ? kOk : lastError();
    if (err == kOk && !S_ISREG(st.st_mode)) err = kErrorAccessDenied;
    struct stat existing;
    if (err == kOk && lstat(to.c_str(), &existing) == 0) {
        if (failIfExists) err = kErrorFileExists;
        // A link is written through, so the file it leads to must be writable.
        else if (stat(to.c_str(), &existing) == 0 && isReadOnlyEntry(existing.st_mode)) err = kErrorAccessDenied;
    }
    if (err != kOk) {
        ::close(in);
        return err;
    }
    err = failIfExists ? copyIntoNewFile(in, st, to, progress) : copyOverFile(in, st, to, progress);
    ::close(in);
    return err;
}

int createNewFile(std::string_view path) {
    std::string host;
    if (int err = mapped(path, host)) return err;
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? kErrorFileExists : lastError();
    return ::close(fd) == 0 ? kOk : lastError();
}

int deleteFile(std::string_view path) {
    std::string host;
    if (int err = mapped(path, host)) return err;
    struct stat st;
    if (lstat(host.c_str(), &st) == 0 && isReadOnlyEntry(st.st_mode)) return kErrorAccessDenied;
    return unlink(host.c_str()) == 0 ? kOk : lastError();
}

int moveFile(std::string_view from, std::string_view to) { return moveEntry(from, to, true); }

int renameInPlace(std::string_view from, std::string_view to) { return moveEntry(from, to, false); }

int copyFile(std::string_view from, std::string_view to, bool failIfExists, const CopyProgress& progress) {
    std::string a, b;
    if (int err = mapped(from, a)) return err;
    if (int err = mapped(to, b)) return err;
    return copyHostFile(a, b, failIfExists, progress);
}

int createFolder(std::string_view path) {
    std::string host;
    if (int err = mapped(path, host)) return err;
    return mkdir(host.c_str(), 0777) == 0 ? kOk : lastError(true);
}

int removeFolder(std::string_view path) {
    std::string host;
    if (int err = mapped(path, host)) return err;
    return rmdir(host.c_str()) == 0 ? kOk : lastError(true);
}

int getFileAttributes(std::string_view path, unsigned& attributes) {
    attributes = INVALID_FILE_ATTRIBUTES;
    std::string host;
    if (int err = mapped(path, host)) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0 && lstat(host.c_str(), &st) != 0) return lastError();
    attributes = attributesFor(S_ISDIR(st.st_mode) ? st.st_mode : (S_IFREG | (st.st_mode & 07777)),
                               lastComponent(host));
    return kOk;
}

int setFileAttributes(std::string_view path, unsigned attributes) {
    std::string host;
    if (int err = mapped(path, host)) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return lastError();
    if (S_ISDIR(st.st_mode)) return kOk;
    mode_t mode = st.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (mode == (st.st_mode & 07777)) return kOk;
    return chmod(host.c_str(), mode) == 0 ? kOk : lastError();
}

int getModificationTime(std::string_view path, std::int64_t& seconds) {
    std::string host;
    if (int err = mapped(path, host)) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return lastError();
    seconds = st.st_mtim.tv_sec;
    return kOk;
}

int setModificationTime(std::string_view path, std::int64_t seconds) {
    std::string host;
    if (int err = mapped(path, host)) return err;
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    return utimensat(AT_FDCWD, host.c_str(), times, 0) == 0 ? kOk : lastError();
}

int getFileSize(std::string_view path, std::uint64_t& size) {
    std::string host;
    if (int err = mapped(path, host)) return err;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) return lastError();
    size = static_cast<std::uint64_t>(st.st_size);
    return kOk;
}

bool pathExists(std::string_view path) {
    std::string host;
    struct stat st;
    return mapped(path, host) == kOk && lstat(host.c_str(), &st) == 0;
}

// lstat follows the links of the folders on the way and not the last
// name, so the mapped path asks exactly about the entry itself.
bool isLink(std::string_view path) {
    std::string host;
    struct stat st;
    return mapped(path, host) == kOk && lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isFolder(std::string_view path) {
    std::string host;
    struct stat st;
    return mapped(path, host) == kOk && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PathStatus pathStatus(std::string_view path) {
    PathStatus status;
    std::string host;
    struct stat st;
    if (mapped(path, host) != kOk || lstat(host.c_str(), &st) != 0) return status;
    status.exists = true;
    status.link = S_ISLNK(st.st_mode);
    if (status.link && stat(host.c_str(), &st) != 0) return status;
    status.followed = true;
    status.folder = S_ISDIR(st.st_mode);
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.modified = st.st_mtim.tv_sec;
    return status;
}

}  // namespace platform
