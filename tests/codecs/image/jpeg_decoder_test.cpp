// The JPEG decoder against libjpeg-turbo: files made by cjpeg and Pillow
// from synthetic pictures and from parts of a real photograph, decoded by
// djpeg with the integer DCT as the reference. The decoder's transform
// keeps 16-bit intermediates and its colour conversion 10- to 12-bit
// constants where djpeg keeps 32-bit ones and 16-bit constants, so samples
// may differ by a few levels.
#include "codecs/image/jpeg_oracle.h"
#include "support/test_paths.h"
#include "codecs/image/jpeg_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using codecs::image::JpegLoad;
using codecs::image::readJpeg;

constexpr std::int64_t kPlaneLimit = 52428800;
constexpr int kLargestDifference = 3;
constexpr double kMeanDifference = 0.5;

JpegLoad decode(const std::string& file) { return readJpeg(file, kPlaneLimit); }

using test::be16;
using test::markerAt;

// Offset of the first entropy-coded byte.
std::size_t entropyStart(const std::string& f) {
    const std::size_t sos = markerAt(f, 0xDA);
    return sos + 2 + static_cast<std::size_t>(be16(f, sos + 2));
}

std::string segment(int code, const std::string& payload) {
    std::string s = {'\xFF', static_cast<char>(code)};
    const std::size_t length = payload.size() + 2;
    s += static_cast<char>(length >> 8);
    s += static_cast<char>(length & 0xFF);
    return s + payload;
}

// Whether two pictures agree on the square of `size` pixels at (x, y) of
// the first and (x2, y2) of the second.
bool sameRegion(const codecs::image::Picture& a, int x, int y, const codecs::image::Picture& b, int x2, int y2,
                int size) {
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
            for (int c = 0; c < 3; ++c)
                if (test::pictureSample(a, x + dx, y + dy, c) != test::pictureSample(b, x2 + dx, y2 + dy, c))
                    return false;
    return true;
}

bool regionIs(const codecs::image::Picture& a, int x, int y, int size, int value) {
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
            for (int c = 0; c < 3; ++c)
                if (test::pictureSample(a, x + dx, y + dy, c) != value) return false;
    return true;
}

bool samePixels(const codecs::image::Picture& a, const codecs::image::Picture& b) {
    return std::memcmp(&a.info.bmiHeader, &b.info.bmiHeader, sizeof a.info.bmiHeader) == 0 && a.bits == b.bits;
}

// Bytes after the last pixel of their row in a bottom-up picture, and the
// slack after the rows, must be zero: the picture comes in memory the
// decoder does not zero first (the sanitizer build fills fresh blocks
// with 0xBE, so a byte it missed shows).
bool paddingAndSlackAreZero(const codecs::image::Picture& p) {
    const BITMAPINFOHEADER& h = p.info.bmiHeader;
    const std::size_t used = 3 * static_cast<std::size_t>(h.biWidth);
    const std::size_t stride = (used + 3) / 4 * 4;
    for (int y = 0; y < h.biHeight; ++y) {
        for (std::size_t i = used; i < stride; ++i)
            if (p.bits[static_cast<std::size_t>(y) * stride + i] != 0) return false;
    }
    const auto rows = static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(h.biHeight));
    return std::all_of(p.bits.begin() + rows, p.bits.end(), [](unsigned char b) { return b == 0; });
}

struct OracleCase {
    const char* name;
    int width, height, channels;
    std::vector<std::string> cjpegArgs;
    bool sixteenBitTables = false;  // cjpeg marks them SOF1; made SOF0 here
};

class JpegOracleTest : public ::testing::TestWithParam<OracleCase> {
protected:
    test::TempDir dir;
};

