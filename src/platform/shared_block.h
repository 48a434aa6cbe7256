#pragma once
// The named 256-byte block that all running copies of the program share:
// bytes 0 to 254 are one slot per running copy ('1' while it runs, '2' after
// it ended, anything else free), byte 255 counts schedule saves (up to 255).
//
// POSIX shared memory per user ("/<name>-<uid>"), with a lock file beside
// it ("/<name>-<uid>.lock", also in shared memory). A running copy holds an
// open-file-description lock on the lock file's byte of its slot for as
// long as it runs; the kernel drops it when the copy ends in any way. So:
// - a slot that reads '1' but whose lock nobody holds belongs to a copy
//   that died, and is free again;
// - a block opened while no slot lock is held is left over from copies
//   that all ended or died, and is zeroed first;
// - the copy that releases the last held slot removes the block and the
//   lock file; a copy that dies last leaves them for the next start to zero.
// One more byte of the lock file is locked briefly around each claim,
// release and counter step, so two copies never take the same slot and no
// copy opens a block that is being removed.

#include <memory>
#include <optional>
#include <string>

namespace platform {

class SharedBlock {
public:
    // Opens (or creates) the block of this name for the current user.
    explicit SharedBlock(std::string name = "pkddumy");
    // Releases a claimed slot (as release()) and closes the block.
    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // Whether the block could be opened; when not, claimSlot gives nothing
    // and the counter reads 0.
    bool valid() const;

    // Claims the first slot that is neither running ('1' with a live owner)
    // nor ended ('2'); its index 0 to 254, or nothing when all are taken or
    // the block could not be opened. A second call gives the same slot.
    std::optional<int> claimSlot();
    // Marks the claimed slot ended ('2') and drops its lock; when no other
    // copy holds a slot, removes the block. Safe to call more than once.
    void release();

    // Byte 255: the schedule change counter.
    int scheduleCounter() const;
    void incrementScheduleCounter();  // stops at 255

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
