#include "support/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kStopLimit = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(20);

std::string scriptPath(const std::string& script) {
    return (std::filesystem::path(__FILE__).parent_path() / script).string();
}

bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& script, std::vector<std::string> args) {
    std::string portFile = m_state / "port";
    std::vector<std::string> argv = {"/usr/bin/python3", scriptPath(script), "--port-file", portFile,
                                     "--parent-pid", std::to_string(getpid())};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    // Its standard output stays off the test's, whose reader would
    // otherwise wait for the server as well; errors still show.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&m_pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + script);
    for (auto deadline = std::chrono::steady_clock::now() + kStartLimit;; std::this_thread::sleep_for(kPoll)) {
        m_port = std::atoi(readHostFile(portFile).c_str());
        if (m_port > 0) return;
        bool ended = exited(m_pid);
        if (ended || std::chrono::steady_clock::now() > deadline) {
            if (ended) m_pid = -1;
            stop();
            throw std::runtime_error(script + " did not start listening");
        }
    }
}

ServerProcess::~ServerProcess() { stop(); }

void ServerProcess::kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void ServerProcess::stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    for (auto deadline = std::chrono::steady_clock::now() + kStopLimit; !exited(m_pid);
         std::this_thread::sleep_for(kPoll)) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            break;
        }
    }
    m_pid = -1;
}

}  // namespace test
