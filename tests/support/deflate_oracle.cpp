/*
 * Hands data to a python script through an input and an output file in the caller's folder and
 * reads the result back, giving nothing when the script's exit code is not 0.
 */
#include "support/deflate_oracle.h"

#include "support/run_process.h"
#include "support/test_paths.h"
#include "support/temp_dir.h"

#include <fstream>

namespace test {
namespace {

std::string scriptPath() { return supportFile("deflate_oracle.py"); }

}  // namespace

std::optional<std::string> zlibDeflate(const std::string& hostDir, const std::string& data,
                                       const DeflateSettings& settings) {
    // The names are fixed, so a second call with the same folder overwrites the files of the
    // first.
    const std::string source = hostDir + "/deflate_in.bin";
    const std::string target = hostDir + "/deflate_out.bin";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script reads it.
    std::ofstream(source, std::ios::binary) << data;
    const ProcessResult run = runProcess({"/usr/bin/python3", scriptPath(), source, target, std::to_string(settings.level),
                                          settings.strategy, std::to_string(settings.syncEvery)});
    if (run.exitCode != 0) return std::nullopt;
    return readHostFile(target);
}

std::optional<std::string> zlibInflate(const std::string& hostDir, const std::string& stream) {
    const std::string source = hostDir + "/inflate_in.bin";
    const std::string target = hostDir + "/inflate_out.bin";
    std::ofstream(source, std::ios::binary) << stream;
    if (runProcess({"/usr/bin/python3", scriptPath(), "inflate", source, target}).exitCode != 0) return std::nullopt;
    return readHostFile(target);
}

}  // namespace test
