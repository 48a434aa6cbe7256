// The seed corpus of the xlsx reader's fuzz target run through what the
// target does with each (an input that once read past its part among
// them), so an old fault cannot return unseen: the sanitizers of this
// build, and the target's own bound checks, report it.
#include "fuzz/xlsx_exercise.h"
#include "support/test_paths.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(XlsxFuzzReplay, SeedsReadSafely) {
    const auto files = test::filesIn(std::string(DUOPAN_SOURCE_DIR) + "/tests/fuzz/corpus/xlsx_workbook");
    EXPECT_GE(files.size(), 2u);
    for (const std::string& file : files) fuzz::readXlsxParts(test::readHostFile(file));
}

}  // namespace
