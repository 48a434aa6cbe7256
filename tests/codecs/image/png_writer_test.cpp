// The PNG writer: every file it writes passes pngcheck and is decoded by
// Pillow (chunk CRCs, zlib stream, Adler-32) to exactly the picture's
// pixels, and read back by our own reader the same; real photographs at
// every depth the writer takes, made pictures whose rows carry padding,
// and the chunk layout the file keeps.
#include "codecs/image/colour_convert.h"
#include "codecs/image/picture_test_support.h"
#include "codecs/image/png_reader.h"
#include "codecs/image/png_writer.h"
#include "support/random_bytes.h"
#include "support/run_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using codecs::image::Picture;
using codecs::image::pngFileBytes;
using codecs::image::readPng;

constexpr std::int64_t kCap = 52428800;

std::uint32_t be32(const std::string& f, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(f[at]) << 24 |
                                      static_cast<unsigned char>(f[at + 1]) << 16 |
                                      static_cast<unsigned char>(f[at + 2]) << 8 | static_cast<unsigned char>(f[at + 3]));
}

struct Chunk {
    std::string name, data;
};

// The chunks of a file by their lengths, up to IEND; what follows IEND.
std::vector<Chunk> chunksOf(const std::string& file, std::string& trailer) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = be32(file, at);
        chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
        at += 12 + length;
        if (chunks.back().name == "IEND") {
            trailer = file.substr(at);
            break;
        }
    }
    return chunks;
}

// A picture of `bits` whose rows and padding are pseudo-random bytes and
// whose palette is pseudo-random as well.
Picture madePicture(int width, int height, int bits, unsigned seed) {
    Picture p;
    BITMAPINFOHEADER& h = p.info.bmiHeader;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = static_cast<WORD>(bits);
    h.biSizeImage = static_cast<DWORD>(test::strideOf(width, bits) * height);
    const std::string rows = test::randomBytes(h.biSizeImage, seed);
    p.bits.assign(rows.begin(), rows.end());
    const std::string palette = test::randomBytes(sizeof p.info.bmiColors, seed + 1);
    std::copy(palette.begin(), palette.end(), reinterpret_cast<char*>(p.info.bmiColors));
    return p;
}

// A real photograph as the reader loads it, 24 bits.
Picture photograph(const std::string& name) {
    auto load = readPng(test::imageFixture(name), kCap);
    EXPECT_EQ(load.error, "") << name;
    return load.picture;
}

Picture reduced(const Picture& photo, int bits) {
    if (bits == 24) return photo;
    Picture p{photo.info, {}};
    const std::vector<unsigned char> rows = codecs::image::reduceColours(photo.bits, p.info, bits);
    p.bits.assign(rows.begin(), rows.end());
    return p;
}

class PngWriterTest : public ::testing::Test {
protected:
    test::TempDir dir;

    // Writes `picture`, checks that Pillow and our reader both see its
    // pixels at the depth written, and gives Pillow's reading (the file
    // and the filters its rows use). Palette rows stay unfiltered.
    test::OraclePicture writeAndReadBack(const Picture& picture, int writtenBits) {
        const std::string file = pngFileBytes(picture.bits, picture.info);
        EXPECT_FALSE(file.empty());
        test::writeHostFile(dir / "out.png", file);
        const test::ProcessResult check = test::runProcess({"/usr/bin/pngcheck", "-q", dir / "out.png"});
        EXPECT_EQ(check.exitCode, 0) << "pngcheck: " << check.output;
        const std::string expected = test::pictureRgb(picture);
        const auto pillow = test::decodeWithPillow(dir / "out.png");
        EXPECT_TRUE(pillow) << "Pillow refused the file";
        if (pillow) {
            EXPECT_EQ(pillow->width, picture.info.bmiHeader.biWidth);
            EXPECT_EQ(pillow->height, picture.info.bmiHeader.biHeight);
            EXPECT_EQ(pillow->mode, writtenBits == 24 ? "RGB" : "P");
            EXPECT_TRUE(pillow->rgb == expected) << "Pillow's pixels differ";
            if (writtenBits != 24) {
                EXPECT_EQ(pillow->filters, "0");
            }
        }
        const auto ours = readPng(file, kCap);
        EXPECT_EQ(ours.error, "");
        EXPECT_EQ(ours.picture.info.bmiHeader.biBitCount, writtenBits);
        EXPECT_TRUE(test::pictureRgb(ours.picture) == expected) << "our reader's pixels differ";
        return pillow.value_or(test::OraclePicture{});
    }
};

// The colour rows of the photographs take each of the four filters.
TEST_F(PngWriterTest, PhotographsAtEveryDepthDecodeToTheirPixels) {
    std::set<char> colourFilters;
    for (const char* name : {"source_face.png", "source_flag.png", "source_whole.png"}) {
        const Picture photo = photograph(name);
        for (const int bits : {24, 8, 4, 1}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bits));
            const std::string filters = writeAndReadBack(reduced(photo, bits), bits).filters;
            if (bits == 24) colourFilters.insert(filters.begin(), filters.end());
        }
    }
    EXPECT_EQ(std::string(colourFilters.begin(), colourFilters.end()), "1234");
}

