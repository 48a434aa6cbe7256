/*
 * Checks that readBmp turns BMP files of several depths, row orders and encodings into one form:
 * uncompressed rows, bottom row first, under a 40-byte header. Fixture files are compared pixel by
 * pixel with a formula, while headers built field by field probe refusals, size limits, cropping
 * and damaged data. Successful loads mostly pass through expectInvariants before their details are
 * checked, and refusals are told apart by their three-digit error text.
 */
#include "codecs/image/bmp_reader.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/bmp_test_support.h"

#include <gtest/gtest.h>

namespace {

using codecs::image::BmpLimits;
using codecs::image::PictureLoad;
using codecs::image::readBmp;

// The pattern of make_bmp_fixtures.py.
std::uint32_t expectedPixel(int bits, int x, int y) {
    // Packed as 0xRRGGBB to match pixelOf. At x = 7, y = 1 red is 280 % 256 = 24, green 60 and
    // blue 200.
    if (bits >= 24) return static_cast<std::uint32_t>((40 * x % 256) << 16 | (60 * y % 256) << 8 | (25 * (x + y) % 256));
    const int colours = 1 << bits;
    // The first eight pixels of a 256-colour row form two runs of four equal indices: in row 2
    // they are 6, 6, 6, 6, 7, 7, 7, 7.
    if (colours == 256 && x < 8) return static_cast<std::uint32_t>((x / 4 + 3 * y) % 256);
    return static_cast<std::uint32_t>((7 * x + 3 * y) % colours);
}

// The invariants every successful load leaves: a 40-byte header, positive
// size, uncompressed rows and a block holding height × stride bytes.
void expectInvariants(const PictureLoad& load) {
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(load.error, "");
    const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_GT(h.biWidth, 0);
    EXPECT_GT(h.biHeight, 0);
    EXPECT_GE(load.picture.bits.size(), static_cast<std::size_t>(h.biHeight * test::strideOf(h.biWidth, h.biBitCount)));
}

struct FixtureCase {
    const char* file;
    int bits;
};

// One test body for all fixtures; the depth in each case selects the expected pixels and palette.
class BmpFixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(BmpFixtureTest, LoadsHeaderPaletteAndEveryPixelBottomUp) {
    const FixtureCase& c = GetParam();
    const PictureLoad load = readBmp(test::bmpFixture(c.file), BmpLimits{});
    expectInvariants(load);
    const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    EXPECT_EQ(h.biWidth, 13);
    EXPECT_EQ(h.biHeight, 5);
    EXPECT_EQ(h.biBitCount, c.bits);
    EXPECT_EQ(h.biCompression, 0u);
    // Rows are padded to four bytes: 13 pixels at 24 bits take 39 bytes, stored as 40, so five
    // rows give 200.
    EXPECT_EQ(h.biSizeImage, 5 * test::strideOf(13, c.bits));
    if (c.bits <= 8) {
        // The last palette entry shows that the whole table was read. For 8 bits i is 255, giving
        // red 1275 % 256 = 251, green 245 and blue 0.
        const RGBQUAD& q = load.picture.info.bmiColors[(1 << c.bits) - 1];
        const int i = (1 << c.bits) - 1;
        EXPECT_EQ(q.rgbRed, 5 * i % 256);
        EXPECT_EQ(q.rgbGreen, 11 * i % 256);
        EXPECT_EQ(q.rgbBlue, (255 - i) % 256);
    }
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(test::pixelOf(h, load.picture.bits, x, y), expectedPixel(c.bits, x, y)) << x << "," << y;
}

// The _bu and _td files of a depth must give the same pixels, and so must rle8.bmp and the plain
// 8-bit files.
INSTANTIATE_TEST_SUITE_P(Fixtures, BmpFixtureTest,
                         testing::Values(FixtureCase{"bits1_bu.bmp", 1}, FixtureCase{"bits1_td.bmp", 1},
                                         FixtureCase{"bits4_bu.bmp", 4}, FixtureCase{"bits4_td.bmp", 4},
                                         FixtureCase{"bits8_bu.bmp", 8}, FixtureCase{"bits8_td.bmp", 8},
                                         FixtureCase{"bits24_bu.bmp", 24}, FixtureCase{"bits24_td.bmp", 24},
                                         FixtureCase{"bits32_bu.bmp", 32}, FixtureCase{"bits32_td.bmp", 32},
                                         FixtureCase{"rle8.bmp", 8}));

struct RefusedCase {
    const char* name;
    test::BmpFields fields;
    const char* error;
};

TEST(BmpReaderTest, RefusesHeadersThatDescribeNoReadablePicture) {
    // No case has pixel data, so header faults must be reported before missing data. 333334 pixels
    // at 24 bits take 1,000,002 bytes, padded to 1,000,004; one pixel less gives exactly
    // 1,000,000. The last case needs 256 palette entries, but its file ends after the headers.
    const RefusedCase cases[] = {
        {"height 0", {4, 0, 24}, "082"},
        {"width 0", {0, 2, 24}, "082"},
        {"depth 3", {4, 2, 3}, "082"},
        {"stride above 1,000,000", {333334, 1, 24}, "083"},
        {"height above 1,000,000", {1, 1000001, 8}, "083"},
        {"top-down run-length", {4, -2, 8, 1}, "084"},
        {"JPEG inside", {4, 2, 24, 4}, "084"},
        {"palette beyond the file", {4, 2, 8}, "080"},
    };
    for (const RefusedCase& c : cases)
        EXPECT_EQ(readBmp(test::buildBmp(c.fields, ""), BmpLimits{}).error, c.error) << c.name;
    // A wrong signature on an otherwise complete file, then a file cut inside its 40-byte header,
    // which starts at byte 14.
    EXPECT_EQ(readBmp("BA" + test::buildBmp({}, std::string(32, 'x')).substr(2), BmpLimits{}).error, "081");
    EXPECT_EQ(readBmp(test::buildBmp({}, "").substr(0, 40), BmpLimits{}).error, "080");
}

TEST(BmpReaderTest, WidthTimesHeightAboveTheCapKeepsBottomRowsWithoutAllocatingThemAll) {
    // 1,000,000 × 1,000,000 at 8 bits states 10^12 bytes: only the rows that
    // fit the cap are kept, and the bottom row comes first.
    test::BmpFields f{1000000, 1000000, 8};
    // With clrUsed 0 an 8-bit file must hold a full palette, or the load would end with "080".
    f.paletteEntries = 256;
    const PictureLoad load = readBmp(test::buildBmp(f, std::string(1000000, '\7')), BmpLimits{3000000, {}});
    expectInvariants(load);
    // A row is 1,000,000 bytes, so the cap of 3,000,000 keeps three. The file holds data for the
    // bottom row only; the next row begins with zero.
    EXPECT_EQ(load.picture.info.bmiHeader.biHeight, 3);
    EXPECT_EQ(load.picture.info.bmiHeader.biSizeImage, 3000000u);
    EXPECT_EQ(load.picture.bits[999999], 7);
    EXPECT_EQ(load.picture.bits[1000000], 0);
    EXPECT_LT(load.picture.bits.size(), 3100000u);
}

TEST(BmpReaderTest, SizeImageIsMendedOnlyWhenItCannotDescribeTheRows) {
    // 100 × 10 at 24 bits: 3,000 bytes of rows.
    struct Case {
        std::uint32_t stated;
        std::size_t dataBytes;
        std::uint32_t kept;
    } cases[] = {
        {0, 3000, 3000},     // missing: height × stride
        {9999, 3000, 3000},  // larger than the rows
        {100, 3000, 3000},   // smaller, while the file is longer than the rows
        {100, 100, 100},     // smaller, and the file is not longer than the rows
    };
    // Even in the last case, where the stated 100 is kept, expectInvariants still demands a block
    // of the full 3,000 bytes.
    for (const Case& c : cases) {
        test::BmpFields f{100, 10, 24};
        f.sizeImage = c.stated;
        const PictureLoad load = readBmp(test::buildBmp(f, std::string(c.dataBytes, '\1')), BmpLimits{});
        expectInvariants(load);
        EXPECT_EQ(load.picture.info.bmiHeader.biSizeImage, c.kept) << c.stated << " " << c.dataBytes;
    }
}

TEST(BmpReaderTest, PaletteCountFollowsClrUsedOrTheDepth) {
    struct Case {
        std::uint16_t bits;
        std::uint32_t clrUsed;
        int headerBytes;
    } cases[] = {{1, 0, 48}, {4, 0, 104}, {8, 0, 1064}, {8, 3, 52}, {24, 300, 40}, {8, 300, 1064}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h;
        h.biBitCount = c.bits;
        h.biClrUsed = c.clrUsed;
        EXPECT_EQ(codecs::image::headerBytes(h), c.headerBytes) << c.bits << " " << c.clrUsed;
    }
}

TEST(BmpReaderTest, CropCutsMarginsOf48PixelsFromTheBottomAndLeft) {
    // 200 × 100 at 24 bits, each row's bytes numbered from its start; top 1
    // and left 1 give 152 × 52 whose first row is source row 0 from byte 144.
    test::BmpFields f{200, 100, 24};
    std::string data;
    // 600 is the unpadded row length, 200 × 3, which is already a multiple of four.
    for (int row = 0; row < 100; ++row)
        for (int i = 0; i < 600; ++i) data.push_back(static_cast<char>((i + row) & 255));
    BmpLimits limits;
    // One step is 48 pixels: the width falls to 152, a stride of 456 bytes, and the left cut skips
    // 48 × 3 = 144 bytes. Rows are stored from the bottom, so cutting the top leaves the first
    // stored row in place.
    limits.crop = {1, 1, 0, 0};
    const PictureLoad load = readBmp(test::buildBmp(f, data), limits);
    expectInvariants(load);
    const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    EXPECT_EQ(h.biWidth, 152);
    EXPECT_EQ(h.biHeight, 52);
    EXPECT_EQ(h.biSizeImage, 52u * 456u);
    EXPECT_EQ(load.picture.bits[0], 144);
    EXPECT_EQ(load.picture.bits[456], (144 + 1) & 255);  // row 1 starts at source row 1
    // Three steps take 144 pixels, more than the 100 rows there are.
    limits.crop = {2, 0, 1, 0};
    EXPECT_EQ(readBmp(test::buildBmp({200, 100, 24}, data), limits).error, "082");  // nothing left
}

TEST(BmpReaderTest, RunLengthStreamThatOverrunsRowsAndEndsEarlyStaysInBounds) {
    // Runs longer than the width, a move past the last row and a literal cut
    // by the end of the file.
    test::BmpFields f{3, 2, 8, 1};
    f.paletteEntries = 256;
    // The explicit lengths keep the zero bytes in the strings. The first run states 255 pixels for
    // a row of 3, the moves go up 5 and then 9 rows in a picture of 2, and the literal promises 9
    // bytes but has one.
    const std::string stream = std::string("\xff\x05", 2) + std::string("\x00\x02\x01\x05", 4) + "\x02\x09" +
                               std::string("\x00\x02\x00\x09", 4) + std::string("\x00\x09\x01", 3);
    const PictureLoad load = readBmp(test::buildBmp(f, stream), BmpLimits{});
    expectInvariants(load);
    // y counts from the top, so y = 1 is the bottom row, which the overlong run must fill to its
    // last pixel.
    EXPECT_EQ(test::pixelOf(load.picture.info.bmiHeader, load.picture.bits, 0, 1), 5u);
    EXPECT_EQ(test::pixelOf(load.picture.info.bmiHeader, load.picture.bits, 2, 1), 5u);
}

TEST(BmpReaderTest, CorruptionSweepNeverCrashesAndKeepsInvariants) {
    // Between them these cover a palette with packed pixels, the run-length decoder and the
    // reversal of top-down rows.
    for (const char* name : {"bits4_bu.bmp", "rle8.bmp", "bits24_td.bmp"}) {
        const std::string good = test::bmpFixture(name);
        for (std::size_t i = 0; i < good.size(); ++i) {
            for (const unsigned char value : {0x00, 0xff, 0x80}) {
                std::string bad = good;
                bad[i] = static_cast<char>(value);
                const PictureLoad load = readBmp(bad, BmpLimits{});
                // Either outcome is allowed, as a changed byte may still describe a picture; only
                // a load without an error must keep the invariants.
                if (load.error.empty()) expectInvariants(load);
            }
            // Cuts the file to each shorter length, from empty to one byte less than whole.
            const PictureLoad cut = readBmp(good.substr(0, i), BmpLimits{});
            if (cut.error.empty()) expectInvariants(cut);
        }
    }
}

}  // namespace
