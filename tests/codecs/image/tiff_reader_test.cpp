// The TIFF reader against real files: parts of a photograph written by
// ImageMagick and by libtiff's tiffcp (make_tiff_fixtures.py) in every
// compression (fax codings among them), colour form, byte order and strip
// layout it reads, decoded exactly as Pillow decodes them (fax forms no
// tool writes: make_tiff_fax_aligned.py); then
// directories written field by field for the faults it must refuse before
// it reads or allocates, a strip cut by the file's end, and a corruption
// sweep. PackBits runs by hand.
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/image_error.h"
#include "codecs/image/packbits_decode.h"
#include "codecs/image/picture_test_support.h"
#include "codecs/image/tiff_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using codecs::image::readTiff;

// This is 50 × 1024 × 1024 bytes, the limit handed to readTiff. A picture whose rows would need
// more is refused with kErrTooLarge, so the fixtures must stay well below it.
constexpr std::int64_t kCap = 52428800;

TEST(TiffReaderTest, RealFilesDecodeToThePixelsPillowGives) {
    struct Case {
        const char* name;
        int bits;
        const char* status;
    } cases[] = {
        {"tiff_rgb_none", 24, "Uncompressed , RGB direct"},
        {"tiff_rgb_lzw", 24, "LZW compression , RGB direct"},               // four strips, no predictor
        {"tiff_rgb_lzw_predictor", 24, "LZW compression , RGB direct"},     // five strips, differences
        {"tiff_rgb_packbits_be", 24, "PackBits compression , RGB direct"},  // big-endian, six strips
        {"tiff_grey_lzw", 8, "LZW compression , Reverse B/W"},
        {"tiff_grey_lzw_predictor_be", 8, "LZW compression , Reverse B/W"},
        {"tiff_grey_white_none", 8, "Uncompressed , Normal B/W"},  // index 0 white
        {"tiff_palette_packbits", 8, "PackBits compression , RGB Palette"},
        {"tiff_palette_lzw", 8, "LZW compression , RGB Palette"},
        {"tiff_palette16_none", 4, "Uncompressed , RGB Palette"},
        {"tiff_bilevel_black_none", 1, "Uncompressed , Reverse B/W"},
        {"tiff_bilevel_white_packbits", 1, "PackBits compression , Normal B/W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name serves twice, with .tif for the input and .rgb for the reference pixels, so a
        // new row in the table needs both fixtures.
        const auto load = readTiff(test::imageFixture(std::string(c.name) + ".tif"), kCap);
        ASSERT_EQ(load.error, "");
        const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
        EXPECT_EQ(load.status, c.status);
        EXPECT_EQ(h.biBitCount, c.bits);
        EXPECT_EQ(h.biWidth, 40);
        EXPECT_EQ(h.biHeight, 30);
        // Bitmap rows are padded to four bytes, so the size follows the stride and not the pixel
        // count: at 1 bit, 40 pixels fill 5 bytes but the row takes 8, which makes 240 for 30
        // rows.
        EXPECT_EQ(h.biSizeImage, 30 * codecs::image::rowStride(40, c.bits));
        EXPECT_EQ(test::pictureRgb(load.picture), test::imageFixture(std::string(c.name) + ".rgb"));
    }
}

TEST(TiffReaderTest, FaxCodedFilesDecodeToThePixelsPillowGives) {
    // Rows that give only a name and a status fall back on the defaults below, the shared
    // reference at 160 pixels wide. The two 64-pixel files name their own.
    struct Case {
        const char* name;
        const char* status;
        const char* reference = "tiff_fax.rgb";
        int width = 160;
    } cases[] = {
        {"tiff_fax_mh.tif", "CCITT(1D) , Reverse B/W"},  // rows at bytes, white runs the 0 bits
        {"tiff_fax_g3_1d.tif", "CCITTFAX(G3) , Normal B/W"},
        {"tiff_fax_g3_2d.tif", "CCITTFAX(G3) , Normal B/W"},  // two-dimensional rows, fill bits, three strips
        {"tiff_fax_g4.tif", "CCITTFAX(G4) , Normal B/W"},
        {"tiff_fax_g4_lsb.tif", "CCITTFAX(G4) , Normal B/W"},  // fill order 2
        // make_tiff_fax_aligned.py: T.6 rows each at a byte; T.6 data labelled T.4.
        {"tiff_fax_g4_bytes.tif", "CCITTFAX(G4 w/oEOL) , Normal B/W", "tiff_fax_g4_bytes.rgb", 64},
        {"tiff_fax_g3_ff.tif", "CCITTFAX(G3) , Normal B/W", "tiff_fax_g3_ff.rgb", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto load = readTiff(test::imageFixture(c.name), kCap);
        ASSERT_EQ(load.error, "");
        EXPECT_EQ(load.status, c.status);
        EXPECT_EQ(load.picture.info.bmiHeader.biBitCount, 1);
        EXPECT_EQ(load.picture.info.bmiHeader.biWidth, c.width);
        EXPECT_EQ(test::pictureRgb(load.picture), test::imageFixture(c.reference));
    }
}

// A little-endian TIFF of one directory, written entry by entry, with
// `data` behind it at kDataAt.
struct Field {
    // The type is TIFF's own number: 2 for ASCII, 3 for 16-bit SHORT, 4 for 32-bit LONG. The value
    // holds the datum itself when it fits in four bytes, otherwise the file offset where the data
    // lie.
    std::uint16_t tag, type;
    std::uint32_t count, value;
};

// The directory has to end before this offset. It starts at 8 and takes 2 + 12 × entries + 4
// bytes, so the eight fields of greyTiff end at 110 and there is room for 15 entries at most.
constexpr std::uint32_t kDataAt = 200;

std::string tiffOf(const std::vector<Field>& fields, const std::string& data) {
    // The length is passed because the literal contains zero bytes; without it the string would
    // end after "II*". The last four bytes place the directory at offset 8, directly behind this
    // header.
    std::string file("II*\0\x08\0\0\0", 8);
    const auto le = [&file](std::uint32_t v, int bytes) {
        // The lowest byte goes first: 200 in four bytes becomes C8 00 00 00.
        for (int i = 0; i < bytes; ++i) file += static_cast<char>(v >> 8 * i);
    };
    le(static_cast<std::uint32_t>(fields.size()), 2);
    for (const Field& f : fields) {
        // Each entry is 12 bytes. A SHORT can be written as four bytes too, because in
        // little-endian order its two bytes come first and the rest are zero.
        le(f.tag, 2), le(f.type, 2), le(f.count, 4), le(f.value, 4);
    }
    // A next-directory offset of 0 ends the chain, so the file has a single directory.
    le(0, 4);
    // Zeros fill the gap up to kDataAt so that offsets pointing there hit the first byte of the
    // data. With more than 15 entries this resize would cut the directory instead.
    file.resize(kDataAt, '\0');
    return file + data;
}

// A 4 × 2 grey picture of one uncompressed strip, with `changed` fields
// put in place of (or beside) its own.
std::string greyTiff(const std::vector<Field>& changed, const std::string& data = "\x10\x20\x30\x40\x50\x60\x70\x80") {
    // The fields are, in order, width, height, bits per sample, compression (1 is none),
    // photometric (1 makes 0 black), strip offset, rows per strip and strip byte count. The count
    // of 8 is 4 × 2 pixels of one byte, matching the default data.
    std::vector<Field> fields = {{256, 3, 1, 4},   {257, 3, 1, 2},       {258, 3, 1, 8},
                                 {259, 3, 1, 1},   {262, 3, 1, 1},       {273, 4, 1, kDataAt},
                                 {278, 3, 1, 2},   {279, 4, 1, 8}};
    for (const Field& c : changed) {
        // A field with a known tag is replaced whole, type and count included, so a case can also
        // falsify those. Others are appended.
        const auto same = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.tag == c.tag; });
        if (same != fields.end()) *same = c;
        else fields.push_back(c);
    }
    // TIFF wants entries in ascending tag order, and an appended field would break it: 270 has to
    // move between 262 and 273.
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
    return tiffOf(fields, data);
}

