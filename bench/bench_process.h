#pragma once
// Whole processes for the benchmarks that compare with a command-line
// peer: a program started with an argument vector (never a shell), its
// standard output collected and its wall time taken. LC_ALL is C for every
// run: the texts are Shift-JIS, not the locale's encoding.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ProcessRun {
    std::string output;
    double seconds = 0;
};

// A process started with its standard output to the pipe `output`, which
// the caller reads, closes and then waits for `pid`.
struct SpawnedProcess {
    pid_t pid = 0;
    int output = -1;
};

// Starts argv[0] (looked up on PATH) with `extraEnv` ("NAME=value") added.
inline SpawnedProcess spawnProcess(const std::vector<std::string>& args,
                                   const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> added = extraEnv;
    added.push_back("LC_ALL=C");
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG", 4) != 0) envp.push_back(*e);
    }
    for (std::string& a : added) envp.push_back(a.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    SpawnedProcess started;
    const int rc = posix_spawnp(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    started.output = pipeFds[0];
    return started;
}

// Appends what `fd` gives to `out` until it ends or `out` holds `most` bytes.
inline void readOutput(int fd, std::string& out, std::size_t most = SIZE_MAX) {
    char buf[65536];
    ssize_t n;
    while (out.size() < most && (n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
}

// Runs argv[0] to its end, collecting its output and its wall time.
inline ProcessRun runProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    const auto t0 = std::chrono::steady_clock::now();
    const SpawnedProcess started = spawnProcess(args, extraEnv);
    ProcessRun run;
    readOutput(started.output, run.output);
    close(started.output);
    int status = 0;
    waitpid(started.pid, &status, 0);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status)) throw std::runtime_error(args[0] + " did not end normally");
    return run;
}

}  // namespace bench