TEST_P(JpegOracleTest, DecodesAsTheReferenceWithinTheArithmeticsTolerance) {
    const OracleCase& c = GetParam();
    auto jpeg = test::cjpeg(dir, test::syntheticPicture(c.width, c.height, c.channels), c.cjpegArgs);
    ASSERT_TRUE(jpeg);
    if (c.sixteenBitTables) {
        const std::size_t sof = markerAt(*jpeg, 0xC1);
        ASSERT_NE(sof, std::string::npos);
        ASSERT_NE(markerAt(*jpeg, 0xDB), std::string::npos);
        ASSERT_EQ((*jpeg)[markerAt(*jpeg, 0xDB) + 4] & 0xF0, 0x10) << "16-bit entries";
        (*jpeg)[sof + 1] = '\xC0';
    }
    const auto reference = test::djpeg(dir, *jpeg);
    ASSERT_TRUE(reference);
    const JpegLoad load = decode(*jpeg);
    ASSERT_EQ(load.result, 0);
    const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    EXPECT_EQ(h.biWidth, c.width);
    EXPECT_EQ(h.biHeight, c.height);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biSizeImage, (3u * c.width + 3) / 4 * 4 * c.height);
    EXPECT_EQ(load.components, c.channels);
    EXPECT_TRUE(paddingAndSlackAreZero(load.picture));
    const test::PixelDifference d = test::compareWithReference(load.picture, *reference);
    EXPECT_LE(d.largest, kLargestDifference);
    EXPECT_LE(d.mean, kMeanDifference);
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegOracleTest,
    ::testing::Values(OracleCase{"grey", 33, 17, 1, {"-grayscale"}},
                      OracleCase{"s444", 33, 17, 3, {"-sample", "1x1"}},
                      OracleCase{"s422", 33, 17, 3, {"-sample", "2x1"}},
                      OracleCase{"s420", 33, 17, 3, {"-sample", "2x2"}},
                      OracleCase{"s411", 70, 9, 3, {"-sample", "4x1"}},
                      OracleCase{"s420q95", 64, 48, 3, {"-quality", "95"}},
                      OracleCase{"quant16", 64, 48, 3, {"-quality", "20"}, true},
                      OracleCase{"restart1", 33, 17, 3, {"-restart", "1B"}},
                      OracleCase{"restartRows", 40, 40, 3, {"-restart", "1", "-sample", "1x1"}},
                      OracleCase{"optimised", 33, 17, 3, {"-optimize"}},
                      // Blocks whose last coefficient is not zero end without an
                      // end-of-block code, the next block's DC code right behind.
                      OracleCase{"fullBlocks", 48, 32, 3, {"-quality", "100", "-sample", "1x1"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Parts of a real photograph (make_jpeg_photos.py): saturated cloth, a
// near-black uniform, skin. Overshoot carried from the transform into the
// colour conversion, or truncation in either, puts saturated pixels many
// levels off.
TEST(JpegPhotoTest, RealPhotographsDecodeWithinThreeLevelsOfTheReference) {
    test::TempDir dir;
    for (const char* name : {"photo_flag.jpg", "photo_ribbons.jpg", "photo_face.jpg", "photo_uniform.jpg",
                             "photo_whole.jpg"}) {
        SCOPED_TRACE(name);
        const std::string file = test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/codecs/image/" + name);
        const auto reference = test::djpeg(dir, file);
        ASSERT_TRUE(reference);
        const JpegLoad load = decode(file);
        ASSERT_EQ(load.result, 0);
        const test::PixelDifference d = test::compareWithReference(load.picture, *reference);
        EXPECT_LE(d.largest, kLargestDifference);
        EXPECT_LE(d.mean, kMeanDifference);
    }
}

class JpegFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string make(int width, int height, std::vector<std::string> args, int channels = 3) {
        auto jpeg = test::cjpeg(dir, test::syntheticPicture(width, height, channels), std::move(args));
        EXPECT_TRUE(jpeg);
        return jpeg.value_or("");
    }
    // Writes a scans script for cjpeg -scans.
    std::string scans(const std::string& script) {
        test::writeHostFile(dir / "scans.txt", script);
        return dir / "scans.txt";
    }
};

TEST_F(JpegFileTest, OtherCodingProcessesAndLayoutsAreRefused) {
    std::string twoComponents = make(16, 16, {});
    twoComponents[markerAt(twoComponents, 0xC0) + 9] = 2;  // Nf
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"progressive", make(16, 16, {"-progressive"})},
        {"arithmetic", make(16, 16, {"-arithmetic"})},
        {"extended sequential", make(16, 16, {"-quality", "10"})},
        {"two components", twoComponents},
        // Baseline, but each component in a scan of its own.
        {"separate scans", make(16, 16, {"-scans", scans("0;\n1;\n2;\n")})},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        EXPECT_EQ(decode(c.file).result, -2) << c.name;
    }
}

