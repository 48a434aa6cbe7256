// The JPEG writer against libjpeg-turbo: parts of a real photograph
// (make_jpeg_sources.py) and small synthetic pictures are encoded, decoded
// by djpeg, and compared with the source; cjpeg with the same tables and
// sampling is the yardstick for the size. The encoder's own bit stream is
// checked where a decoder would forgive a fault: stuffing and a full buffer.
#include "codecs/image/bmp_reader.h"
#include "support/test_paths.h"
#include "codecs/image/bmp_test_support.h"
#include "codecs/image/colour_convert.h"
#include "codecs/image/jpeg_encoder_tables.h"
#include "codecs/image/jpeg_errors.h"
#include "codecs/image/jpeg_oracle.h"
#include "codecs/image/jpeg_out_stream.h"
#include "codecs/image/jpeg_writer.h"
#include "codecs/image/png_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

namespace {

using codecs::image::jpegFileBytes;
using codecs::image::JOutBitStream;
using codecs::image::Picture;

constexpr int kStandard = 2;  // the quality mode of a ".jpg" save
constexpr double kLeastPsnr = 38.0;

Picture source(const std::string& name) {
    const auto load = codecs::image::readPng(
        test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/codecs/image/" + name), 52428800);
    EXPECT_EQ(load.error, "") << name;
    return load.picture;
}

// A 24-bit bottom-up picture of a top-down PNM.
Picture pictureOf(const test::Pnm& pnm) {
    Picture p;
    BITMAPINFOHEADER& h = p.info.bmiHeader;
    h.biWidth = pnm.width;
    h.biHeight = pnm.height;
    h.biBitCount = 24;
    const std::size_t stride = (3 * static_cast<std::size_t>(pnm.width) + 3) / 4 * 4;
    h.biSizeImage = static_cast<std::uint32_t>(stride * pnm.height);
    p.bits.assign(h.biSizeImage, 0);
    for (int y = 0; y < pnm.height; ++y)
        for (int x = 0; x < pnm.width; ++x)
            for (int c = 0; c < 3; ++c)
                p.bits[(pnm.height - 1 - y) * stride + 3 * x + 2 - c] =
                    pnm.pixels[(static_cast<std::size_t>(y) * pnm.width + x) * 3 + c];
    return p;
}

// The source as the PNM cjpeg reads.
test::Pnm pnmOf(const Picture& p) {
    test::Pnm pnm{p.info.bmiHeader.biWidth, p.info.bmiHeader.biHeight, 3, {}};
    for (int y = 0; y < pnm.height; ++y)
        for (int x = 0; x < pnm.width; ++x)
            for (int c = 0; c < 3; ++c) pnm.pixels.push_back(static_cast<unsigned char>(test::pictureSample(p, x, y, c)));
    return pnm;
}

double psnr(const Picture& source, const test::Pnm& decoded) {
    double squares = 0;
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = test::pictureSample(source, x, y, c) -
                                 decoded.pixels[(static_cast<std::size_t>(y) * decoded.width + x) * 3 + c];
                squares += d * d;
            }
    const double mse = squares / (3.0 * decoded.width * decoded.height);
    return 10 * std::log10(255.0 * 255.0 / std::max(mse, 1e-9));
}

// Blocks that drive each DCT coefficient to its largest magnitude: tile
// (u, v) holds the signs of the basis function (u, v), as black and white
// in 8 × 8 tiles for the luminance, then as blue and yellow in 16 × 16
// tiles of 2 × 2 groups for the chrominance. A transform whose 16-bit
// intermediates overflow on them wraps into stray coefficients.
test::Pnm extremeBlocks() {
    const auto sign = [](int u, int v, int x, int y) {
        return std::cos((2 * x + 1) * u * std::numbers::pi / 16) * std::cos((2 * y + 1) * v * std::numbers::pi / 16) >= 0;
    };
    test::Pnm pnm{128, 192, 3, std::vector<unsigned char>(128 * 192 * 3)};
    for (int y = 0; y < pnm.height; ++y)
        for (int x = 0; x < pnm.width; ++x) {
            unsigned char* pixel = &pnm.pixels[(static_cast<std::size_t>(y) * pnm.width + x) * 3];
            if (y < 64) {
                const unsigned char grey = sign(x / 8 % 8, y / 8 % 8, x % 8, y % 8) ? 255 : 0;
                pixel[0] = pixel[1] = pixel[2] = grey;
            } else {
                const int cy = y - 64;
                const bool yellow = sign(x / 16 % 8, cy / 16 % 8, x % 16 / 2, cy % 16 / 2);
                pixel[0] = pixel[1] = yellow ? 255 : 0;
                pixel[2] = yellow ? 0 : 255;
            }
        }
    return pnm;
}

std::string encode(const Picture& p, int mode) { return jpegFileBytes(p.bits, p.info, mode); }

class JpegWriterTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // djpeg's reading of our file; fails the test when it refuses it.
    test::Pnm decoded(const std::string& jpeg) {
        auto pnm = test::djpeg(dir, jpeg);
        EXPECT_TRUE(pnm) << "djpeg refused the file";
        return pnm.value_or(test::Pnm{});
    }
};

