// Inputs that once made the RTF fuzz target fail, and its seed corpus, run
// through what the target does with each, so an old fault cannot return
// unseen: the sanitizers of this build report what the fuzzer found.
#include "fuzz/rich_edit_exercise.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RtfFuzzReplay, OnceFailingInputsAndSeedsStreamInQueryAndRoundTrip) {
    std::vector<std::string> files = filesIn(std::string(DUOPAN_TEST_DATA) + "/platform/ui/rtf");
    std::vector<std::string> seeds = filesIn(std::string(DUOPAN_SOURCE_DIR) + "/tests/fuzz/corpus/rtf_stream_in");
    ASSERT_FALSE(seeds.empty());
    files.insert(files.end(), seeds.begin(), seeds.end());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        fuzz::exerciseRichEdit(test::readHostFile(file));
    }
}

}  // namespace
