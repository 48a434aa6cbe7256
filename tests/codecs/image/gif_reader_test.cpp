// The GIF reader against files written field by field and decoded by
// Pillow (picture_oracle.py): both versions, global and local tables,
// the interlace passes, transparent black, the 4-bit rows of small code
// sizes; then the faults it must refuse and a corruption sweep.
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/gif_reader.h"
#include "codecs/image/image_error.h"
#include "codecs/image/picture_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using codecs::image::readGif;

// 50 · 1024 · 1024 bytes, roomy enough that only the deliberately oversized case exceeds it.
constexpr std::int64_t kCap = 52428800;

class GifReaderTest : public test::PictureOracleTest {
protected:
    // Hides the base class's two-argument make, hence the qualified call.
    test::OraclePicture make(const std::string& options) { return PictureOracleTest::make("gif", options); }
};

TEST_F(GifReaderTest, PicturesShowAsPillowDecodesThem) {
    struct Case {
        const char* options;
        // Code sizes up to 4 give 4-bit rows, larger ones 8-bit rows. GIF has no code size below
        // 2, so bits=1 expects 2.
        int bits, codeBits;
    } cases[] = {
        {"w=9 h=7 version=87a bits=1 table=global", 4, 2},
        {"w=9 h=7 version=89a bits=4 table=global", 4, 4},
        {"w=9 h=7 version=89a bits=5 table=local", 8, 5},
        {"w=9 h=7 version=89a bits=8 table=both", 8, 8},  // the local table wins
        {"w=4 h=5 bits=3 interlace=1", 4, 3},             // rows 0, 4, 2, 1, 3
        {"w=30 h=19 bits=8 interlace=1 table=local", 8, 8},
        {"w=9 h=7 bits=3 transparent=2 black=2", 4, 3},    // black shows light grey
        {"w=9 h=7 bits=3 transparent=2 black=5", 4, 3},    // a coloured one stays
        {"w=9 h=7 bits=6 table=local transparent=7 black=7", 8, 6},
        {"w=200 h=60 bits=8", 8, 8},  // long enough for 12-bit codes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const test::OraclePicture gif = make(c.options);
        const auto load = readGif(gif.file, kCap);
        ASSERT_EQ(load.error, "");
        const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
        EXPECT_EQ(load.minCodeBits, c.codeBits);
        EXPECT_EQ(h.biBitCount, c.bits);
        EXPECT_EQ(h.biWidth, gif.width);
        EXPECT_EQ(h.biHeight, gif.height);
        // Rows are padded to 4 bytes: 9 pixels at 4 bits take 5 bytes, stored as 8, so 7 rows make
        // 56.
        EXPECT_EQ(h.biSizeImage, gif.height * codecs::image::rowStride(gif.width, c.bits));
        EXPECT_EQ(test::pictureRgb(load.picture), gif.rgb);
    }
}

TEST_F(GifReaderTest, OnePixelWideTwoColourPictureKeepsEachPixelInTheHighNibble) {
    const test::OraclePicture gif = make("w=1 h=6 bits=1 seed=3");
    const auto load = readGif(gif.file, kCap);
    ASSERT_EQ(load.error, "");
    // The loop below relies on this depth: one 4-bit pixel fills half a byte, and padding makes
    // each row 4 bytes long.
    ASSERT_EQ(load.picture.info.bmiHeader.biBitCount, 4);
    bool seen[2] = {};
    for (int row = 0; row < 6; ++row) {
        const unsigned char byte = load.picture.bits[static_cast<std::size_t>(row) * 4];
        // The low nibble belongs to no pixel and must stay 0.
        EXPECT_EQ(byte & 0x0F, 0) << row;
        ASSERT_LT(byte >> 4, 2) << row;
        seen[byte >> 4] = true;
    }
    // With a single colour in the fixture, the nibble checks above would prove little.
    EXPECT_TRUE(seen[0] && seen[1]) << "the fixture should hold both colours";
    EXPECT_EQ(test::pictureRgb(load.picture), gif.rgb);
}

TEST_F(GifReaderTest, FaultsAreRefusedAndShortDataLeaveIndexZero) {
    const std::string good = make("w=8 h=8 bits=2").file;
    ASSERT_EQ(readGif(good, kCap).error, "");
    // The search starts after the 13 bytes of signature and screen descriptor and the 4 palette
    // entries of 3 bytes, since a palette byte could equal a comma. From the comma, width is at
    // +5, height at +7, the code size at +10 and the first sub-block's size at +11.
    const std::size_t image = good.find(',', 13 + 3 * 4);
    // Each case changes one thing in the good file or its cap. With both sides at 65535, (65535 +
    // 1) · 65535 is 4294901760, far above the cap. The last case needs 8 rows of 4 bytes, 32 in
    // all, and allows 31.
    const test::RefusedFile cases[] = {
        {"fourth signature byte", std::string(good).replace(3, 1, "9"), kCap, codecs::image::kErrSignature},
        {"version 88a", std::string(good).replace(4, 1, "8"), kCap, codecs::image::kErrSignature},
        {"no image descriptor", good.substr(0, image), kCap, codecs::image::kErrTruncated},
        {"a width of 0", std::string(good).replace(image + 5, 2, std::string(2, '\0')), kCap, codecs::image::kErrGeometry},
        {"a code size above 8", std::string(good).replace(image + 10, 1, "\x0C"), kCap, codecs::image::kErrPictureData},
        {"(width + 1) × height above the cap", std::string(good).replace(image + 5, 4, "\xFF\xFF\xFF\xFF"), kCap,
         codecs::image::kErrTooLarge},
        {"a cap below the rows", good, 8 * 4 - 1, codecs::image::kErrTooLarge},
    };
    for (const test::RefusedFile& c : cases) EXPECT_EQ(readGif(c.file, c.cap).error, c.code) << c.what;

    // Cut after the first data sub-block's size byte: nothing decodes, the
    // picture is all index 0.
    const auto cut = readGif(good.substr(0, image + 12), kCap);
    ASSERT_EQ(cut.error, "");
    const std::size_t rows = cut.picture.info.bmiHeader.biSizeImage;
    // Only the first biSizeImage bytes are counted, as the block may be longer than its rows.
    EXPECT_EQ(std::count(cut.picture.bits.begin(), cut.picture.bits.begin() + static_cast<std::ptrdiff_t>(rows), 0),
              static_cast<std::ptrdiff_t>(rows));
}

TEST_F(GifReaderTest, EveryByteFlippedNeverBreaksTheReader) {
    // Interlace, both tables and transparency are all switched on, so the flips reach the fields
    // of each.
    const std::string file = make("w=7 h=9 bits=3 interlace=1 table=both transparent=1 black=1").file;
    for (std::size_t i = 0; i < file.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and the whole byte, for small, large and
        // total changes of a field.
        for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string bad = file;
            bad[i] = static_cast<char>(bad[i] ^ mask);
            const auto load = readGif(bad, kCap);
            if (!load.error.empty()) continue;
            // A damaged file may still be accepted, with a changed size perhaps; its block must
            // then cover the rows its own header states.
            EXPECT_GE(load.picture.bits.size(), load.picture.info.bmiHeader.biSizeImage) << i;
        }
    }
}

}  // namespace
