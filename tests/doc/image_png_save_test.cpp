// The PNG save codes through the document's entries over real files: the
// depth each code writes, the fixed palettes of the reduced codes, a
// palette source kept at its depth by WriteImageFile and by the reduced
// code of that depth, every file read back by the picture reader.
#include "codecs/image/picture_test_support.h"
#include "codecs/image/png_reader.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "doc/view_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kCap = 52428800;

class ImagePngSaveTest : public test::DocFilesFixture {
protected:
    CPkdDoc doc{&ui, ""};

    void SetUp() override {
        DocFixture::SetUp();
        doc.EnsureSettingsLoaded(1);
    }
    codecs::image::Picture readBack(const std::string& name) {
        auto load = codecs::image::readPng(test::readHostFile(files / name), kCap);
        EXPECT_EQ(load.error, "") << name;
        return load.picture;
    }
};

// One row of four pixels: (200, 100, 100), (100, 100, 100) and two of the
// channel sums 431 and 430 that divide white from black at 1 bit.
TEST_F(ImagePngSaveTest, SaveCodesWriteTheirDepthWithTheFixedPalettes) {
    BitmapInfo info;
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biSizeImage = 12;
    const std::vector<unsigned char> rows{100, 100, 200, 100, 100, 100, 143, 144, 144, 143, 143, 144};
    struct Case {
        int code, bits;
        std::vector<std::uint32_t> pixels;  // palette indices, or the 24-bit values
    } cases[] = {
        {doc::kPicturePng, 24, {0xC86464, 0x646464, 0x90908F, 0x908F8F}},
        {doc::kPicturePng1Bit, 1, {0, 0, 1, 0}},
        {doc::kPicturePng4Bit, 4, {9, 7, 7, 7}},
        {doc::kPicturePng8Bit, 8, {205, 109, 146, 146}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        doc.SaveImageAs(rows, info, dir + "\\out.png", c.code);
        const codecs::image::Picture back = readBack("out.png");
        const BITMAPINFOHEADER& h = back.info.bmiHeader;
        ASSERT_EQ(h.biBitCount, c.bits);
        ASSERT_EQ(h.biWidth, 4);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(test::pixelOf(h, back.bits, x, 0), c.pixels[x]) << x;
    }
    EXPECT_EQ(info.bmiHeader.biBitCount, 24);
}

TEST_F(ImagePngSaveTest, PaletteSourcesKeepTheirPixelsAtTheDepthTheCodeWrites) {
    struct Case {
        const char* fixture;
        bool throughSaveImageAs;
        int code, bits;
    } cases[] = {
        {"bits8_bu.bmp", true, doc::kPicturePng, 24},        // SaveImageAs brings it to 24 bits
        {"bits8_bu.bmp", false, doc::kPicturePng, 8},        // WriteImageFile writes it as it is
        {"bits4_bu.bmp", true, doc::kPicturePng4Bit, 4},     // the source's own palette stays
        {"bits1_td.bmp", true, doc::kPicturePng1Bit, 1},
        {"bits24_bu.bmp", true, doc::kPicturePng, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.code));
        doc.img_refresh = 0;
        ASSERT_EQ(doc.LoadImageFile(makeFile("src.bmp", test::bmpFixture(c.fixture)), 0), 0);
        const codecs::image::Picture source{doc.img_info, doc.img_bits};
        if (c.throughSaveImageAs)
            doc.SaveImageAs(doc.img_bits, doc.img_info, dir + "\\out.png", c.code);
        else
            ASSERT_TRUE(doc.WriteImageFile(doc.img_bits, doc.img_info, dir + "\\out.png", c.code));
        const codecs::image::Picture back = readBack("out.png");
        EXPECT_EQ(back.info.bmiHeader.biBitCount, c.bits);
        EXPECT_TRUE(test::pictureRgb(back) == test::pictureRgb(source));
        if (c.bits < 24) {
            EXPECT_EQ(0, std::memcmp(back.info.bmiColors, source.info.bmiColors, std::size_t{4} << c.bits));
        }
    }
}

}  // namespace
