/*
 * Keeps a python server running for the lifetime of the object. The port file in the private
 * temporary folder is how the script reports that it is ready, and the constructor returns only
 * once it holds a positive number. Both kill and stop leave m_pid at -1, which stopProcess
 * ignores, so the destructor may follow either.
 */
#include "support/server_process.h"

#include "support/run_process.h"
#include "support/test_paths.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace test {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(30);
constexpr auto kPoll = std::chrono::milliseconds(20);

std::string scriptPath(const std::string& script) { return supportFile(script.c_str()); }


}  // namespace

ServerProcess::ServerProcess(const std::string& script, std::vector<std::string> args) {
    std::string portFile = m_state / "port";
    std::vector<std::string> argv = {"/usr/bin/python3", scriptPath(script), "--port-file", portFile,
                                     "--parent-pid", std::to_string(getpid())};
    argv.insert(argv.end(), args.begin(), args.end());
    // Its standard output stays off the test's, whose reader would
    // otherwise wait for the server as well; errors still show.
    m_pid = spawnProcess(argv, "/dev/null", "/dev/null");
    if (m_pid <= 0) throw std::runtime_error("cannot start " + script);
    for (auto deadline = std::chrono::steady_clock::now() + kStartLimit;; std::this_thread::sleep_for(kPoll)) {
        // A missing or still empty file converts to 0, which counts as not ready yet.
        m_port = std::atoi(readHostFile(portFile).c_str());
        if (m_port > 0) return;
        bool ended = processExited(m_pid);
        if (ended || std::chrono::steady_clock::now() > deadline) {
            // processExited has already reaped the child, so stop() must not signal that pid.
            if (ended) m_pid = -1;
            // The destructor does not run when the constructor throws, so a live server is stopped
            // here.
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
    stopProcess(m_pid);
    m_pid = -1;
}

}  // namespace test
