// The one entry shape of the picture readers: the status text each names
// its picture by, the crop that comes in the limits, and the refusals each
// entry turns into a code.
#include "codecs/image/picture_read.h"

#include "codecs/archive/one_entry_zip.h"
#include "codecs/image/bmp_test_support.h"
#include "codecs/image/image_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace codecs::image;

TEST(PictureReadTest, BmpEntriesNameTheirPictureAndCutTheLimitsCrop) {
    std::string rows;
    for (int y = 0; y < 100; ++y) rows += std::string(600, static_cast<char>(y));
    const std::string bmp = test::buildBmp({200, 100, 24}, rows);
    const std::string zip = codecs::archive::writeStoredZip("a.bmp", bmp, 0).bytes;
    const PictureLimits limits{1 << 22, 1 << 22, {1, 1, 0, 1}, false};  // top, left and right cut
    const PictureRead plain = readBmpPicture(bmp, limits);
    const PictureRead packed = readBmzPicture(zip, limits);
    ASSERT_EQ(plain.error, "");
    ASSERT_EQ(packed.error, "");
    EXPECT_EQ(plain.status, "Bitmap 24 bit");
    EXPECT_EQ(packed.status, "Bitmap(zip) 24 bit");
    EXPECT_EQ(plain.picture.info.bmiHeader.biWidth, 104);
    EXPECT_EQ(plain.picture.info.bmiHeader.biHeight, 52);
    EXPECT_EQ(plain.picture.bits[0], 0);           // the bottom row stays
    EXPECT_EQ(plain.picture.bits[51 * 312], 51);   // the top 48 rows are gone
    EXPECT_EQ(packed.picture.bits, plain.picture.bits);
}

TEST(PictureReadTest, RefusalsComeBackAsCodesWithoutAPictureOrStatus) {
    const PictureLimits limits{1 << 22, 1 << 22, {}, true};
    const std::string bmp = test::buildBmp({4, 2, 24}, std::string(24, '\1'));
    const std::string zip = codecs::archive::writeStoredZip("a.bmp", bmp, 0).bytes;
    const PictureLimits tight{1 << 22, static_cast<std::int64_t>(bmp.size()) + 1000, {}, false};
    const struct {
        const char* what;
        PictureRead read;
        const char* code;
    } cases[] = {
        {"a JPEG without frame", readJpegPicture(std::string("\xFF\xD8\xFF\xD9", 4), limits), kErrPictureData},
        {"a PNG without signature", readPngPicture("not a picture", limits), kErrSignature},
        {"a compressed bitmap beyond the cap's spare", readBmzPicture(zip, tight), kErrEntryTooLarge},
        {"a crop that leaves no pixel", readBmpPicture(bmp, {1 << 22, 1 << 22, {1, 0, 0, 0}, false}), kErrGeometry},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.read.error, c.code) << c.what;
        EXPECT_EQ(c.read.status, "") << c.what;
        EXPECT_TRUE(c.read.picture.bits.empty()) << c.what;
    }
}

}  // namespace
