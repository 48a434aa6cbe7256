#include "codecs/image/colour_convert.h"

#include "codecs/image/bmp_reader.h"
#include "codecs/image/bmp_writer.h"
#include "codecs/image/bmp_test_support.h"

#include <gtest/gtest.h>

namespace {

using codecs::image::expandTo24Bit;
using codecs::image::reduceColours;

BitmapInfo header24(int width, int height) {
    BitmapInfo info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = 24;
    return info;
}

// The index one pixel (red, green, blue) reduces to at `bits`.
std::uint32_t reducedIndex(int red, int green, int blue, int bits) {
    BitmapInfo info = header24(1, 1);
    const std::vector<unsigned char> rows = {static_cast<unsigned char>(blue), static_cast<unsigned char>(green),
                                             static_cast<unsigned char>(red), 0};
    const auto out = reduceColours(rows, info, bits);
    return test::pixelOf(info.bmiHeader, out, 0, 0);
}

TEST(ColourConvertTest, ReductionTablesPickTheFixedPaletteIndex) {
    struct Case {
        int red, green, blue, bits;
        std::uint32_t index;
    } cases[] = {
        {200, 100, 100, 4, 9},   // a bright channel: the level-255 red
        {100, 100, 100, 4, 7},   // all dark, all above 80: grey
        {80, 81, 0, 4, 2},       // 80 is not above 80
        {160, 0, 0, 4, 8},       // 160 is not below 160, and not above it
        {255, 255, 255, 4, 15},
        {0, 0, 0, 4, 0},
        {144, 143, 144, 1, 1},   // channel sum 431: white
        {144, 143, 143, 1, 0},   // 430: black
        {255, 255, 255, 8, 255},
        {0xE0, 0x20, 0x40, 8, 0xE0 + 4 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reducedIndex(c.red, c.green, c.blue, c.bits), c.index) << c.red << "," << c.green << "," << c.blue;
}

TEST(ColourConvertTest, FixedPalettesHoldTheirLevels) {
    BitmapInfo info = header24(1, 1);
    reduceColours(std::vector<unsigned char>(4), info, 8);
    const RGBQUAD& q = info.bmiColors[32 * 7 + 4 * 6 + 3];
    EXPECT_EQ(q.rgbRed, 255);
    EXPECT_EQ(q.rgbGreen, 192);
    EXPECT_EQ(q.rgbBlue, 255);
    reduceColours(std::vector<unsigned char>(4), info, 4);
    EXPECT_EQ(info.bmiColors[8].rgbRed, 192);
    EXPECT_EQ(info.bmiColors[12].rgbBlue, 255);
    EXPECT_EQ(info.bmiColors[12].rgbRed, 0);
    EXPECT_EQ(info.bmiColors[1].rgbRed, 128);
    EXPECT_EQ(info.bmiHeader.biBitCount, 4);
    EXPECT_EQ(info.bmiHeader.biXPelsPerMeter, 3780);
}

TEST(ColourConvertTest, NarrowTallPictureReducesWithinItsOwnRows) {
    // 1 × 4000: each 1- or 4-bit row still takes 4 bytes, eight times more
    // than a size derived from the 24-bit rows by the depth ratio.
    for (const int bits : {1, 4, 8}) {
        BitmapInfo info = header24(1, 4000);
        std::vector<unsigned char> rows(4000 * 4, 0xFF);
        const auto out = reduceColours(rows, info, bits);
        ASSERT_EQ(out.size(), 4000u * 4u) << bits;
        EXPECT_EQ(info.bmiHeader.biSizeImage, 16000u);
        EXPECT_NE(test::pixelOf(info.bmiHeader, out, 0, 0), 0u) << bits;
    }
}

TEST(ColourConvertTest, EveryFixtureDepthExpandsToTheSameColours) {
    // The 24-bit fixture follows the true-colour pattern; the indexed ones
    // expand through their palettes: red 5i, green 11i, blue 255 - i.
    for (const char* name : {"bits1_bu.bmp", "bits4_td.bmp", "bits8_bu.bmp", "rle8.bmp", "bits32_bu.bmp"}) {
        auto load = codecs::image::readBmp(test::bmpFixture(name), {});
        ASSERT_EQ(load.error, "");
        const BitmapInfo before = load.picture.info;
        const auto rows = expandTo24Bit(load.picture.bits, load.picture.info);
        const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
        ASSERT_EQ(h.biBitCount, 24);
        ASSERT_EQ(rows.size(), h.biSizeImage);
        for (int y = 0; y < h.biHeight; ++y)
            for (int x = 0; x < h.biWidth; ++x) {
                std::uint32_t want = test::pixelOf(before.bmiHeader, load.picture.bits, x, y);
                if (before.bmiHeader.biBitCount <= 8) {
                    const RGBQUAD& q = before.bmiColors[want];
                    want = static_cast<std::uint32_t>(q.rgbRed << 16 | q.rgbGreen << 8 | q.rgbBlue);
                }
                ASSERT_EQ(test::pixelOf(h, rows, x, y), want) << name << " " << x << "," << y;
            }
    }
}

TEST(ColourConvertTest, SixteenBitRowsStartAtTheirOwnStride) {
    // Width 3: 6 bytes of pixels and 2 of padding per row; the padding of
    // row 0 must not be taken for row 1's first pixel.
    BitmapInfo info = header24(3, 2);
    info.bmiHeader.biBitCount = 16;
    std::vector<unsigned char> rows(16, 0xFF);
    rows[8] = 0x1F, rows[9] = 0x00;  // row 1, pixel 0: pure blue, 31 × 8
    const auto out = expandTo24Bit(rows, info);
    EXPECT_EQ(test::pixelOf(info.bmiHeader, out, 0, 0), 248u);
    EXPECT_EQ(test::pixelOf(info.bmiHeader, out, 0, 1), 0xF8F8F8u);
}

// Bit-field pictures of a real photograph (make_bmp_bitfields.py) show as
// their masks say: each channel within the bits its mask drops of the
// 24-bit original, also after writing the picture back. Taken as 5-5-5, a
// 5-6-5 picture's green runs into red and its blue loses a bit.
TEST(ColourConvertTest, BitFieldPicturesFollowTheirMasks) {
    using codecs::image::readBmp;
    const auto ref = readBmp(test::bmpFixture("bitfields_ref.bmp"), {});
    ASSERT_TRUE(ref.error.empty());
    struct Case {
        const char* name;
        int redSlack, greenSlack, blueSlack;  // 2^(8 − mask bits) − 1
    } cases[] = {{"bitfields_565.bmp", 7, 3, 7}, {"bitfields_444.bmp", 15, 15, 15}, {"bitfields_32_v4.bmp", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto load = readBmp(test::bmpFixture(c.name), {});
        ASSERT_TRUE(load.error.empty());
        const auto written = readBmp(codecs::image::bmpFileBytes(load.picture.info, load.picture.bits), {});
        ASSERT_TRUE(written.error.empty());
        for (const auto* picture : {&load.picture, &written.picture}) {
            BitmapInfo info = picture->info;
            const auto rows = expandTo24Bit(picture->bits, info);
            const BITMAPINFOHEADER& h = info.bmiHeader;
            ASSERT_EQ(h.biWidth, ref.picture.info.bmiHeader.biWidth);
            ASSERT_EQ(h.biHeight, ref.picture.info.bmiHeader.biHeight);
            for (int y = 0; y < h.biHeight; ++y)
                for (int x = 0; x < h.biWidth; ++x) {
                    const std::uint32_t got = test::pixelOf(h, rows, x, y);
                    const std::uint32_t want = test::pixelOf(ref.picture.info.bmiHeader, ref.picture.bits, x, y);
                    const auto channel = [](std::uint32_t v, int at) { return static_cast<int>(v >> at & 255); };
                    const int slack[3] = {c.blueSlack, c.greenSlack, c.redSlack};
                    for (int i = 0; i < 3; ++i) {
                        const int below = channel(want, 8 * i) - channel(got, 8 * i);
                        ASSERT_TRUE(below >= 0 && below <= slack[i]) << x << "," << y << " channel " << i;
                    }
                }
        }
    }
}

TEST(ColourConvertTest, ShortSourceBlockLeavesMissingRowsBlack) {
    BitmapInfo info = header24(2, 1000);
    info.bmiHeader.biBitCount = 32;
    const auto out = expandTo24Bit(std::vector<unsigned char>(8, 0x40), info);
    ASSERT_EQ(out.size(), 1000u * 8u);
    EXPECT_EQ(test::pixelOf(info.bmiHeader, out, 0, 999), 0x404040u);
    EXPECT_EQ(test::pixelOf(info.bmiHeader, out, 0, 0), 0u);
}

}  // namespace
