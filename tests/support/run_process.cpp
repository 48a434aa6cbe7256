/*
 * Starts child programs with posix_spawn and collects their end. runProcess is the blocking way:
 * it drains the child's standard output through a pipe, then reaps it. For background programs,
 * spawnProcess returns a pid that the caller later hands to processExited or stopProcess. Once
 * processExited has returned true the child is reaped and its pid may be reused, so it must not be
 * signalled again.
 */
#include "support/run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <thread>

extern char** environ;

namespace test {

pid_t spawnProcess(std::vector<std::string> argv, const std::string& input, const std::string& output,
                   bool ownGroup) {
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    // Append mode lets programs started one after another share one log file; 0600 matters only
    // when the file is created here.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child's own pid the group id, which is what lets stopProcess address
        // the group as -pid.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, raw[0], &actions, &attributes, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return rc == 0 ? pid : -1;
}

bool processExited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void stopProcess(pid_t pid, bool group) {
    if (pid <= 0) return;
    const pid_t target = group ? -pid : pid;
    ::kill(target, SIGTERM);
    // The loop condition itself reaps the child, so a normal end needs no further wait.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10); !processExited(pid);
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(target, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
    }
}

ProcessResult runProcess(const std::vector<std::string>& argv) {
    ProcessResult result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the read loop would never see the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return result;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after the reading: a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

std::string helperProgram(const std::string& name) {
    char self[PATH_MAX];
    // readlink adds no terminator, so one byte is kept back for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    self[n] = '\0';
    return (std::filesystem::path(self).parent_path() / name).string();
}

}  // namespace test
