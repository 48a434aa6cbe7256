#include "platform/shared_block.h"

#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr int kBlockSize = 256;
constexpr int kSlotCount = 255;      // bytes 0 to 254; 255 is the counter
constexpr off_t kGuardByte = 512;    // in the lock file, apart from the slot bytes
constexpr int kOpenAttempts = 20;

bool ownedByUs(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_uid == geteuid();
}

bool stillLinked(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_nlink > 0;
}

}  // namespace

struct SharedBlock::Impl {
    std::string blockName;
    std::string lockName;
    int lockFd = -1;
    unsigned char* bytes = nullptr;
    int slot = -1;

    ~Impl() {
        if (bytes) munmap(bytes, kBlockSize);
        if (lockFd >= 0) close(lockFd);
    }

    void guard() const { setFileLock(lockFd, F_WRLCK, kGuardByte, 1, true); }
    void unguard() const { setFileLock(lockFd, F_UNLCK, kGuardByte, 1, false); }
    bool anySlotHeld() const { return lockedByOtherOpening(lockFd, 0, kSlotCount); }

    // Opens the lock file and takes the guard on a file that is still the
    // one of that name: a copy that removed it between our open and our
    // guard leaves us an unlinked file, so open again.
    bool openGuarded() {
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            lockFd = shm_open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (lockFd < 0) return false;
            if (!ownedByUs(lockFd)) break;
            guard();
            if (stillLinked(lockFd)) return true;
            close(lockFd);
            lockFd = -1;
        }
        if (lockFd >= 0) close(lockFd);
        lockFd = -1;
        return false;
    }

    // With the guard held: maps the block, creating it if missing, and
    // zeroes it when no running copy holds a slot.
    bool mapBlock() {
        int fd = shm_open(blockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        struct stat st {};
        bool ok = ownedByUs(fd) && fstat(fd, &st) == 0 &&
                  (st.st_size >= kBlockSize || ftruncate(fd, kBlockSize) == 0);
        void* map = ok ? mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        close(fd);
        if (map == MAP_FAILED) return false;
        bytes = static_cast<unsigned char*>(map);
        if (!anySlotHeld()) std::memset(bytes, 0, kBlockSize);
        return true;
    }

    int freeSlot() const {
        for (int i = 0; i < kSlotCount; ++i) {
            if (bytes[i] == '2') continue;
            if (bytes[i] == '1' && lockedByOtherOpening(lockFd, i, 1)) continue;
            if (setFileLock(lockFd, F_WRLCK, i, 1, false)) return i;
        }
        return -1;
    }

    // With the guard held: removes the block when no copy holds a slot and
    // the names are still ours (not already removed and made anew).
    void unlinkIfLast() const {
        if (anySlotHeld() || !stillLinked(lockFd)) return;
        shm_unlink(blockName.c_str());
        shm_unlink(lockName.c_str());
    }
};

SharedBlock::SharedBlock(std::string name) : m_impl(std::make_unique<Impl>()) {
    std::string base = "/" + name + "-" + std::to_string(geteuid());
    m_impl->blockName = base;
    m_impl->lockName = base + ".lock";
    if (!m_impl->openGuarded()) return;
    m_impl->mapBlock();
    m_impl->unguard();
}

SharedBlock::~SharedBlock() { release(); }

bool SharedBlock::valid() const { return m_impl->bytes != nullptr; }

std::optional<int> SharedBlock::claimSlot() {
    if (!valid()) return std::nullopt;
    if (m_impl->slot < 0) {
        m_impl->guard();
        m_impl->slot = m_impl->freeSlot();
        if (m_impl->slot >= 0) m_impl->bytes[m_impl->slot] = '1';
        m_impl->unguard();
    }
    if (m_impl->slot < 0) return std::nullopt;
    return m_impl->slot;
}

void SharedBlock::release() {
    if (!valid()) return;
    m_impl->guard();
    if (m_impl->slot >= 0) {
        m_impl->bytes[m_impl->slot] = '2';
        setFileLock(m_impl->lockFd, F_UNLCK, m_impl->slot, 1, false);
        m_impl->slot = -1;
    }
    m_impl->unlinkIfLast();
    m_impl->unguard();
}

int SharedBlock::scheduleCounter() const { return valid() ? m_impl->bytes[kSlotCount] : 0; }

void SharedBlock::incrementScheduleCounter() {
    if (!valid()) return;
    m_impl->guard();
    if (m_impl->bytes[kSlotCount] < 255) ++m_impl->bytes[kSlotCount];
    m_impl->unguard();
}

}  // namespace platform
