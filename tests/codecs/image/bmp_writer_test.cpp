/*
 * Checks that bmpFileBytes turns a loaded picture back into a BMP file. Fixtures pass through
 * readBmp first, and its info and bits feed the writer; the result is compared with the source
 * file or read again and compared by rows. The last test builds its picture by hand.
 */
#include "codecs/image/bmp_writer.h"

#include "codecs/image/bmp_reader.h"
#include "codecs/image/bmp_test_support.h"

#include <gtest/gtest.h>

namespace {

using codecs::image::bmpFileBytes;
using codecs::image::BmpLimits;
using codecs::image::readBmp;

TEST(BmpWriterTest, BottomUpFixturesAreWrittenBackByteForByte) {
    for (const char* name : {"bits1_bu.bmp", "bits4_bu.bmp", "bits8_bu.bmp", "bits24_bu.bmp", "bits32_bu.bmp"}) {
        const std::string file = test::bmpFixture(name);
        const auto load = readBmp(file, BmpLimits{});
        ASSERT_EQ(load.error, "") << name;
        EXPECT_EQ(bmpFileBytes(load.picture.info, load.picture.bits), file) << name;
    }
}

TEST(BmpWriterTest, TopDownAndRunLengthPicturesReadBackWithTheSamePixels) {
    for (const char* name : {"bits4_td.bmp", "bits24_td.bmp", "rle8.bmp"}) {
        const auto first = readBmp(test::bmpFixture(name), BmpLimits{});
        ASSERT_EQ(first.error, "") << name;
        const auto again = readBmp(bmpFileBytes(first.picture.info, first.picture.bits), BmpLimits{});
        ASSERT_EQ(again.error, "") << name;
        const std::size_t rows = first.picture.info.bmiHeader.biSizeImage;
        EXPECT_TRUE(test::sameRows(first.picture.bits, again.picture.bits, rows)) << name;
    }
}

TEST(BmpWriterTest, ShortPixelBlockIsPaddedNotOverread) {
    BitmapInfo info;
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 100;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biSizeImage = 1200;
    info.bmiHeader.biClrUsed = 5000;  // beyond any palette: the depth's default (none) is written
    // A row is 4 · 3 = 12 bytes, so 100 rows need 1200. The 10 given land at file offsets 54 to
    // 63; offset 64 is the first padded byte.
    const std::vector<unsigned char> rows(10, 0xAB);
    const std::string file = bmpFileBytes(info, rows);
    ASSERT_EQ(file.size(), 54u + 1200u);
    EXPECT_EQ(static_cast<unsigned char>(file[54 + 9]), 0xAB);
    EXPECT_EQ(file[54 + 10], '\0');
    // The low byte of the pixel offset: 14 + 40 header bytes, no palette.
    EXPECT_EQ(file[10], 54);
}

}  // namespace
