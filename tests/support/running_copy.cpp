/*
 * Drives a helper process through two files: the helper's slot number arrives in the ready file,
 * and creating the stop file asks it to end. Both stop and kill reap the child and set m_pid to 0,
 * the same value a failed start leaves, so a later call or the destructor does nothing.
 */
#include "support/running_copy.h"

#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

extern char** environ;

namespace test {

RunningCopy::RunningCopy(const std::string& program, const std::string& block, const std::string& dir,
                         const std::string& name)
    : m_ready(dir + "/" + name + ".ready"), m_stop(dir + "/" + name + ".stop") {
    std::string path = helperProgram(program);
    std::vector<char*> argv{path.data(), const_cast<char*>(block.c_str()), m_ready.data(), m_stop.data(),
                            nullptr};
    if (posix_spawn(&m_pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) m_pid = 0;
}

RunningCopy::~RunningCopy() { stop(); }

int RunningCopy::slot() const {
    // Up to 3000 rounds of 10 ms, so about 30 seconds before giving up.
    for (int i = 0; i < 3000 && !hostFileExists(m_ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string text = readHostFile(m_ready);
    return text.empty() ? -1 : std::stoi(text);
}

void RunningCopy::stop() {
    if (m_pid == 0) return;
    writeHostFile(m_stop, "");
    int status = 0;
    waitpid(m_pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    m_pid = 0;
}

void RunningCopy::kill() {
    if (m_pid == 0) return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
}

std::string uniqueBlockName() {
    std::random_device rd;
    // The pid separates test programs running at the same time, the random number separates calls
    // within one.
    return "duopan-test-" + std::to_string(getpid()) + "-" + std::to_string(rd());
}

}  // namespace test
