// The picture block the clipboard carries: what the pane packs reads back
// the same, and a block from outside that does not hold what its header
// says is refused rather than read past its end.
#include "textview/packed_dib.h"

#include "codecs/image/bitmap_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 3 by 2 picture of 8 bits with a four-colour palette: rows of 4 bytes.
BitmapInfo paletted() {
    BitmapInfo info;
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biClrUsed = 4;
    for (int i = 0; i < 4; ++i) info.bmiColors[i] = {static_cast<BYTE>(i * 60), 7, static_cast<BYTE>(255 - i), 0};
    return info;
}

const std::vector<unsigned char> kRows = {0, 1, 2, 0, 3, 2, 1, 0};

TEST(PackedDib, APackedPictureReadsBackWithItsPaletteAndRows) {
    const std::string dib = textview::packDib(paletted(), kRows);
    ASSERT_EQ(dib.size(), 40u + 16u + 8u);
    BitmapInfo info;
    std::vector<unsigned char> rows;
    ASSERT_TRUE(textview::unpackDib(dib, info, rows));
    EXPECT_EQ(rows, kRows);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 8u);
    EXPECT_EQ(info.bmiColors[3].rgbBlue, 180);
    EXPECT_EQ(info.bmiColors[3].rgbRed, 252);
}

TEST(PackedDib, ABlockThatDoesNotHoldWhatItsHeaderSaysIsRefused) {
    const std::string good = textview::packDib(paletted(), kRows);
    const auto withField = [&](std::size_t at, std::uint32_t value) {
        std::string dib = good;
        std::string field;
        codecs::image::appendLe32(field, value);
        dib.replace(at, 4, field);
        return dib;
    };
    const struct {
        const char* fault;
        std::string dib;
    } cases[] = {
        {"rows cut short", good.substr(0, good.size() - 1)},
        {"palette cut short", good.substr(0, 50)},
        {"header cut short", good.substr(0, 39)},
        {"an older 12-byte header", withField(0, 12)},
        {"a larger header", withField(0, 108)},
        {"no width", withField(4, 0)},
        {"a negative height", withField(8, 0xFFFFFFFE)},
        {"run-length rows", withField(16, 1)},
        {"a palette past 256 colours", withField(32, 257)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        BitmapInfo info;
        std::vector<unsigned char> rows;
        EXPECT_FALSE(textview::unpackDib(c.dib, info, rows));
    }
}

}  // namespace
