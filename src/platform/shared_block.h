#pragma once
// The named 256-byte block that all running copies of the program share:
// bytes 0 to 254 are one slot per running copy ('1' while it runs, '2' after
// it ended, anything else free), byte 255 counts schedule saves (up to 255).
//
// POSIX shared memory per user, with a lock per running copy so that the
// slot of a copy that crashed is free again, and the last copy to end
// removes the block: the next copy starts from a zeroed block.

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

    bool valid() const;

    // Claims the first slot that is neither running ('1' with a live owner)
    // nor ended ('2'); its index 0 to 254, or nothing when all are taken or
    // the block could not be opened.
    std::optional<int> claimSlot();
    // Marks the claimed slot ended ('2'); the last copy removes the block.
    void release();

    // Byte 255: the schedule change counter.
    int scheduleCounter() const;
    void incrementScheduleCounter();  // stops at 255

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace platform
