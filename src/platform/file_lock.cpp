/*
 * Both functions describe a byte range from the file's start to fcntl, one to change a lock, the
 * other only to ask.
 */
#include "platform/file_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace platform {

bool setFileLock(int fd, short type, off_t start, off_t length, bool wait) {
    // The zeroed l_pid is required: F_OFD_ commands fail with EINVAL otherwise.
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    int rc;
    do {
        rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (rc != 0 && wait && errno == EINTR);
    return rc == 0;
}

bool lockedByOtherOpening(int fd, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;  // unsure: keep what exists
    // F_GETLK-style calls overwrite l_type with F_UNLCK only when nothing conflicts.
    return fl.l_type != F_UNLCK;
}

}  // namespace platform
