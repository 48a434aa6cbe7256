#pragma once
// A forked child process that makes something, holds it and waits: a
// writer in the middle of a write, a running copy holding its lock. The
// child runs `body`, which calls its argument once what it holds is made;
// that reports ready to the parent and waits until the parent releases
// the child (at destruction: the body then returns and the child ends
// normally) or kills it (SIGKILL: nothing is undone, as in a crash).

#include <sys/types.h>

#include <functional>

namespace test {

class HoldingChild {
public:
    using Body = std::function<void(const std::function<void()>& holdUntilReleased)>;
    // Returns once the child holds (or ended without holding: pid() -1).
    explicit HoldingChild(const Body& body);
    ~HoldingChild();
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    pid_t pid() const { return m_pid; }
    // SIGKILL, and waits until the child is gone.
    void kill();
    // Lets the body return; waits until the child has ended.
    void release();

private:
    pid_t m_pid = -1;
    int m_release = -1;
};

}  // namespace test
