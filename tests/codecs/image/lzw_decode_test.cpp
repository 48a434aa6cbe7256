// LZW in its GIF and TIFF forms: TIFF strips made by Pillow's libtiff
// decode to their pixels, joined or cut; hand-made GIF codes show where
// damaged data stop the decoding.
#include "codecs/image/image_error.h"
#include "codecs/image/lzw_decode.h"
#include "support/picture_oracle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using codecs::image::LzwMode;
using codecs::image::LzwDecode;

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(LzwDecodeTest, TiffStripsJoinedDecodeToTheirPixelsWithinTheLimit) {
    test::TempDir dir;
    for (const bool flat : {false, true}) {  // flat: strings far longer than 400 bytes
        SCOPED_TRACE(flat);
        const auto tiff = test::makeOracleTiffLzw(dir / "a.tif", 300, 600, flat);
        ASSERT_TRUE(tiff);
        const auto whole = LzwDecode(tiff->strips, tiff->pixels.size(), LzwMode::tiff, 8);
        ASSERT_EQ(whole.error, "");
        EXPECT_EQ(text(whole.bytes), tiff->pixels);
        const auto limited = LzwDecode(tiff->strips, 1000, LzwMode::tiff, 8);
        EXPECT_EQ(text(limited.bytes), tiff->pixels.substr(0, 1000));
        const auto cut = LzwDecode(tiff->strips.substr(0, tiff->strips.size() / 2), tiff->pixels.size(), LzwMode::tiff, 8);
        EXPECT_GT(cut.bytes.size(), 0u);
        EXPECT_LT(cut.bytes.size(), tiff->pixels.size());
        EXPECT_EQ(text(cut.bytes), tiff->pixels.substr(0, cut.bytes.size()));
    }
}

TEST(LzwDecodeTest, GifCodesBeyondTheTableOrTheDataStopCleanly) {
    // Minimum code size 2: clear 4, end 5, 3-bit codes packed least
    // significant bit first.
    struct Case {
        const char* what;
        std::string data;
        std::size_t limit;
        std::string out;
    } cases[] = {
        // clear 4, 1, 7: code 7 lies beyond the next free code 6.
        {"beyond the table", "\xCC\x01", 100, "\x01"},
        // clear 4, 1, 6 ("1 1", defined by itself), end 5.
        {"defined by itself", "\x8C\x0B", 100, std::string("\x01\x01\x01", 3)},
        {"the limit", "\x8C\x0B", 2, std::string("\x01\x01", 2)},
        // clear 4, 1, then the data end two bits into the next code.
        {"ends inside a code", "\x0C", 100, "\x01"},
        // a first code after clear that is no literal.
        {"no literal first", "\x34", 100, ""},
    };
    for (const Case& c : cases) {
        const auto out = LzwDecode(c.data, c.limit, LzwMode::gif, 2);
        EXPECT_EQ(out.error, "") << c.what;
        EXPECT_EQ(text(out.bytes), c.out) << c.what;
    }
    EXPECT_EQ(LzwDecode("\x8C\x0B", 10, LzwMode::gif, 0).error, codecs::image::kErrPictureData);
    EXPECT_EQ(LzwDecode("\x8C\x0B", 10, LzwMode::gif, 9).error, codecs::image::kErrPictureData);
}

TEST(LzwDecodeTest, PdfFormEndsAtItsEndCodeAndHonoursEarlyChange) {
    // The example of the PDF reference: "-----A---B" with early change.
    const std::string example("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9);
    EXPECT_EQ(text(LzwDecode(example, 100, LzwMode::pdf, 8).bytes), "-----A---B");
    // Bytes after the end code are no data in PDF; TIFF reads a next strip.
    const std::string twice = example + example;
    EXPECT_EQ(text(LzwDecode(twice, 100, LzwMode::pdf, 8).bytes), "-----A---B");
    EXPECT_EQ(text(LzwDecode(twice, 100, LzwMode::tiff, 8).bytes), "-----A---B-----A---B");

    // One TIFF strip is PDF's early-change form; decoded as /EarlyChange 0
    // the codes go wrong once the table passes 511 entries.
    test::TempDir dir;
    const auto tiff = test::makeOracleTiffLzw(dir / "a.tif", 60, 60, false);
    ASSERT_TRUE(tiff);
    const auto strip = LzwDecode(tiff->strips, tiff->pixels.size(), LzwMode::pdf, 8);
    EXPECT_EQ(text(strip.bytes), tiff->pixels);
    const auto late = LzwDecode(tiff->strips, tiff->pixels.size(), LzwMode::pdfLateChange, 8);
    EXPECT_NE(text(late.bytes), tiff->pixels);
}

}  // namespace