TEST_F(JpegFileTest, HeaderFieldsOutOfRangeAreRefusedWithoutOverrun) {
    const std::string base = make(33, 17, {"-sample", "2x2"});
    ASSERT_EQ(decode(base).result, 0);
    const std::size_t sof = markerAt(base, 0xC0) + 4, sos = markerAt(base, 0xDA) + 4;
    const std::size_t dht = markerAt(base, 0xC4) + 4;
    // SOF: P Y X Nf, then id, HV, Tq per component. SOS: Ns, then Cs,
    // TdTa per component, then Ss Se AhAl.
    struct Case {
        const char* name;
        std::size_t at;
        char value;
    } cases[] = {
        {"five scan components", sos, 5},
        {"no scan component", sos, 0},
        {"horizontal factor 0", sof + 7, 0x02},
        {"vertical factor 0", sof + 7, 0x20},
        {"factor 3 beside 2", sof + 10, 0x31},
        {"quantisation table 4", sof + 8, 4},
        {"DC table 3", sos + 2, 0x30},
        {"AC table 3", sos + 2, 0x03},
        {"spectral start 1", sos + 7, 1},
        {"spectral end 62", sos + 8, 62},
        {"successive approximation", sos + 9, 0x10},
        {"point transform", sos + 9, 0x01},
        {"Huffman class 2", dht, 0x20},
        {"Huffman table 4", dht, 0x04},
    };
    for (const Case& c : cases) {
        std::string file = base;
        file[c.at] = c.value;
        EXPECT_EQ(decode(file).result, -2) << c.name;
    }
    // Two more codes of length 1 than there is room for, the total kept.
    std::string oversubscribed = base;
    int longest = 16;
    while (oversubscribed[dht + longest] == 0) --longest;
    oversubscribed[dht + 1] = static_cast<char>(oversubscribed[dht + 1] + 2);
    oversubscribed[dht + longest] = static_cast<char>(oversubscribed[dht + longest] - 2);
    EXPECT_EQ(decode(oversubscribed).result, -2) << "over-subscribed Huffman table";
}

TEST_F(JpegFileTest, APictureAboveThePlaneLimitIsRefusedBeforeAllocation) {
    std::string file = make(16, 16, {});
    const std::size_t sof = markerAt(file, 0xC0) + 4;
    file[sof + 1] = file[sof + 2] = file[sof + 3] = file[sof + 4] = '\xFF';  // 65535 × 65535
    EXPECT_EQ(decode(file).result, -1);
}

TEST_F(JpegFileTest, TruncatedEntropyDataKeepsTheMcusDecodedBeforeTheEnd) {
    const std::string plain = make(64, 48, {"-sample", "2x2"});
    const std::string restarts = make(64, 48, {"-sample", "2x2", "-restart", "1B"});
    // Cut inside the data, and right before the restart marker due after
    // the sixth MCU, whose search then meets the end.
    const std::size_t rst5 = restarts.find("\xFF\xD5", entropyStart(restarts));
    ASSERT_NE(rst5, std::string::npos);
    struct Case {
        const std::string* file;
        std::size_t length;
    } cases[] = {{&plain, entropyStart(plain) + (plain.size() - entropyStart(plain)) / 2}, {&restarts, rst5}};
    for (const Case& c : cases) {
        const JpegLoad full = decode(*c.file);
        ASSERT_EQ(full.result, 0);
        const JpegLoad cut = decode(c.file->substr(0, c.length));
        ASSERT_EQ(cut.result, 0);
        EXPECT_EQ(cut.picture.info.bmiHeader.biHeight, 48);
        for (int x = 0; x < 64; x += 16) EXPECT_TRUE(sameRegion(full.picture, x, 0, cut.picture, x, 0, 16)) << x;
        for (int x = 0; x < 64; x += 16) EXPECT_TRUE(regionIs(cut.picture, x, 32, 16, 128)) << "never reached: " << x;
    }
}

TEST_F(JpegFileTest, AMissingRestartMarkerIsSkippedToTheNextMarker) {
    const std::string file = make(48, 32, {"-sample", "2x2", "-restart", "1B"});
    const JpegLoad full = decode(file);
    ASSERT_EQ(full.result, 0);
    std::string missing = file;
    const std::size_t rst1 = missing.find("\xFF\xD1", entropyStart(file));
    ASSERT_NE(rst1, std::string::npos);
    missing.erase(rst1, 2);
    const JpegLoad load = decode(missing);
    ASSERT_EQ(load.result, 0);
    EXPECT_TRUE(sameRegion(full.picture, 0, 0, load.picture, 0, 0, 16));
    EXPECT_TRUE(sameRegion(full.picture, 16, 0, load.picture, 16, 0, 16));
    // The third MCU's place takes the interval behind the next marker,
    // the fourth MCU's, with its predictors reset.
    EXPECT_TRUE(sameRegion(full.picture, 0, 16, load.picture, 32, 0, 16));
}

