// PNG and GIF files through the document: opened from a file they become
// the document image, with their status texts; the content decides the
// reader; the picture memory setting bounds them.
#include "codecs/image/picture_test_support.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "platform/status_pane.h"
#include "support/picture_oracle.h"

#include <gtest/gtest.h>

namespace {

class ImagePngGifTest : public test::DocFilesFixture {
protected:
    CPkdDoc doc{&ui, ""};

    void SetUp() override {
        DocFixture::SetUp();
        doc.EnsureSettingsLoaded(1);
    }
    // A picture of the oracle under `name` in the test folder; its system path.
    std::string picture(const char* kind, const std::string& options, const std::string& name,
                        test::OraclePicture* made = nullptr) {
        // The oracle writes through the host path while the document gets the system path; `files`
        // and `dir` name the same folder in the two spellings.
        auto p = test::makeOraclePicture(kind, files / name, options);
        if (!p) ADD_FAILURE() << "picture_oracle.py failed";
        // The copy is made just when the caller asked for it and the oracle succeeded; otherwise
        // `made` keeps its old content.
        if (made && p) *made = *p;
        return dir + "\\" + name;
    }
    std::string shownRgb() const {
        // Turning the document's header and bits into plain RGB lets them be compared with the
        // oracle's pixels whatever the bit depth, palette or row padding.
        codecs::image::Picture shown{doc.img_info, doc.img_bits};
        return test::pictureRgb(shown);
    }
};

TEST_F(ImagePngGifTest, OpenedPngShowsAsTheDocumentPicture) {
    test::OraclePicture png;
    // Type 6 is RGB with alpha. The options run through the five PNG row filters and interlacing
    // in one small picture.
    const std::string path = picture("png", "w=21 h=9 type=6 depth=8 filters=01234 interlace=1", "photo.png", &png);
    ASSERT_EQ(doc.OpenFileByType(path, 0), 1);
    EXPECT_EQ(doc.img_refresh, 1);
    EXPECT_EQ(doc.img_bits_owner, 1);
    EXPECT_EQ(doc.img_src_w, 21);
    EXPECT_EQ(doc.img_src_h, 9);
    EXPECT_EQ(doc.img_hdr_size, 40);
    // 21 pixels of three bytes make 63, padded to 64 for each of the nine rows. The alpha channel
    // takes no space, as the picture is kept at 24 bits.
    EXPECT_EQ(doc.img_bits_size, 9 * 64);
    EXPECT_EQ(shownRgb(), png.rgb);
    ASSERT_FALSE(ui.statusTexts(platform::kPaneRuler).empty());
    EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).back(), "Ping 24 bit");
}

TEST_F(ImagePngGifTest, ContentDecidesTheReaderAndGifStatusShowsDuringAMacro) {
    struct Case {
        const char* kind;
        const char* options;
        const char* name;
        int macro;
        const char* status;  // nullptr: none shown
    } cases[] = {
        {"gif", "w=5 h=5 bits=2", "drawing.gif", 0, "GIF 2 bit"},
        {"gif", "w=5 h=5 bits=8", "named.png", 1, "GIF 8 bit"},  // "GI": the GIF reader, status shown
        {"png", "w=5 h=5 type=3 depth=4", "palette.png", 0, "Ping 4 bit"},
        {"png", "w=5 h=5 type=3 depth=2", "macro.png", 1, nullptr},
    };
    // The second case is a GIF named ".png", so the file's first bytes and not its extension must
    // pick the reader. The two readers also differ during a macro: the GIF status still appears,
    // the PNG one does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::OraclePicture made;
        const std::string path = picture(c.kind, c.options, c.name, &made);
        // Taken before the load, since texts of earlier cases stay in the list.
        const std::size_t before = ui.statusTexts(platform::kPaneRuler).size();
        doc.macro_state = c.macro;
        doc.img_refresh = 0;
        ASSERT_EQ(doc.LoadImageFile(path, 0), 0);
        EXPECT_EQ(shownRgb(), made.rgb);
        if (c.status) {
            ASSERT_EQ(ui.statusTexts(platform::kPaneRuler).size(), before + 1);
            EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).back(), c.status);
        } else {
            EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).size(), before);
        }
    }
}

TEST_F(ImagePngGifTest, PicturesAboveThePictureMemoryOrBrokenFailWithoutABox) {
    const std::string png = picture("png", "w=300 h=200 type=2 depth=8", "big.png");
    const std::string gif = picture("gif", "w=300 h=200 bits=4", "big.gif");
    doc.bmpdata = 100000;  // below 300 × 200 × 3 bytes of rows; GIF's 150 × 200 fit
    doc.img_refresh = 0;
    EXPECT_EQ(doc.LoadImageFile(png, 0), -1);
    EXPECT_EQ(doc.img_bits_owner, 0);
    doc.img_refresh = 0;
    EXPECT_EQ(doc.LoadImageFile(gif, 0), 0);
    // The GIF now fails although its packed 4-bit rows need only about 30000 bytes, so the limit
    // is not measured on those alone. One byte per pixel, 300 × 200 = 60000, lies between the two
    // limits tried here.
    doc.bmpdata = 50000;
    doc.img_refresh = 0;
    EXPECT_EQ(doc.LoadImageFile(gif, 0), -1);
    doc.img_refresh = 0;
    // Only the signature is valid, so the PNG reader is chosen and then finds no usable chunks.
    // Such failures are told by the result of -1 alone, without a message box.
    EXPECT_EQ(doc.LoadImageFile(makeFile("broken.png", "\x89PNG\r\n\x1a\n broken"), 0), -1);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(ImagePngGifTest, RunningMacroCropsDecodedPicturesByItsMargins) {
    struct Case {
        const char* kind;
        const char* options;
        int bits;
    } cases[] = {
        {"png", "w=200 h=100 type=2 depth=8", 24},
        {"png", "w=200 h=100 type=3 depth=1", 1},
        {"gif", "w=200 h=100 bits=4", 4},
    };
    // Margins apply while a macro runs. A margin of 1 removes 48 pixels here: the width is 200 -
    // 48 - 48 = 104 and the height 100 - 48 = 52, since no bottom margin is set.
    doc.macro_state = 1;
    doc.macro_vals[0] = 1;  // top
    doc.macro_vals[1] = 1;  // left
    doc.macro_vals[3] = 1;  // right
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        test::OraclePicture made;
        const std::string path = picture(c.kind, c.options, std::string("crop.") + c.kind, &made);
        doc.img_refresh = 0;
        ASSERT_EQ(doc.LoadImageFile(path, 0), 0);
        // Cropping keeps the bit depth. The left edge falls on a whole byte in each format: 48
        // pixels are 6 bytes at 1 bit, 24 at 4 bits and 144 at 24 bits.
        EXPECT_EQ(doc.img_info.bmiHeader.biBitCount, c.bits);
        ASSERT_EQ(doc.img_src_w, 104);
        ASSERT_EQ(doc.img_src_h, 52);
        std::string kept;  // rows 48 to 99, columns 48 to 151 of the picture
        // The oracle's RGB has no row padding, so a pixel starts at (y × 200 + x) × 3. The first
        // kept row begins at (48 × 200 + 48) × 3 = 28944 and gives 312 bytes.
        for (int y = 48; y < 100; ++y) kept += made.rgb.substr((static_cast<std::size_t>(y) * 200 + 48) * 3, 104 * 3);
        EXPECT_EQ(shownRgb(), kept);
    }
}

}  // namespace