const char* const kSources[] = {"source_flag.png", "source_face.png", "source_whole.png"};

// The photograph the small sources are cut from, whole, where the
// benchmark packages installed it.
constexpr const char* kWholePhotograph = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";

TEST_F(JpegWriterTest, TheWholePhotographDecodesByLibjpegAbove38DbAtStandardQuality) {
    const std::string photo = test::readHostFile(kWholePhotograph);
    if (photo.empty()) GTEST_SKIP() << kWholePhotograph << " is not installed (python-matplotlib-data)";
    const Picture p = pictureOf(decoded(photo));
    const test::Pnm back = decoded(encode(p, kStandard));
    ASSERT_EQ(back.width, p.info.bmiHeader.biWidth);
    ASSERT_EQ(back.height, p.info.bmiHeader.biHeight);
    EXPECT_GE(psnr(p, back), kLeastPsnr);
}

TEST_F(JpegWriterTest, HigherModesKeepMoreOfThePictureInMoreBytes) {
    for (const char* name : kSources) {
        SCOPED_TRACE(name);
        const Picture p = source(name);
        double lastPsnr = 0;
        std::size_t lastSize = 0;
        for (const int mode : {1, 2, 3}) {
            const std::string jpeg = encode(p, mode);
            const double quality = psnr(p, decoded(jpeg));
            EXPECT_GT(quality, lastPsnr) << mode;
            EXPECT_GT(jpeg.size(), lastSize) << mode;
            lastPsnr = quality;
            lastSize = jpeg.size();
        }
    }
}