TEST(TiffReaderTest, OutsideSizesAndOffsetsAreRefusedBeforeTheyAreRead) {
    using namespace codecs::image;
    // The unchanged picture must load first; otherwise the refusals below could come from the base
    // file and not from the field each case changes.
    ASSERT_EQ(readTiff(greyTiff({}), kCap).error, "");
    // The values of a field the reader does not use are never looked at.
    ASSERT_EQ(readTiff(greyTiff({{270, 2, 5000, 99999}}), kCap).error, "");
    // At 8 bits this claims 10,000,000,000 bytes of pixels, about 190 times kCap. Rows per strip
    // grows along with the height, so the picture is still one strip.
    const std::string claimsHuge = greyTiff({{256, 4, 1, 100000}, {257, 4, 1, 100000}, {278, 4, 1, 100000}});
    ASSERT_EQ(claimsHuge.size(), 208u);
    // Most cases change one field of the good picture, so the expected code belongs to that field.
    // Some offsets begin inside the 208 bytes and only their arrays run out: the colour map's 768
    // SHORTs at 150 would end at 1686. The cap of 7 is one byte less than the two 4-byte rows.
    const test::RefusedFile cases[] = {
        {"not TIFF", "GIF89a" + std::string(30, '\0'), kCap, kErrSignature},
        {"big-endian signature with little-endian magic", "MM*\0" + greyTiff({}).substr(4), kCap, kErrSignature},
        {"100,000 × 100,000 pixels in 208 bytes", claimsHuge, kCap, kErrTooLarge},
        {"a cap below the rows", greyTiff({}), 7, kErrTooLarge},
        {"directory past the end", std::string("II*\0\xFF\0\0\0", 8) + std::string(20, '\0'), kCap, kErrTruncated},
        {"strip offset past the end", greyTiff({{273, 4, 1, 5000}}), kCap, kErrTruncated},
        {"strip offsets array past the end", greyTiff({{273, 4, 1000, 100}}), kCap, kErrTruncated},
        {"a billion strip byte counts", greyTiff({{279, 4, 1000000000, 100}}), kCap, kErrTruncated},
        {"colour map past the end", greyTiff({{262, 3, 1, 3}, {320, 3, 768, 150}}), kCap, kErrTruncated},
        {"no strip offsets", greyTiff({{273, 4, 0, 0}}), kCap, kErrGeometry},
        {"a width of 0", greyTiff({{256, 3, 1, 0}}), kCap, kErrGeometry},
        {"2-bit grey", greyTiff({{258, 3, 1, 2}}), kCap, kErrGeometry},
        {"16-bit grey", greyTiff({{258, 3, 1, 16}}), kCap, kErrGeometry},
        {"separate planes", greyTiff({{284, 3, 1, 2}}), kCap, kErrGeometry},
        {"floating-point predictor", greyTiff({{317, 3, 1, 3}}), kCap, kErrCompression},
        {"8-bit fax", greyTiff({{259, 3, 1, 4}}), kCap, kErrGeometry},
        {"CMYK", greyTiff({{262, 3, 1, 5}}), kCap, kErrGeometry},
    };
    for (const test::RefusedFile& c : cases) {
        const auto load = readTiff(c.file, c.cap);
        EXPECT_EQ(load.error, c.code) << c.what;
        // A refusal must not hand over a partly filled picture.
        EXPECT_TRUE(load.picture.bits.empty()) << c.what;
    }
}