TEST_F(JpegFileTest, SegmentsAndFillBytesThatChangeNothing) {
    const std::string file = make(33, 17, {"-sample", "2x2", "-restart", "1B"});
    const JpegLoad plain = decode(file);
    ASSERT_EQ(plain.result, 0);
    // A JFXX extension whose thumbnail bytes look like markers.
    std::string jfxx = file;
    jfxx.insert(2, segment(0xE0, std::string("JFXX\0\x10\xFF\xC2\x00\x11\xFF\xD9", 12)));
    std::string headerFill = file;
    headerFill.insert(markerAt(file, 0xDB), "\xFF\xFF\xFF");
    std::string restartFill = file;
    restartFill.insert(file.find("\xFF\xD0", entropyStart(file)), "\xFF");
    std::string comment = file;
    comment.insert(2, segment(0xFE, "made by a test \xFF\xD9"));
    for (const std::string* f : {&jfxx, &headerFill, &restartFill, &comment}) {
        const JpegLoad load = decode(*f);
        ASSERT_EQ(load.result, 0);
        EXPECT_TRUE(samePixels(plain.picture, load.picture));
    }
}

TEST_F(JpegFileTest, GreyFramesDecodeAsOneBlockPerMcuWhateverTheirSampling) {
    const std::string file = make(33, 17, {"-grayscale"}, 1);
    std::string sampled = file;
    sampled[markerAt(file, 0xC0) + 11] = 0x22;
    const JpegLoad plain = decode(file), load = decode(sampled);
    ASSERT_EQ(load.result, 0);
    EXPECT_EQ(load.components, 1);
    EXPECT_TRUE(samePixels(plain.picture, load.picture));
}

// The sample a flat block of `value` decodes to with quantiser 1: the DC
// coefficient 8 · (value − 128) through both passes of the transform.
int flatSample(int value) {
    const int dc = 8 * (value - 128);
    return std::clamp(((((362 * ((362 * dc + 256) >> 9) + 256) >> 9) + 2) >> 2) + 128, 0, 255);
}

// `file` without its first segment of marker `code`.
std::string withoutSegment(std::string file, int code) {
    const std::size_t at = markerAt(file, code);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) file.erase(at, 2 + static_cast<std::size_t>(be16(file, at + 2)));
    return file;
}

// Without Adobe's segment a four-component file is YCbCr with the fourth
// component ignored, unless a "Phot" segment makes it the luminance.
TEST_F(JpegFileTest, FourComponentsTakeTheFourthAsLuminanceOnlyAfterAPhotSegment) {
    const int stored[4] = {150, 90, 170, 20};
    const auto adobe = test::pillowJpeg(dir, "cmyk", {"150", "90", "170", "20"});
    ASSERT_TRUE(adobe);
    const std::string file = withoutSegment(*adobe, 0xEE);
    const int cb = flatSample(stored[1]) - 128, cr = flatSample(stored[2]) - 128;
    const auto expected = [&](int y, int channel) {
        const int v[3] = {y + ((1436 * cr + 512) >> 10), y - ((1464 * cr + 704 * cb + 1024) >> 11),
                          y + ((7256 * cb + 2048) >> 12)};
        return std::clamp(v[channel], 0, 255);
    };
    std::string marked = file;
    marked.insert(2, segment(0xED, std::string("Photoshop 3.0\0", 14)));
    struct Case {
        const std::string* file;
        int luminance;
    } cases[] = {{&file, flatSample(stored[0])}, {&marked, flatSample(stored[3]) + 128}};
    for (const Case& c : cases) {
        const JpegLoad load = decode(*c.file);
        ASSERT_EQ(load.result, 0);
        EXPECT_EQ(load.components, 4);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(test::pictureSample(load.picture, 5, 5, channel), expected(c.luminance, channel)) << channel;
    }
}

