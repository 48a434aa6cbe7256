#pragma once
// Runs a program for a test and collects what it printed.

#include <string>
#include <vector>

namespace test {

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // standard output
};

ProcessResult runProcess(const std::vector<std::string>& argv);

// The path of a test helper program built beside the test programs.
std::string helperProgram(const std::string& name);

}  // namespace test
