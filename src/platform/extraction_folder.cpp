#include "platform/extraction_folder.h"

#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/stale_temporaries.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Tries at free temporary names before giving up, as mkostemp does.
constexpr int kNameTries = 100;

bool isLinkAt(int at, const std::string& name) {
    struct stat st;
    return fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

ExtractionFolder::ExtractionFolder(std::string_view systemPath) {
    const HostPath host = toHostPath(systemPath);
    if (!host) {
        m_error = host.error;
        return;
    }
    if (mkdir(host.path.c_str(), 0777) != 0 && errno != EEXIST) {
        m_error = errorFromErrno(errno, true);
        return;
    }
    // The extraction folder itself may be a link the user made: it is followed.
    m_root = m_entered = ::open(host.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_root < 0) {
        m_error = errorFromErrno(errno, true);
        return;
    }
    sweepOnce(m_root);
}

ExtractionFolder::~ExtractionFolder() {
    closeEntered();
    if (m_root >= 0) ::close(m_root);
}

void ExtractionFolder::closeEntered() {
    if (m_entered >= 0 && m_entered != m_root) ::close(m_entered);
    m_entered = m_root;
    m_enteredParts.clear();
}

void ExtractionFolder::sweepOnce(int fd) {
    struct stat st;
    if (fstat(fd, &st) == 0 && m_swept.emplace(st.st_dev, st.st_ino).second) sweepStaleTemporariesIn(fd);
}

int ExtractionFolder::openFolder(int at, const std::string& name, bool& link) {
    int fd = openat(at, name.c_str(), kFolderFlags);
    if (fd < 0 && errno == ENOENT && mkdirat(at, name.c_str(), 0777) == 0) fd = openat(at, name.c_str(), kFolderFlags);
    if (fd < 0) link = isLinkAt(at, name);
    return fd;
}

ExtractionFolder::Entered ExtractionFolder::enter(const std::vector<std::string>& parts, std::size_t count) {
    if (m_root < 0) return Entered::failed;
    // Members of one folder mostly follow each other: that folder stays entered.
    if (count == m_enteredParts.size() && std::equal(parts.begin(), parts.begin() + count, m_enteredParts.begin()))
        return Entered::ok;
    closeEntered();
    int at = m_root;
    for (std::size_t i = 0; i < count; ++i) {
        bool link = false;
        const int fd = openFolder(at, parts[i], link);
        if (at != m_root) ::close(at);
        if (fd < 0) return link ? Entered::link : Entered::failed;
        sweepOnce(fd);
        at = fd;
    }
    m_entered = at;
    m_enteredParts.assign(parts.begin(), parts.begin() + count);
    return Entered::ok;
}

bool ExtractionFolder::holds(const std::string& name) const {
    struct stat st;
    return fstatat(m_entered, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

ExtractedFile::ExtractedFile(int folderFd, std::string name) : m_folder(folderFd), m_name(std::move(name)) {
    for (int tries = 0; m_fd < 0 && tries < kNameTries; ++tries) {
        std::uint64_t random = 0;
        // Without the kernel's random bytes, the tries still give other names.
        if (getrandom(&random, sizeof random, 0) != sizeof random) random = static_cast<std::uint64_t>(tries);
        m_temp = temporaryName(random);
        m_fd = openat(m_folder, m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST) break;
    }
    if (m_fd < 0) {
        m_error = errorFromErrno(errno, true);
        m_temp.clear();
    }
}

ExtractedFile::~ExtractedFile() { remove(); }

// Removed while still open: an unheld temporary counts as a dead writer's.
void ExtractedFile::remove() {
    if (!m_temp.empty()) unlinkat(m_folder, m_temp.c_str(), 0);
    m_temp.clear();
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

int ExtractedFile::write(std::string_view data) {
    if (m_error == kOk) m_error = writeAll(m_fd, data);
    return m_error;
}

int ExtractedFile::commit(unsigned mode, std::int64_t seconds, bool flush) {
    if (m_error != kOk) return m_error;
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    if (fchmod(m_fd, mode & 07777) != 0 || (seconds != 0 && futimens(m_fd, times) != 0) ||
        (flush && fsync(m_fd) != 0))
        return m_error = errorFromErrno(errno);
    // Closing reports a delayed write failure before the name is replaced;
    // a second descriptor keeps the temporary held until it has its name,
    // so no other writer takes it for a dead writer's.
    const int held = fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    const int closed = ::close(m_fd);
    m_fd = held;
    if (closed != 0) return m_error = errorFromErrno(errno);
    if (renameat(m_folder, m_temp.c_str(), m_folder, m_name.c_str()) != 0) return m_error = errorFromErrno(errno);
    m_temp.clear();
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    return kOk;
}

}  // namespace platform
