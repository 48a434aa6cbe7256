#include "platform/stale_temporaries.h"

#include "platform/clock.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform {

namespace {

constexpr std::string_view kTempPrefix = ".~duopan-";
constexpr std::string_view kTempRandom = "XXXXXX";  // what mkostemp replaces
constexpr std::int64_t kSweepIntervalMs = 60'000;
constexpr std::size_t kSweptFoldersKept = 1024;  // beyond this, expired entries are dropped

bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// The writer's process id in a temporary's name ".~duopan-<pid>-XXXXXX",
// or 0 when the name is not of exactly that form.
pid_t writerOfTemporary(std::string_view name) {
    if (!name.starts_with(kTempPrefix)) return 0;
    name.remove_prefix(kTempPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || name[0] == '0') return 0;
    const std::string_view random = name.substr(dash + 1);
    if (random.size() != kTempRandom.size()) return 0;
    for (char c : random)
        if (!isAsciiAlnum(c)) return 0;
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
    return ec == std::errc() && end == name.data() + dash ? pid : 0;
}

// Whether the process `pid` has the file `file` open; also when its
// descriptors cannot be read (another user's process), as nothing then
// tells that it does not.
bool holdsOpen(pid_t pid, const struct stat& file) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(fds.c_str()), closedir);
    if (!dir) return true;
    while (const dirent* e = readdir(dir.get())) {
        struct stat st;
        if (e->d_name[0] != '.' && fstatat(dirfd(dir.get()), e->d_name, &st, 0) == 0 &&
            st.st_dev == file.st_dev && st.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// Whether the writer of the temporary `file` is gone. A writer holds its
// temporary open until it is renamed or removed (TempFile), so a process
// with the writer's id that does not hold it is another one that got the
// id again.
bool writerIsGone(pid_t pid, const struct stat& file) {
    if (kill(pid, 0) != 0) return errno == ESRCH;
    return !holdsOpen(pid, file);
}

void removeStaleTemporaries(DIR* dir) {
    const uid_t me = geteuid();
    while (const dirent* e = readdir(dir)) {
        const pid_t pid = writerOfTemporary(e->d_name);
        struct stat st;
        if (pid <= 0 || fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == me && writerIsGone(pid, st)) unlinkat(dirfd(dir), e->d_name, 0);
    }
}

// The folders this process swept lately, by path, with the folder's
// identity (a folder made anew under the path is due at once) and the time
// of the sweep. The one process-wide memo of the platform: a sweep is an
// optimisation, so forgetting a folder only costs one listing more.
class SweptFolders {
public:
    // Whether the folder is due for a sweep; notes it as swept now if so.
    bool takeDue(const std::string& path, const struct stat& folder) {
        const std::int64_t now = steadyMilliseconds();
        const Sweep sweep{folder.st_dev, folder.st_ino, now};
        std::lock_guard lock(m_mutex);
        auto [at, added] = m_swept.try_emplace(path, sweep);
        if (!added && at->second.sameFolder(sweep) && now - at->second.at < kSweepIntervalMs) return false;
        at->second = sweep;
        if (m_swept.size() > kSweptFoldersKept) dropExpired(now);
        return true;
    }

private:
    struct Sweep {
        dev_t device;
        ino_t inode;
        std::int64_t at;
        bool sameFolder(const Sweep& other) const { return device == other.device && inode == other.inode; }
    };
    void dropExpired(std::int64_t now) {
        for (auto it = m_swept.begin(); it != m_swept.end();)
            it = now - it->second.at >= kSweepIntervalMs ? m_swept.erase(it) : std::next(it);
    }
    std::mutex m_mutex;
    std::map<std::string, Sweep> m_swept;
};

SweptFolders& sweptFolders() {
    static SweptFolders folders;
    return folders;
}

}  // namespace

std::string temporaryTemplate(const std::string& hostFolder) {
    return hostFolder + "/" + std::string(kTempPrefix) + std::to_string(getpid()) + "-" + std::string(kTempRandom);
}

std::string temporaryName(std::uint64_t random) {
    constexpr std::string_view kAlnum = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string name = std::string(kTempPrefix) + std::to_string(getpid()) + "-";
    for (std::size_t i = 0; i < kTempRandom.size(); ++i, random /= kAlnum.size()) name += kAlnum[random % kAlnum.size()];
    return name;
}

void sweepStaleTemporaries(const std::string& hostFolder) {
    struct stat folder;
    if (stat(hostFolder.c_str(), &folder) != 0 || !sweptFolders().takeDue(hostFolder, folder)) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostFolder.c_str()), closedir);
    if (dir) removeStaleTemporaries(dir.get());
}

void sweepStaleTemporariesIn(int folderFd) {
    const int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
    if (dir) removeStaleTemporaries(dir.get());
    else ::close(fd);
}

}  // namespace platform
