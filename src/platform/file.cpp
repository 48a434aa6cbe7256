/*
 * Moves bytes between memory and host files, turning system paths into host paths first and errno
 * into Windows codes. An atomic write goes from AtomicFileWriter into a TempFile beside the
 * target, and only commit() brings it to the target's name; until then the destructors undo it.
 * The first error sticks in a writer, so later calls do nothing and return it again. File is the
 * plain handle, which works on the named file directly and sets its error anew with each open,
 * read, write or seek.
 */
#include "platform/file.h"

#include "platform/error_codes.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/stale_temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

namespace platform {

namespace {

int openFlags(File::Mode mode) {
    switch (mode) {
    case File::Mode::Read: return O_RDONLY;
    case File::Mode::WriteCreate: return O_WRONLY | O_CREAT | O_TRUNC;
    // Without O_CREAT a missing file is an error here, unlike in the two write-only modes.
    case File::Mode::ReadWrite: return O_RDWR;
    case File::Mode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

// Reads until `count` bytes or the end; -1 with errno on failure.
ssize_t readFull(int fd, char* buf, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, buf + done, count - done);
        // A signal that interrupts the call before any byte has moved is no failure; the read is
        // simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// Makes a finished rename survive a crash.
void syncFolder(const std::string& hostFolder) {
    int fd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already taken place by now, so a failure here is not reported to the caller.
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace

int readWholeHostFile(const std::string& hostPath, std::string& out) {
    out.clear();
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errorFromErrno(errno);
    char buf[65536];
    int err = kOk;
    for (;;) {
        // A file of 100000 bytes comes as 65536, then 34464, then 0, which ends the loop.
        ssize_t n = readFull(fd, buf, sizeof buf);
        if (n < 0) err = errorFromErrno(errno);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Drops what was read before the failure, so the caller never gets part of a file.
    if (err != kOk) out.clear();
    return err;
}

int readWholeFile(std::string_view systemPath, std::string& out) {
    out.clear();
    HostPath hp = toHostPath(systemPath);
    if (!hp) return hp.error;
    return readWholeHostFile(hp.path, out);
}

int writeFileAtomic(std::string_view systemPath, std::string_view data, unsigned mode) {
    AtomicFileWriter writer(systemPath);
    int err = writer.write(data);
    // When the write failed, commit() is skipped and the writer's destructor removes the
    // temporary.
    return err == kOk ? writer.commit(mode) : err;
}

AtomicFileWriter::AtomicFileWriter(std::string_view systemPath, LinkedTarget links) {
    HostPath target = toHostPath(systemPath);
    if (!target) {
        m_error = target.error;
        return;
    }
    // After a path error above, m_temp stays null; the m_error tests in the other methods keep
    // them from using it.
    m_temp = std::make_unique<TempFile>(target.path, links);
    m_error = m_temp->error();
}

// Defined here because deleting through the unique_ptr needs the complete TempFile, which the
// header only declares ahead of this class.
AtomicFileWriter::~AtomicFileWriter() = default;

int AtomicFileWriter::write(std::string_view data) {
    if (m_error == kOk) m_error = writeAll(m_temp->fd(), data);
    return m_error;
}

int AtomicFileWriter::writeAt(std::uint64_t offset, std::string_view data) {
    for (std::size_t done = 0; m_error == kOk && done < data.size();) {
        // pwrite leaves the file position alone: after 100 bytes written, a writeAt(0, ...) that
        // patches the first 4 still lets the next write() go on at 100.
        const ssize_t n = ::pwrite(m_temp->fd(), data.data() + done, data.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) m_error = errorFromErrno(errno);
        else done += static_cast<std::size_t>(n);
    }
    return m_error;
}

int AtomicFileWriter::commit(unsigned mode, Flush flush) {
    const bool toDisk = flush == Flush::ToDisk;
    // mkostemp creates the file as 0600, so the wanted bits are set here, before the flush and the
    // rename; the target's name never shows the file with the wrong permissions. fchmod is not
    // subject to the umask.
    if (m_error == kOk && fchmod(m_temp->fd(), mode & 07777) != 0) m_error = errorFromErrno(errno);
    if (m_error == kOk && toDisk && fsync(m_temp->fd()) != 0) m_error = errorFromErrno(errno);
    if (m_error == kOk) m_error = m_temp->commit(true);
    // The temporary lay beside the file a link leads to: that folder changed.
    if (m_error == kOk && toDisk) syncFolder(hostFolderOf(m_temp->target()));
    return m_error;
}

std::string hostFolderOf(const std::string& hostPath) {
    std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/a/b" gives "/a", while "/a" gives "/" rather than an empty string.
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

int writeAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errorFromErrno(errno);
        done += static_cast<std::size_t>(n);
    }
    return kOk;
}

File::~File() { close(); }

File::File(File&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_error(std::exchange(other.m_error, 0)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_error = std::exchange(other.m_error, 0);
    }
    return *this;
}

int File::open(std::string_view systemPath, Mode mode) {
    close();
    HostPath hp = toHostPath(systemPath);
    if (!hp) return m_error = hp.error;
    // The 0666 counts only when the mode creates the file, and the umask then takes bits away.
    m_fd = ::open(hp.path.c_str(), openFlags(mode) | O_CLOEXEC, 0666);
    m_error = m_fd < 0 ? errorFromErrno(errno) : kOk;
    return m_error;
}

std::size_t File::read(void* buffer, std::size_t count) {
    ssize_t n = readFull(m_fd, static_cast<char*>(buffer), count);
    m_error = n < 0 ? errorFromErrno(errno) : kOk;
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

int File::write(std::string_view data) {
    return m_error = m_fd < 0 ? kErrorInvalidParameter : writeAll(m_fd, data);
}

std::int64_t File::seek(std::int64_t offset, int whence) {
    off_t pos = lseek(m_fd, offset, whence);
    m_error = pos < 0 ? errorFromErrno(errno) : kOk;
    return pos;
}

std::int64_t File::tell() const { return lseek(m_fd, 0, SEEK_CUR); }

std::int64_t File::size() const {
    struct stat st;
    return fstat(m_fd, &st) == 0 ? st.st_size : -1;
}

int File::close() {
    if (m_fd < 0) return kOk;
    int rc = ::close(m_fd);
    // Forgotten even when close fails: Linux has released the number by then, and closing it again
    // could hit a file opened since.
    m_fd = -1;
    return m_error = rc == 0 ? kOk : errorFromErrno(errno);
}

TempFile::TempFile(const std::string& hostTarget, LinkedTarget links) : m_target(hostTarget), m_links(links) {
    // The links are resolved before the folder is taken, so the temporary lies in the real file's
    // folder and the rename stays within one folder.
    if (links == LinkedTarget::WriteThrough && (m_error = resolveWriteTarget(m_target)) != kOk) return;
    const std::string folder = hostFolderOf(m_target);
    sweepStaleTemporaries(folder);
    m_path = temporaryTemplate(folder);
    // mkostemp writes the name it chose into m_path itself, which the rename and the removal then
    // use.
    m_fd = mkostemp(m_path.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errorFromErrno(errno, true);
        m_path.clear();
    }
}

TempFile::~TempFile() { remove(); }

// Removed while still open: an unheld temporary counts as a dead writer's.
void TempFile::remove() {
    if (!m_path.empty()) unlink(m_path.c_str());
    m_path.clear();
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

int TempFile::commit(bool replace) {
    if (m_error != kOk) return m_error;
    struct stat target;
    // A rename would give this name a new file and leave the other hard links with the old
    // content. ReplaceName wants just that separation, so it goes on to the rename.
    if (replace && m_links == LinkedTarget::WriteThrough && lstat(m_target.c_str(), &target) == 0 &&
        S_ISREG(target.st_mode) && target.st_nlink > 1)
        return replaceInPlace();
    return renameOntoTarget(replace);
}

int TempFile::renameOntoTarget(bool replace) {
    // Closing reports a delayed write failure before the target is
    // replaced; a second descriptor keeps the temporary held until it has
    // its new name, so no other writer takes it for a dead writer's.
    const int held = fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    int rc = ::close(m_fd);
    m_fd = held;
    if (rc != 0) return m_error = errorFromErrno(errno);
    int err = replace ? (::rename(m_path.c_str(), m_target.c_str()) == 0 ? 0 : errno)
                      : renameNoReplace(m_path, m_target);
    // Gives 80 here, where errorFromErrno would turn EEXIST into 183.
    if (err == EEXIST) return m_error = kErrorFileExists;
    if (err != 0) return m_error = errorFromErrno(err);
    // The temporary's name is gone after the rename; an empty m_path tells remove() that there is
    // nothing to unlink. On the failure returns above it stays set, so the destructor still
    // deletes the temporary.
    m_path.clear();
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    return kOk;
}

}  // namespace platform
