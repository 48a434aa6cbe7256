/*
 * Tracks running copies with two byte locks on one open file. The constructor takes a shared lock
 * under the gate and keeps it until the destructor closes the file; whileAlone takes the same gate
 * before it looks for a lock held by another opening.
 */
#include "platform/running_copies.h"

#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr off_t kRunningByte = 0;
constexpr off_t kGateByte = 1;

// Holds the gate for its lifetime.
class Gate {
public:
    explicit Gate(int fd) : m_fd(fd) { setFileLock(m_fd, F_WRLCK, kGateByte, 1, true); }
    ~Gate() { setFileLock(m_fd, F_UNLCK, kGateByte, 1, false); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

private:
    int m_fd;
};

}  // namespace

RunningCopies::RunningCopies(const std::string& settingsFolder) {
    m_fd = ::open((settingsFolder + "/.running").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return;
    const Gate gate(m_fd);
    setFileLock(m_fd, F_RDLCK, kRunningByte, 1, true);
}

RunningCopies::~RunningCopies() {
    if (m_fd >= 0) ::close(m_fd);
}

bool RunningCopies::whileAlone(const std::function<void()>& work) const {
    if (m_fd < 0) {
        work();
        return true;
    }
    const Gate gate(m_fd);
    if (lockedByOtherOpening(m_fd, kRunningByte, 1)) return false;
    // The work must not construct another RunningCopies on this folder: that constructor would
    // wait for the gate held here.
    work();
    return true;
}

}  // namespace platform