// Widths 1 to 9 leave every amount of row padding and a last byte partly
// used at 1 and 4 bits; 16- and 32-bit pictures are written as 24 bits.
TEST_F(PngWriterTest, MadePicturesKeepTheirPixelsAndLeavePaddingOut) {
    for (const int bits : {1, 4, 8, 24}) {
        for (int width = 1; width <= 9; ++width) {
            SCOPED_TRACE(std::to_string(bits) + " bits, width " + std::to_string(width));
            writeAndReadBack(madePicture(width, 3, bits, static_cast<unsigned>(bits * 16 + width)), bits);
        }
    }
    for (const int bits : {16, 32}) {
        SCOPED_TRACE(bits);
        Picture source = madePicture(7, 5, bits, 99);
        Picture expanded{source.info, {}};
        const std::vector<unsigned char> rows = codecs::image::expandTo24Bit(source.bits, expanded.info);
        expanded.bits.assign(rows.begin(), rows.end());
        EXPECT_EQ(pngFileBytes(source.bits, source.info), pngFileBytes(expanded.bits, expanded.info));
        writeAndReadBack(expanded, 24);
    }
}

// 600 × 400 of a gradient with noise: the image data run over many
// deflate blocks and far beyond the Adler-32's reduction interval.
TEST_F(PngWriterTest, LargePictureDecodesAcrossManyDeflateBlocks) {
    Picture p = madePicture(600, 400, 24, 5);
    for (std::size_t i = 0; i < p.bits.size(); ++i)
        p.bits[i] = static_cast<unsigned char>((i / 7 + (p.bits[i] & 15)) & 255);
    EXPECT_LT(writeAndReadBack(p, 24).file.size(), p.bits.size());
}

TEST_F(PngWriterTest, ChunksAreHeaderPaletteOneImageDataAndEndsTheFile) {
    struct Case {
        int bits;
        int depth, colourType;
        std::size_t paletteBytes;  // 0: no PLTE
    } cases[] = {{1, 1, 3, 6}, {4, 4, 3, 48}, {8, 8, 3, 768}, {24, 8, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const Picture p = madePicture(5, 4, c.bits, 3);
        const std::string file = pngFileBytes(p.bits, p.info);
        ASSERT_EQ(file.substr(0, 8), "\x89PNG\r\n\x1a\n");
        std::string trailer = "none";
        const std::vector<Chunk> chunks = chunksOf(file, trailer);
        std::vector<std::string> names;
        for (const Chunk& chunk : chunks) names.push_back(chunk.name);
        std::vector<std::string> expected{"IHDR", "PLTE", "IDAT", "IEND"};
        if (c.paletteBytes == 0) expected.erase(expected.begin() + 1);
        ASSERT_EQ(names, expected);
        const std::string& ihdr = chunks[0].data;
        ASSERT_EQ(ihdr.size(), 13u);
        EXPECT_EQ(be32(ihdr, 0), 5u);
        EXPECT_EQ(be32(ihdr, 4), 4u);
        EXPECT_EQ(ihdr.substr(8), std::string({static_cast<char>(c.depth), static_cast<char>(c.colourType), 0, 0, 0}));
        if (c.paletteBytes != 0) {
            ASSERT_EQ(chunks[1].data.size(), c.paletteBytes);
            const RGBQUAD& last = p.info.bmiColors[c.paletteBytes / 3 - 1];
            EXPECT_EQ(chunks[1].data.substr(c.paletteBytes - 3),
                      std::string({static_cast<char>(last.rgbRed), static_cast<char>(last.rgbGreen),
                                   static_cast<char>(last.rgbBlue)}));
        }
        EXPECT_EQ(chunks[names.size() - 2].data.substr(0, 2), "\x78\xDA");
        EXPECT_EQ(trailer, "");
    }
}

TEST_F(PngWriterTest, PicturesThatCannotBeWrittenGiveNoFile) {
    struct Case {
        const char* what;
        Picture picture;
        std::size_t keptBytes;
    } cases[] = {
        {"width 0", madePicture(0, 3, 24, 1), 0},
        {"height 0", madePicture(4, 0, 8, 1), 0},
        {"2 bits", madePicture(8, 2, 2, 1), 8},
        {"rows one byte short", madePicture(4, 3, 24, 1), 12 * 3 - 1},
    };
    for (Case& c : cases) {
        if (c.keptBytes != 0) c.picture.bits.resize(c.keptBytes);
        EXPECT_EQ(pngFileBytes(c.picture.bits, c.picture.info), "") << c.what;
    }
}

}  // namespace