// cjpeg given the same tables (natural order), 4:2:0 and the same fixed
// Huffman tables is the yardstick: our integer transform, colour
// conversion and quantiser may cost half a dB and 15 % in size,
// no more. Truncating any of them costs 1 to 4 dB; an edge MCU that does
// not repeat the last column and row, or a block in the wrong place, far
// more. The synthetic pictures give one MCU (1 × 1), edge MCUs on both
// sides (17 × 17, 33 × 7) and none (16 × 16); the extreme blocks the
// largest coefficients.
TEST_F(JpegWriterTest, PicturesDecodeAsWellAsCjpegWithTheSameTablesInAtMostAFifteenthMoreBytes) {
    std::vector<std::pair<std::string, Picture>> pictures;
    for (const char* name : kSources) pictures.emplace_back(name, source(name));
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{17, 17}, std::pair{33, 7}, std::pair{16, 16}})
        pictures.emplace_back(std::to_string(width) + "x" + std::to_string(height),
                              pictureOf(test::syntheticPicture(width, height, 3)));
    pictures.emplace_back("extreme blocks", pictureOf(extremeBlocks()));
    for (const int mode : {1, 2, 3}) {
        std::ofstream tables(dir / "tables.txt");
        for (const auto& table : codecs::image::quantisationTables(mode))
            for (int i = 0; i < 64; ++i) tables << int(table[i]) << (i % 8 == 7 ? '\n' : ' ');
        tables.close();
        for (const auto& [name, p] : pictures) {
            SCOPED_TRACE(name + " mode " + std::to_string(mode));
            const auto peer = test::cjpeg(dir, pnmOf(p),
                                          {"-qtables", dir / "tables.txt", "-qslots", "0,1,1", "-sample", "2x2",
                                           "-baseline", "-dct", "int"});
            ASSERT_TRUE(peer);
            const std::string ours = encode(p, mode);
            const test::Pnm back = decoded(ours);
            ASSERT_EQ(back.width, p.info.bmiHeader.biWidth);
            ASSERT_EQ(back.height, p.info.bmiHeader.biHeight);
            EXPECT_GE(psnr(p, back), psnr(p, decoded(*peer)) - 0.5);
            EXPECT_LE(static_cast<double>(ours.size()), 1.15 * static_cast<double>(peer->size()));
        }
    }
}

TEST_F(JpegWriterTest, FileIsBaselineJfifWithTheFixedTablesAndComment) {
    const Picture p = source("source_face.png");
    const std::string jpeg = encode(p, kStandard);
    const std::string jfif("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x02\x01\x00\x60\x00\x60\x00\x00", 20);
    EXPECT_EQ(jpeg.substr(0, 20), jfif);
    EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
    EXPECT_EQ(jpeg.substr(20, 4 + 14), std::string("\xFF\xFE\x00\x10", 4) + "JPEG by Pelkad");
    const std::size_t sof = test::markerAt(jpeg, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    EXPECT_EQ(jpeg.substr(sof + 9, 10), std::string("\x03\x00\x22\x00\x01\x11\x01\x02\x11\x01", 10));
    // The Huffman tables are T.81's examples, which cjpeg writes unoptimised.
    const auto peer = test::cjpeg(dir, pnmOf(p), {"-baseline"});
    ASSERT_TRUE(peer);
    const auto bytes = [](const auto& segment) { return std::string(segment.begin(), segment.end()); };
    for (const std::string& segment :
         {bytes(codecs::image::kDhtDcLuminance), bytes(codecs::image::kDhtDcChrominance),
          bytes(codecs::image::kDhtAcLuminance), bytes(codecs::image::kDhtAcChrominance)}) {
        EXPECT_NE(jpeg.find(segment), std::string::npos);
        EXPECT_NE(peer->find(segment.substr(4)), std::string::npos);  // cjpeg may merge them in one segment
    }
    // Modes other than 1 and 2 are mode 3, in the tables and the data.
    EXPECT_EQ(encode(p, 0), encode(p, 3));
    EXPECT_EQ(encode(p, 7), encode(p, 3));
    EXPECT_NE(encode(p, 1), encode(p, 3));
}

TEST_F(JpegWriterTest, EveryDepthIsWrittenAsItsTwentyFourBitPicture) {
    for (const char* fixture : {"bits1_bu.bmp", "bits4_bu.bmp", "bits8_bu.bmp", "bits32_bu.bmp"}) {
        SCOPED_TRACE(fixture);
        const auto load = codecs::image::readBmp(test::bmpFixture(fixture), {});
        ASSERT_EQ(load.error, "");
        Picture wide = load.picture;
        const std::vector<unsigned char> rows = codecs::image::expandTo24Bit(load.picture.bits, wide.info);
        wide.bits.assign(rows.begin(), rows.end());
        EXPECT_EQ(encode(load.picture, 3), encode(wide, 3));
        EXPECT_FALSE(encode(load.picture, 3).empty());
    }
}

TEST_F(JpegWriterTest, PicturesAJpegCannotHoldOrShortRowsWriteNothing) {
    Picture p = pictureOf(test::syntheticPicture(8, 8, 3));
    Picture wide = p;
    wide.info.bmiHeader.biWidth = 65536;
    Picture empty = p;
    empty.info.bmiHeader.biHeight = 0;
    Picture shortRows = p;
    shortRows.bits.resize(p.bits.size() - 30);
    for (const Picture* bad : {&wide, &empty, &shortRows}) EXPECT_EQ(encode(*bad, 2), "");
}

TEST(JpegOutStreamTest, FullBytesOfOnesAreStuffedAlsoInThePadding) {
    JOutBitStream out(16);
    out.SetBits(0xFF, 8);    // a whole 0xFF byte from entropy data
    out.SetBits(0x3F, 6);    // six 1-bits the padding fills to 0xFF
    out.SetByte(0xD9);
    out.SetBits(0x1ABC, 13);  // across three bytes: 1101 0101 1110 0...
    out.SetWord(0x1234);
    const std::string written(reinterpret_cast<const char*>(out.data()), out.length());
    EXPECT_EQ(written, std::string("\xFF\x00\xFF\x00\xD9\xD5\xE7\x12\x34", 9));
}

// Whole 32-bit words go out in one store unless a byte is 0xFF: one at
// each place, beside bytes 0x00 and 0x01 that a word test could borrow
// across, must still get its stuffed 0x00.
TEST(JpegOutStreamTest, AFullByteAtAnyPlaceOfAWordIsStuffed) {
    const struct {
        std::uint32_t word;
        const char* bytes;
        std::size_t length;
    } cases[] = {
        {0xFF000100, "\xFF\x00\x00\x01\x00", 5}, {0x00FF0100, "\x00\xFF\x00\x01\x00", 5},
        {0x0100FF00, "\x01\x00\xFF\x00\x00", 5}, {0x000100FF, "\x00\x01\x00\xFF\x00", 5},
        {0xFEFF7F80, "\xFE\xFF\x00\x7F\x80", 5}, {0x00010203, "\x00\x01\x02\x03", 4},
    };
    for (const auto& c : cases) {
        JOutBitStream out(16);
        out.SetBits(static_cast<int>(c.word >> 16), 16);
        out.SetBits(static_cast<int>(c.word & 0xFFFF), 16);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), out.length()), std::string(c.bytes, c.length))
            << std::hex << c.word;
    }
}

