// Inputs that once made the RTF fuzz target fail, and its seed corpus, run
// through what the target does with each, so an old fault cannot return
// unseen: the sanitizers of this build report what the fuzzer found.
#include "fuzz/rich_edit_exercise.h"
#include "support/test_paths.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RtfFuzzReplay, OnceFailingInputsAndSeedsStreamInQueryAndRoundTrip) {
    std::vector<std::string> files = test::filesIn(std::string(DUOPAN_TEST_DATA) + "/platform/ui/rtf");
    std::vector<std::string> seeds = test::filesIn(std::string(DUOPAN_SOURCE_DIR) + "/tests/fuzz/corpus/rtf_stream_in");
    ASSERT_FALSE(seeds.empty());
    files.insert(files.end(), seeds.begin(), seeds.end());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        fuzz::exerciseRichEdit(test::readHostFile(file));
    }
}

}  // namespace
