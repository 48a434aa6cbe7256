// JPEG files opened through the document: the picture the codec decodes
// becomes the document image, the status pane names its components, and a
// file the decoder refuses leaves no picture.
#include "codecs/image/jpeg_oracle.h"
#include "codecs/image/jpeg_reader.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "platform/status_pane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ImageJpegTest : public test::DocFilesFixture {
protected:
    CPkdDoc doc{&ui, ""};
    test::TempDir work;

    void SetUp() override {
        DocFixture::SetUp();
        // Loads the settings before a picture is opened; `bmpdata`, the picture memory limit used
        // below, is one of them.
        doc.EnsureSettingsLoaded(1);
    }
    std::string jpeg(int channels, std::vector<std::string> args) {
        auto file = test::cjpeg(work, test::syntheticPicture(33, 17, channels), std::move(args));
        // An ASSERT cannot be used in a function that returns a value, so a failed encoding is
        // recorded here and an empty string goes back to the test.
        EXPECT_TRUE(file);
        return file.value_or("");
    }
};

TEST_F(ImageJpegTest, APhotographBecomesTheDocumentImageWithItsStatus) {
    struct Case {
        const char* name;
        int channels;
        int cmykFlag;
        const char* status;  // null: none while a macro runs
        int cmykAfter;
        int macroState;
    } cases[] = {
        {"colour.jpg", 3, 0, "Jpeg 3 color", 0, 0},
        {"marked.jpg", 3, 1, "Jpeg 3 color cmy", 1, 0},
        {"grey.jpeg", 1, 1, "Jpeg 1 color", 0, 0},  // one component clears the flag
        {"macro.jpg", 3, 0, nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = jpeg(c.channels, c.channels == 1 ? std::vector<std::string>{"-grayscale"}
                                                                     : std::vector<std::string>{});
        // Cleared in each round, so the 1 expected below comes from this load and not from the one
        // before.
        doc.img_refresh = 0;
        doc.macro_state = c.macroState;
        // The pane's texts pile up over the cases, so the count is compared before and after the
        // load: one more normally, none while a macro runs.
        const std::size_t statusCount = ui.statusTexts(platform::kPaneRuler).size();
        ASSERT_EQ(doc.LoadImageFile(makeFile(c.name, bytes), c.cmykFlag), 0);
        EXPECT_EQ(doc.img_refresh, 1);
        EXPECT_EQ(doc.img_bits_owner, 1);
        EXPECT_EQ(doc.jpeg_cmyk, c.cmykAfter);
        EXPECT_EQ(doc.img_src_w, 33);
        EXPECT_EQ(doc.img_src_h, 17);
        EXPECT_EQ(doc.img_hdr_size, 40);
        // A row of 33 pixels takes 99 bytes at 24 bits and is padded to a multiple of four, hence
        // 100 bytes for each of the 17 rows. The grey file has the same size because it is
        // expanded to 24 bits too.
        EXPECT_EQ(doc.img_bits_size, 100 * 17);
        const BITMAPINFOHEADER& h = doc.img_info.bmiHeader;
        EXPECT_EQ(h.biBitCount, 24);
        // 3780 pixels per metre is about 96 dpi.
        EXPECT_EQ(h.biXPelsPerMeter, 3780);
        if (c.status) {
            ASSERT_EQ(ui.statusTexts(platform::kPaneRuler).size(), statusCount + 1);
            EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).back(), c.status);
        } else {
            EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).size(), statusCount);
        }
        // The document holds the decoded rows as the codec gave them.
        const codecs::image::JpegLoad direct = codecs::image::readJpeg(bytes, doc.bmpdata);
        ASSERT_EQ(direct.result, 0);
        EXPECT_EQ(doc.img_bits, direct.picture.bits);
    }
}

TEST_F(ImageJpegTest, ARefusedJpegLeavesNoPicture) {
    // A good picture comes first, so that the owner flag of 0 below shows the old picture was
    // dropped. Quality 10 yields SOF1 because the quantisation steps are scaled by five: 99
    // becomes 495, too large for the 8-bit tables of baseline files.
    ASSERT_EQ(doc.LoadImageFile(makeFile("first.jpg", jpeg(3, {})), 0), 0);
    // Progressive, arithmetic-coded, extended sequential (SOF1), and a file
    // with no frame or scan at all.
    for (const std::string& bytes : {jpeg(3, {"-progressive"}), jpeg(3, {"-arithmetic"}), jpeg(3, {"-quality", "10"}),
                                     std::string("\xFF\xD8\xFF\xD9", 4)}) {
        doc.img_refresh = 0;
        // The two calls report a refusal differently: `LoadJpeg` returns 0, while `LoadImageFile`
        // turns it into -1.
        EXPECT_EQ(doc.LoadJpeg(bytes), 0);
        EXPECT_EQ(doc.LoadImageFile(makeFile("bad.jpg", bytes), 0), -1);
        EXPECT_EQ(doc.img_bits_owner, 0);
        EXPECT_EQ(doc.img_refresh, 0);
    }
}

TEST_F(ImageJpegTest, TheOpenDispatcherShowsAJpegAsAPicture) {
    // With 2x2 sampling the file is coded in blocks of 16 by 16 pixels, so 33 by 17 is stored as
    // 48 by 32. The sizes checked below show that the padding is cut off again.
    const std::string path = makeFile("photo.jpg", jpeg(3, {"-sample", "2x2"}));
    ASSERT_EQ(doc.OpenFileByType(path, 0), 1);
    EXPECT_EQ(doc.img_refresh, 1);
    EXPECT_EQ(doc.img_info.bmiHeader.biWidth, 33);
    EXPECT_EQ(doc.img_info.bmiHeader.biHeight, 17);
}

}  // namespace
