/*
 * Two pipes join parent and child: one reports that the child holds, the other keeps it waiting
 * until its write end closes.
 */
#include "support/holding_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace test {

HoldingChild::HoldingChild(const Body& body) {
    int ready[2], release[2];
    if (pipe(ready) != 0) return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        close(ready[0]);
        close(release[1]);
        body([&] {
            char c = 'r';
            if (write(ready[1], &c, 1) == 1) (void)!read(release[0], &c, 1);
        });
        _exit(0);
    }
    // With the parent's copy of the write end closed, the read below meets end of file when the
    // child ends without holding, instead of blocking.
    close(ready[1]);
    close(release[0]);
    char c;
    if (m_pid > 0 && read(ready[0], &c, 1) != 1) {
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    close(ready[0]);
    m_release = release[1];
}

HoldingChild::~HoldingChild() { release(); }

void HoldingChild::kill() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

void HoldingChild::release() {
    // Closing sends no byte; the child's read returns 0 and its body goes on.
    if (m_release >= 0) close(std::exchange(m_release, -1));
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace test