TEST(JpegOutStreamTest, AFullBufferThrowsAndNothingIsWrittenPastIt) {
    struct Case {
        const char* name;
        void (*write)(JOutBitStream&);
    } cases[] = {
        {"bits", [](JOutBitStream& o) { for (int i = 0; i < 40; ++i) o.SetBits(0x5A5, 12); }},
        {"stuffing", [](JOutBitStream& o) { for (int i = 0; i < 40; ++i) o.SetBits(0xFF, 8); }},
        {"bytes", [](JOutBitStream& o) { for (int i = 0; i < 40; ++i) o.SetByte(1); }},
        {"words", [](JOutBitStream& o) { for (int i = 0; i < 40; ++i) o.SetWord(1); }},
        {"copy", [](JOutBitStream& o) { o.CopyByte("0123456789abcdef0123456789", 26); }},
        {"too many bits", [](JOutBitStream& o) { o.SetBits(0, 17); }},
    };
    for (const Case& c : cases) {
        JOutBitStream out(15);  // odd, so a stuffed pair can straddle the end
        EXPECT_THROW(c.write(out), codecs::image::JBufferError) << c.name;
        EXPECT_LE(out.length(), 15u) << c.name;
    }
    EXPECT_THROW(JOutBitStream(0), codecs::image::JMemoryError);
}

}  // namespace