// Adobe's transform flag: 0 is CMYK, 2 YCCK, both stored inverted (255 is
// no ink), so a stored C, M, Y under a stored K show as C · K / 255 and so
// on; YCCK's first three are the YCbCr of the inks' complements. Taken as
// YCbCr, both come out in other colours altogether.
TEST_F(JpegFileTest, AdobeCmykAndYcckShowTheirInksUnderTheBlack) {
    const auto cmyk = test::pillowJpeg(dir, "cmyk", {"150", "90", "170", "200"});
    ASSERT_TRUE(cmyk);
    const std::size_t adobe = markerAt(*cmyk, 0xEE);
    ASSERT_NE(adobe, std::string::npos);
    ASSERT_EQ(cmyk->substr(adobe + 4, 5), "Adobe");
    ASSERT_EQ((*cmyk)[adobe + 15], '\0') << "transform: none";
    std::string ycck = *cmyk;
    ycck[adobe + 15] = '\2';
    const double k = 200 / 255.0;
    // Y 150, Cb 90, Cr 170 are red 208.9, green 133.1, blue 82.7.
    struct Case {
        const std::string* file;
        double red, green, blue;
    } cases[] = {{&*cmyk, 150 * k, 90 * k, 170 * k}, {&ycck, (255 - 208.9) * k, (255 - 133.1) * k, (255 - 82.7) * k}};
    for (const Case& c : cases) {
        const JpegLoad load = decode(*c.file);
        ASSERT_EQ(load.result, 0);
        EXPECT_EQ(load.components, 4);
        EXPECT_NEAR(test::pictureSample(load.picture, 5, 5, 0), c.red, 2);
        EXPECT_NEAR(test::pictureSample(load.picture, 5, 5, 1), c.green, 2);
        EXPECT_NEAR(test::pictureSample(load.picture, 5, 5, 2), c.blue, 2);
    }
}

// cjpeg -rgb stores red, green, blue untransformed, says so in Adobe's
// segment and names the components 'R', 'G', 'B'; either tells the
// decoder, as djpeg reads it.
TEST_F(JpegFileTest, RgbFilesByTheAdobeFlagOrTheComponentIdsDecodeAsTheReference) {
    const std::string rgb = make(33, 17, {"-rgb", "-quality", "90"});
    ASSERT_NE(markerAt(rgb, 0xEE), std::string::npos);
    const std::string idsOnly = withoutSegment(rgb, 0xEE);
    for (const std::string* file : {&rgb, &idsOnly}) {
        const auto reference = test::djpeg(dir, *file);
        ASSERT_TRUE(reference);
        const JpegLoad load = decode(*file);
        ASSERT_EQ(load.result, 0);
        const test::PixelDifference d = test::compareWithReference(load.picture, *reference);
        EXPECT_LE(d.largest, kLargestDifference);
        EXPECT_LE(d.mean, kMeanDifference);
    }
}

// The first block's DC difference of −255 is an ordinary value: a dark
// first block stays dark (no substitution of 172 for it).
TEST_F(JpegFileTest, AFirstDcDifferenceOfMinus255DecodesAsItIs) {
    const auto file = test::pillowJpeg(dir, "dc255");
    ASSERT_TRUE(file);
    const auto reference = test::djpeg(dir, *file);
    ASSERT_TRUE(reference);
    const JpegLoad load = decode(*file);
    ASSERT_EQ(load.result, 0);
    EXPECT_LE(test::compareWithReference(load.picture, *reference).largest, kLargestDifference);
    EXPECT_LT(test::pictureSample(load.picture, 3, 3, 0), 110);
}

TEST_F(JpegFileTest, CorruptionSweepNeverCrashes) {
    const std::string file = make(33, 17, {"-sample", "2x2", "-restart", "2B"});
    const auto check = [](const std::string& damaged) {
        const JpegLoad load = decode(damaged);
        if (load.result != 0) return;
        const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
        ASSERT_GE(load.picture.bits.size(), static_cast<std::size_t>(h.biSizeImage));
        ASSERT_EQ(h.biSizeImage, (3u * h.biWidth + 3) / 4 * 4 * h.biHeight);
    };
    for (std::size_t i = 0; i < file.size(); ++i) {
        for (const char value : {static_cast<char>(file[i] ^ 0xFF), '\0', '\xFF', static_cast<char>(file[i] + 1)}) {
            std::string damaged = file;
            damaged[i] = value;
            check(damaged);
        }
        check(file.substr(0, i));
    }
}

}  // namespace
