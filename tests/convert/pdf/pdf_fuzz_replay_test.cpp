// The seed corpora of the PDF fuzz targets run through what the targets
// do with each, so an old fault cannot return unseen: the sanitizers of
// this build, and the targets' own bound checks, report it.
#include "fuzz/pdf_content_exercise.h"
#include "support/test_paths.h"
#include "fuzz/pdf_exercise.h"
#include "fuzz/pdf_font_exercise.h"
#include "fuzz/pdf_image_exercise.h"
#include "fuzz/stream_decoder_exercise.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> seeds(const char* corpus) {
    const auto files = test::filesIn(std::string(DUOPAN_SOURCE_DIR) + "/tests/fuzz/corpus/" + corpus);
    EXPECT_FALSE(files.empty()) << corpus;
    return files;
}

TEST(PdfFuzzReplay, SeedsReadSafely) {
    for (const std::string& file : seeds("pdf_objects")) fuzz::readPdfObjects(test::readHostFile(file));
    for (const std::string& file : seeds("pdf_content")) fuzz::interpretPdfContent(test::readHostFile(file));
    for (const std::string& file : seeds("pdf_fonts")) fuzz::readPdfFonts(test::readHostFile(file));
    for (const std::string& file : seeds("ascii85_decode")) fuzz::decodeAscii85(test::readHostFile(file));
    for (const std::string& file : seeds("lzw_decode")) fuzz::decodeLzw(test::readHostFile(file));
    test::TempDir work;
    const std::string folder = platform::toSystemPath(work.path());
    platform::createFolder(folder + "\\TMP");
    for (const std::string& file : seeds("pdf_images"))
        for (int letter : {'a', 'f'}) fuzz::extractPdfPictures(test::readHostFile(file), folder, letter);
}

}  // namespace
