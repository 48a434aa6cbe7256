#pragma once
// Open-file-description locks on byte ranges of a file (fcntl F_OFD_*):
// a lock belongs to one opening of the file, not to the process, so two
// openings in one process exclude each other as two processes do, and
// the kernel drops a lock when its opening is closed, also when the
// process dies.

#include <sys/types.h>

namespace platform {

// Sets (F_RDLCK, F_WRLCK) or drops (F_UNLCK) the lock on the range;
// `wait` waits for a conflicting lock to go. Whether it was set.
bool setFileLock(int fd, short type, off_t start, off_t length, bool wait);

// Whether another opening holds a lock in the range that a write lock
// would conflict with; also when the kernel cannot tell.
bool lockedByOtherOpening(int fd, off_t start, off_t length);

}  // namespace platform
