// The picture step of the conversion entry: a picture of an Office
// document asked for by its label's number is taken from where the
// document's converter registered it, written to its work file and handed
// to the document's picture loader.
#include "convert/conversion_fixture.h"
#include "support/test_paths.h"

#include "platform/file.h"
#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

class PictureStep : public test::ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        c.settings.prog_dir = platform::toSystemPath(files.path());
        platform::createFolder(c.settings.prog_dir + "\\TMP");
        c.loadImageFile = [this](const std::string& path, int) {
            loaded = path;
            return 0;
        };
    }
    std::string fixture(const std::string& name) {
        std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string loaded;
};

TEST_F(PictureStep, AWordDocumentsPictureIsWrittenByItsSignatureAndLoaded) {
    c.jump_target = 1;
    convertFile("report.doc", fixture("word/report.doc"), convert::kKindWord);
    ASSERT_EQ(loaded, c.settings.prog_dir + "\\TMP\\pdftmp.PNG");
    std::string png;
    ASSERT_EQ(platform::readWholeFile(loaded, png), 0);
    EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1A\n"));
    EXPECT_TRUE(png.ends_with(std::string("IEND\xAE\x42\x60\x82", 8))) << "the whole picture, no more";
    EXPECT_EQ(c.doc_kind, convert::kKindPng);
    EXPECT_EQ(c.img_tmp_path, loaded);
}

TEST_F(PictureStep, ANumberWithoutAPictureLoadsNothing) {
    c.jump_target = 7;
    convertFile("report.doc", fixture("word/report.doc"), convert::kKindWord);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(c.doc_kind, convert::kKindWord);
}

}  // namespace
