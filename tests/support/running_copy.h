#pragma once
// A running copy of a helper program that claims an instance slot: it is
// started as "<program> <block> <ready file> <stop file>", writes the slot
// it claimed into the ready file and ends normally once the stop file
// exists. Used by the tests of the shared block and of the document's slot.

#include <sys/types.h>

#include <string>

namespace test {

class RunningCopy {
public:
    // Starts the helper program `program` (built beside the tests) on the
    // block; its files are `name`.ready and `name`.stop in `dir`.
    RunningCopy(const std::string& program, const std::string& block, const std::string& dir,
                const std::string& name);
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // The slot the copy claimed once it reported it; -1 when it never did.
    int slot() const;
    // A normal end: the copy releases its slot (a failed exit fails the test).
    void stop();
    // A crash: the copy ends without releasing anything.
    void kill();

private:
    std::string m_ready;
    std::string m_stop;
    pid_t m_pid = 0;
};

// A block name no other test or running program uses.
std::string uniqueBlockName();

}  // namespace test
