#pragma once
// Runs a program for a test and collects what it printed.

#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // standard output
};

ProcessResult runProcess(const std::vector<std::string>& argv);

// Starts a program in the background with its standard input and output
// on the files given (output appended); `ownGroup` puts it in a process
// group of its own, so its children stop with it. -1 when it cannot start.
pid_t spawnProcess(std::vector<std::string> argv, const std::string& input, const std::string& output,
                   bool ownGroup = false);
// True once the process has ended (and it is reaped).
bool processExited(pid_t pid);
// Stops a spawned process (its group with `group`) with SIGTERM, and with
// SIGKILL after ten seconds; waits for it.
void stopProcess(pid_t pid, bool group = false);

// The path of a test helper program built beside the test programs.
std::string helperProgram(const std::string& name);

}  // namespace test
