// The PNG reader against files written field by field and decoded by
// Pillow (picture_oracle.py): every colour type and depth, the four
// filters, Adam7, split image data, palette alpha and alpha flattening,
// then the faults it must refuse and a corruption sweep.
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/image_error.h"
#include "codecs/image/picture_test_support.h"
#include "codecs/image/png_chunk.h"
#include "codecs/image/png_reader.h"
#include "support/deflate_oracle.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

namespace {

using codecs::image::readPng;

constexpr std::int64_t kCap = 52428800;

class PngReaderTest : public test::PictureOracleTest {
protected:
    test::OraclePicture make(const std::string& options) { return PictureOracleTest::make("png", options); }
};

TEST_F(PngReaderTest, EveryColourTypeAndDepthShowsAsPillowDecodesIt) {
    struct Case {
        const char* options;
        int bits;
        int resolution;
    } cases[] = {
        {"type=0 depth=1", 1, 3780},
        {"type=0 depth=2", 4, 3780},  // widened to 4 bits, greys 0, 85, 170, 255
        {"type=0 depth=4", 4, 3780},
        {"type=0 depth=8", 24, 3780},
        {"type=0 depth=16", 24, 3780},
        {"type=2 depth=8", 24, 0},
        {"type=2 depth=16", 24, 0},  // high bytes, exact through every filter
        {"type=3 depth=1", 1, 3780},
        {"type=3 depth=2 trns=1", 4, 3780},
        {"type=3 depth=4", 4, 3780},
        {"type=3 depth=8 trns=1", 8, 3780},  // entry 0 fully transparent: white
        {"type=4 depth=8", 24, 3780},
        {"type=4 depth=16", 24, 3780},
        {"type=6 depth=8", 24, 0},          // flattened onto white
        {"type=6 depth=8 bkgd=1", 24, 0},   // onto the low bytes of bKGD
        {"type=6 depth=16 bkgd=1", 24, 0},  // bKGD counts for 8 bits only
    };
    for (const Case& c : cases) {
        for (const char* layout : {"interlace=0 idats=1", "interlace=1 idats=3 text=1"}) {
            SCOPED_TRACE(std::string(c.options) + " " + layout);
            const test::OraclePicture png = make(std::string("w=13 h=11 filters=01234 ") + c.options + " " + layout);
            const auto load = readPng(png.file, kCap);
            ASSERT_EQ(load.error, "");
            const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
            EXPECT_EQ(h.biBitCount, c.bits);
            EXPECT_EQ(h.biWidth, 13);
            EXPECT_EQ(h.biHeight, 11);
            EXPECT_EQ(h.biXPelsPerMeter, c.resolution);
            EXPECT_EQ(h.biSizeImage, 11 * codecs::image::rowStride(13, c.bits));
            EXPECT_GE(load.picture.bits.size(), h.biSizeImage);
            EXPECT_EQ(test::pictureRgb(load.picture), png.rgb);
        }
    }
}

TEST_F(PngReaderTest, SmallInterlacedPicturesWithEmptyPassesLoad) {
    for (const char* size : {"w=1", "w=3", "w=5"}) {
        for (const char* type : {"type=2", "type=3"}) {
            SCOPED_TRACE(std::string(size) + " " + type);
            const test::OraclePicture png = make(std::string(size) + " h=3 depth=8 interlace=1 filters=4 " + type);
            const auto load = readPng(png.file, kCap);
            ASSERT_EQ(load.error, "");
            EXPECT_EQ(test::pictureRgb(load.picture), png.rgb);
        }
    }
}

void putBe32(std::string& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// The chunk whose name is at `nameAt` gets a true CRC again.
std::string resealed(std::string file, std::size_t nameAt) {
    const auto* p = reinterpret_cast<const unsigned char*>(file.data() + nameAt - 4);
    const std::size_t length = static_cast<std::size_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    codecs::image::storePngChunkCrc(nameAt, nameAt + 4 + length,
                                    std::span(reinterpret_cast<unsigned char*>(file.data()), file.size()));
    return file;
}

std::uint32_t be32At(const std::string& file, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// `png` (one IDAT) with image data whose zlib stream ends, final block and
// all, after the first `keep` bytes of the rows it held; zlib decodes and
// encodes them.
std::string withImageDataEndingEarly(const std::string& png, std::size_t keep, const std::string& folder) {
    const std::size_t idat = png.find("IDAT");
    const std::string zlibStream = png.substr(idat + 4, be32At(png, idat - 4));
    const std::optional<std::string> rows = test::zlibInflate(folder, zlibStream.substr(2));
    if (!rows || rows->size() < keep) return {};
    const std::string data = zlibStream.substr(0, 2) + *test::zlibDeflate(folder, rows->substr(0, keep));
    std::string file = png.substr(0, idat - 4) + "0000IDAT" + data + "CRC!";
    putBe32(file, idat - 4, static_cast<std::uint32_t>(data.size()));
    file = resealed(file, idat);
    return file + png.substr(idat + 8 + zlibStream.size());
}

// Rows the image data do not reach are rows of zeros, unfiltered and
// flattened as any others: fully transparent, so white a little dimmed
// (255 * 255 / 256), in plain and Adam7 pictures alike.
TEST_F(PngReaderTest, ImageDataThatEndEarlyLeaveTheRestTransparent) {
    const struct Case {
        const char* layout;
        std::size_t keep;               // bytes of filtered rows kept
        bool (*reached)(int x, int y);  // pixels whose rows are kept
    } cases[] = {
        // Rows of 1 + 13 * 4 bytes: the first four rows.
        {"interlace=0", 4 * 53, [](int, int y) { return y < 4; }},
        // Adam7 passes 1 to 3 of 13 x 11: 2 x 2, 2 x 2 and 4 x 1 pixels.
        {"interlace=1", 2 * 9 + 2 * 9 + 17,
         [](int x, int y) { return y % 8 == 0 ? x % 4 == 0 : y % 8 == 4 && x % 4 == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const test::OraclePicture png = make(std::string("w=13 h=11 type=6 depth=8 filters=01234 ") + c.layout);
        const std::string early = withImageDataEndingEarly(png.file, c.keep, dir.path());
        ASSERT_NE(early, "");
        const auto load = readPng(early, kCap);
        ASSERT_EQ(load.error, "");
        std::string expected = png.rgb;
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 13; ++x) {
                if (!c.reached(x, y)) expected.replace(static_cast<std::size_t>(3 * (13 * y + x)), 3, 3, '\xFE');
            }
        }
        EXPECT_EQ(test::pictureRgb(load.picture), expected);
    }
}

constexpr std::size_t kHeaderName = 12;

std::string withSize(std::string file, std::uint32_t width, std::uint32_t height) {
    putBe32(file, kHeaderName + 4, width);
    putBe32(file, kHeaderName + 8, height);
    return resealed(file, kHeaderName);
}

TEST_F(PngReaderTest, FaultsAreRefusedWithTheirCodes) {
    const std::string good = make("w=6 h=4 type=2 depth=8 filters=1").file;
    ASSERT_EQ(readPng(good, kCap).error, "");
    const std::size_t idat = good.find("IDAT");
    // An ancillary name is skipped, so the image data come first.
    const std::string noHeader = resealed(std::string(good).replace(kHeaderName, 4, "ihdr"), kHeaderName);
    const std::string badZlib = resealed(std::string(good).replace(idat + 4, 1, "\x79"), idat);  // not deflate
    const test::RefusedFile cases[] = {
        {"fourth signature byte", std::string(good).replace(3, 1, "g"), kCap, codecs::image::kErrSignature},
        {"IHDR CRC", std::string(good).replace(29, 1, "\x01"), kCap, codecs::image::kErrChunkCrc},
        {"a data byte under its CRC", std::string(good).replace(idat + 6, 1, "\x55"), kCap, codecs::image::kErrChunkCrc},
        {"cut inside IDAT", good.substr(0, idat + 10), kCap, codecs::image::kErrTruncated},
        {"image data before IHDR", noHeader, kCap, codecs::image::kErrChunkOrder},
        {"zlib header", badZlib, kCap, codecs::image::kErrPictureData},
        {"a width of 0", withSize(good, 0, 4), kCap, codecs::image::kErrGeometry},
        {"rows above the cap", withSize(good, 60000, 60000), kCap, codecs::image::kErrTooLarge},
        {"a stride above a million", withSize(good, 400000, 1), kCap, codecs::image::kErrTooLarge},
        {"a cap below the rows", good, 79, codecs::image::kErrTooLarge},
    };
    for (const test::RefusedFile& c : cases) EXPECT_EQ(readPng(c.file, c.cap).error, c.code) << c.what;
}

TEST_F(PngReaderTest, EveryByteFlippedNeverBreaksTheReader) {
    for (const char* type : {"type=6", "type=3"}) {
        const std::string file = make(std::string("w=5 h=4 depth=8 interlace=1 filters=01234 trns=1 ") + type).file;
        for (std::size_t i = 0; i < file.size(); ++i) {
            for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
                std::string bad = file;
                bad[i] = static_cast<char>(bad[i] ^ mask);
                const auto load = readPng(bad, kCap);
                if (!load.error.empty()) continue;
                const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
                EXPECT_GE(load.picture.bits.size(), h.biSizeImage) << i;
            }
        }
    }
}

TEST(PngChunkCrcTest, StoresTheStandardCrcBigEndianBehindTheRange) {
    // IEND's CRC is AE 42 60 82 in every PNG file.
    std::vector<unsigned char> buf = {'I', 'E', 'N', 'D', 0, 0, 0, 0};
    ASSERT_TRUE(codecs::image::storePngChunkCrc(0, 4, buf));
    EXPECT_EQ(buf, (std::vector<unsigned char>{'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
    EXPECT_FALSE(codecs::image::storePngChunkCrc(0, 5, buf));
    EXPECT_FALSE(codecs::image::storePngChunkCrc(3, 2, buf));
}

}  // namespace
