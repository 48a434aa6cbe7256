// TIFF files through the document: whatever their name, the content
// hands them to the TIFF reader; the picture becomes the document image
// and the status names its compression and colours, also while a key
// macro runs and also when the compression is one the reader refuses.
#include "codecs/image/picture_test_support.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "platform/status_pane.h"

#include <gtest/gtest.h>

namespace {

class ImageTiffTest : public test::DocFilesFixture {
protected:
    CPkdDoc doc{&ui, ""};
    void SetUp() override {
        DocFixture::SetUp();
        doc.EnsureSettingsLoaded(1);
    }
    std::string lastStatus() {
        const auto& texts = ui.statusTexts(platform::kPaneRuler);
        return texts.empty() ? "" : texts.back();
    }
};

TEST_F(ImageTiffTest, ContentHandsATiffToItsReaderAndTheStatusShowsDuringAMacro) {
    struct Case {
        const char* fixture;
        const char* name;
        int macro;
        const char* status;
    } cases[] = {
        {"tiff_rgb_lzw_predictor", "photo.tif", 0, "LZW compression , RGB direct"},
        {"tiff_rgb_packbits_be", "named.gif", 1, "PackBits compression , RGB direct"},  // "MM": big-endian TIFF
        {"tiff_palette16_none", "named.png", 0, "Uncompressed , RGB Palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = makeFile(c.name, test::imageFixture(std::string(c.fixture) + ".tif"));
        doc.macro_state = c.macro;
        doc.img_refresh = 0;
        ASSERT_EQ(doc.LoadImageFile(path, 0), 0);
        EXPECT_EQ(doc.img_src_w, 40);
        EXPECT_EQ(doc.img_src_h, 30);
        EXPECT_EQ(test::pictureRgb({doc.img_info, doc.img_bits}), test::imageFixture(std::string(c.fixture) + ".rgb"));
        EXPECT_EQ(lastStatus(), c.status);
    }
}

TEST_F(ImageTiffTest, AnUnreadCompressionIsNamedInTheStatusAndFailsWithoutABox) {
    std::string file = test::imageFixture("tiff_rgb_none.tif");
    const std::string uncompressed("\x03\x01\x03\x00\x01\x00\x00\x00\x01\x00", 10);  // tag 259, SHORT, 1, 1
    const std::size_t at = file.find(uncompressed);
    ASSERT_NE(at, std::string::npos);
    file[at + 8] = 7;
    doc.img_refresh = 0;
    EXPECT_EQ(doc.LoadImageFile(makeFile("jpeg-in-tiff.tif", file), 0), -1);
    EXPECT_EQ(doc.img_bits_owner, 0);
    EXPECT_EQ(lastStatus(), "Other compression , RGB direct");
    EXPECT_TRUE(ui.boxes().empty());
}

}  // namespace
