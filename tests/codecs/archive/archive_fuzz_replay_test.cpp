// Inputs that once made the archive fuzz targets fail, and their seed
// corpora, run through what the targets do with each, so an old fault
// cannot return unseen: the sanitizers of this build report it.
//
// inflate-slow-symbol-room.bin: a match decoded one symbol at a time right
// after the fast loop had used the output's spare room.

#include "fuzz/archive_exercise.h"
#include "support/test_paths.h"
#include "platform/host_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ArchiveFuzzReplay, OnceFailingInputsAndSeedsDecodeSafely) {
    std::vector<std::string> files = test::filesIn(std::string(DUOPAN_TEST_DATA) + "/codecs/archive");
    for (const char* corpus : {"inflate", "zip_directory"}) {
        const std::vector<std::string> seeds = test::filesIn(std::string(DUOPAN_SOURCE_DIR) + "/tests/fuzz/corpus/" + corpus);
        ASSERT_FALSE(seeds.empty()) << corpus;
        files.insert(files.end(), seeds.begin(), seeds.end());
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = test::readHostFile(file);
        fuzz::inflateStream(bytes);
        fuzz::walkZip(bytes);
    }
}

TEST(ArchiveFuzzReplay, LzhSeedsExtractSafely) {
    const test::TempDir scratch;
    const std::vector<std::string> seeds = test::filesIn(std::string(DUOPAN_SOURCE_DIR) + "/tests/fuzz/corpus/lzh");
    ASSERT_FALSE(seeds.empty());
    for (const std::string& file : seeds) {
        SCOPED_TRACE(file);
        fuzz::extractLzh(test::readHostFile(file), platform::toSystemPath(scratch / "out"));
    }
}

}  // namespace