TEST(TiffReaderTest, AnUnreadCompressionIsNamedAndRefused) {
    struct Case {
        std::uint32_t compression, photometric;
        const char* status;
    } cases[] = {
        {7, 2, "Other compression , RGB direct"},
        {32946, 1, "Other compression , Reverse B/W"},
    };
    for (const Case& c : cases) {
        // The first case pairs an RGB photometric with a single 8-bit sample, yet the compression
        // is what must be reported.
        const auto load = readTiff(greyTiff({{259, 3, 1, c.compression}, {262, 3, 1, c.photometric}}), kCap);
        EXPECT_EQ(load.error, codecs::image::kErrCompression) << c.status;
        // The status is filled in even though the load fails, so a caller can still say what the
        // file was.
        EXPECT_EQ(load.status, c.status);
    }
}

TEST(TiffReaderTest, AStripCutByTheFilesEndLeavesItsMissingPixelsBlack) {
    // The strip claims 5000 bytes but only five follow its offset. Unlike an offset past the end,
    // this is no error: the five are used, four for the top row and one for the next.
    const auto grey = readTiff(greyTiff({{279, 4, 1, 5000}}, "\x10\x20\x30\x40\x50"), kCap);
    ASSERT_EQ(grey.error, "");
    // Bitmap rows are stored bottom-up, so the buffer begins with the picture's last row and the
    // first row lies one stride further on.
    const unsigned char* bottom = grey.picture.bits.data();
    const unsigned char* top = bottom + codecs::image::rowStride(4, 8);
    EXPECT_EQ(std::vector<int>(top, top + 4), (std::vector<int>{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(std::vector<int>(bottom, bottom + 4), (std::vector<int>{0x50, 0, 0, 0}));

}

TEST(TiffReaderTest, EachStripIsReadFromItsOwnOffset) {
    // tiffcp's five LZW strips of seven rows, the second (bytes 654 to
    // 1432) zeroed: its rows decode black, every other strip as Pillow
    // decodes the whole file.
    std::string file = test::imageFixture("tiff_rgb_lzw_predictor.tif");
    // The 779 bytes are overwritten with as many zeros, so the file keeps its length and the
    // offsets of the other strips stay right.
    file.replace(654, 1433 - 654, 1433 - 654, '\0');
    const auto load = readTiff(file, kCap);
    ASSERT_EQ(load.error, "");
    std::string expected = test::imageFixture("tiff_rgb_lzw_predictor.rgb");
    // Seven rows of 40 RGB pixels are 840 bytes. The second strip therefore starts at 840 and is
    // 840 long, which is why the constant serves as both position and length below.
    constexpr std::size_t kStripBytes = 7 * 40 * 3;
    expected.replace(kStripBytes, kStripBytes, kStripBytes, '\0');
    EXPECT_EQ(test::pictureRgb(load.picture), expected);
}

TEST(TiffReaderTest, EveryByteFlippedNeverBreaksTheReader) {
    for (const char* name : {"tiff_palette_lzw.tif", "tiff_rgb_packbits_be.tif", "tiff_fax_g3_2d.tif", "tiff_fax_g4.tif"}) {
        const std::string file = test::imageFixture(name);
        for (std::size_t i = 0; i < file.size(); ++i) {
            for (const unsigned char mask : {0x01, 0x80, 0xFF}) {
                std::string bad = file;
                // The masks flip the lowest bit, the highest bit and all eight, so counts and
                // offsets change both slightly and wildly.
                bad[i] = static_cast<char>(bad[i] ^ mask);
                const auto load = readTiff(bad, kCap);
                // Refusing a damaged file is a valid outcome; only accepted ones have a picture to
                // check.
                if (!load.error.empty()) continue;
                // Code that trusts biSizeImage would read past the buffer if it held fewer bytes
                // than that.
                EXPECT_GE(load.picture.bits.size(), load.picture.info.bmiHeader.biSizeImage) << name << " " << i;
            }
        }
    }
}

TEST(PackBitsDecodeTest, RunsAndLiteralsStopAtTheLimitOrTheEnd) {
    using codecs::image::PackBitsDecode;
    // A header n up to 127 copies the next n + 1 bytes, and one from 129 up repeats the next byte
    // 257 − n times. So 0xFE gives three copies, and 0x81 would give 128 but is cut to the limit
    // of 5.
    struct Case {
        const char* what;
        std::string data;
        std::size_t limit;
        std::string out;
    } cases[] = {
        {"0xFE repeats the next byte three times", "\xFE" "A", 10, "AAA"},
        {"0x80 does nothing", "\x80\x01XY\x80", 10, "XY"},
        {"literal of n + 1 bytes then a run", std::string("\x02" "abc\xFF" "z", 6), 10, "abczz"},
        {"the limit cuts a run", "\x81Q", 5, "QQQQQ"},
        {"the limit stops before the next header", std::string("\x00" "a\x00" "b\x00" "c", 6), 2, "ab"},
        {"a literal cut by the end gives what is there", "\x05" "ab", 10, "ab"},
        {"a run without its byte gives nothing", std::string("\x00" "a\xFD", 3), 10, "a"},
    };
    for (const Case& c : cases) {
        // The buffer is exactly as long as the limit, and the returned count then trims it, so a
        // wrong count shows up as a wrong length.
        std::string out(c.limit, '\0');
        out.resize(PackBitsDecode(c.data, reinterpret_cast<unsigned char*>(out.data()), c.limit));
        EXPECT_EQ(out, c.out) << c.what;
    }
}

}  // namespace
