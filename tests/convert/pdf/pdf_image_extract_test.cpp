// A PDF picture asked for by its label: read from its object, written to
// its work file and handed to the picture loader. The pictures are read
// back with the program's own readers and compared with what pdfimages
// decoded from the same file, or with the samples they were made of.
#include "codecs/image/picture_read.h"
#include "convert/byte_fields.h"
#include "convert/pdf/pdf_raw_bitmap.h"
#include "fuzz/pdf_image_exercise.h"
#include "pdf_fixture.h"
#include "picture_work_folder.h"
#include "support/picture_pixels.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::pdf::PdfPictureEnd;

// Each test asks for one picture through ask, then looks at three results: the request fields of
// the conversion, the work file under TMP in the temporary folder, and what the picture loader was
// handed, noted in loaded.
class PdfImageExtract : public test::PdfFixture {
protected:
    void SetUp() override {
        // The base class sets the output buffer, which this override would otherwise leave unset.
        PdfFixture::SetUp();
        test::useWorkFolder(c, home.path(), loaded);
    }
    std::string workFile(const std::string& name) const { return test::readHostFile(home / ("TMP/" + name)); }
    // The picture object `n` of `file` asked for by a label of `letter`.
    PdfPictureEnd ask(const std::string& file, int n, int letter = 'a') {
        test::loadPdf(c, file);
        // EXPECT_EQ and not ASSERT_EQ, because a function that returns a value cannot use the
        // ASSERT macros.
        EXPECT_EQ(convert::pdf::PdfPrepare(c), convert::pdf::PdfStart::walk);
        // Serving a request changes both fields, so they are set anew on each call. A served
        // target is the object number plus 100000 for a bitmap, 200000 for a JPEG or 300000 for a
        // TIFF: 5 becomes 100005.
        c.jump_target = n;
        c.jump_kind = letter;
        return fuzz::walkAskedPicture(c);
    }
    // The work file as the program's reader of its kind decodes it.
    test::RgbPicture decoded(const std::string& name) {
        const std::string bytes = workFile(name);
        const codecs::image::PictureLimits limits{1 << 24, 1 << 24, {}, false};
        // Names not ending in .jpg go to the bitmap reader, so the TIFF work file is checked by
        // its bytes and not through here.
        const codecs::image::PictureRead read =
            name.ends_with(".jpg") ? codecs::image::readJpegPicture(bytes, limits) : codecs::image::readBmpPicture(bytes, limits);
        EXPECT_EQ(read.error, "") << name;
        return test::rgbOf(read.picture);
    }
    test::TempDir home;
    test::LoadedPicture loaded;
};

TEST_F(PdfImageExtract, LibreOfficePicturesMatchWhatPdfimagesDecodes) {
    const std::string pdf = test::pdfDataFile("ja_images.pdf");
    const struct {
        int object;
        const char* workFile;
        int kind, served;
        const char* reference;
    } cases[] = {
        {4, "pdftmp.jpg", convert::kKindJpeg, 200004, "ja_images-000.ppm"},  // DCTDecode data as they are
        {5, "pdftmp.bmp", convert::kKindBmp, 100005, "ja_images-001.ppm"},   // Flate RGB samples
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.workFile);
        ASSERT_EQ(ask(pdf, k.object), PdfPictureEnd::extracted);
        EXPECT_EQ(c.jump_target, k.served);
        EXPECT_EQ(c.doc_kind, k.kind);
        EXPECT_EQ(loaded.path, c.settings.prog_dir + "\\TMP\\" + k.workFile);
        EXPECT_EQ(c.img_tmp_path, loaded.path);
        EXPECT_TRUE(c.pdf.stream_buf.empty()) << "released";
        const std::optional<test::RgbPicture> reference = test::rgbOfPpm(test::pdfDataFile(k.reference));
        ASSERT_TRUE(reference);
        // A signal-to-noise floor instead of equality, since two JPEG decoders may round samples
        // differently.
        EXPECT_GE(test::psnr(decoded(k.workFile), *reference), 35.0);
    }
    // The bitmap case wrote to another name, so the JPEG of the first case is still in the folder.
    EXPECT_TRUE(workFile("pdftmp.jpg").starts_with("\xFF\xD8\xFF\xE0")) << "the start of image given back";
}

TEST_F(PdfImageExtract, TheLabelLetterGivesTheDisplaysMirrorAndTurns) {
    ASSERT_EQ(ask(test::pdfDataFile("ja_images.pdf"), 4, 'f'), PdfPictureEnd::extracted);
    // The letter is stored as its distance from 'a', and 'f' is 5 places on.
    EXPECT_EQ(c.jump_kind, 5);
    EXPECT_EQ(c.img_o_flag, 1);
    EXPECT_EQ(c.img_rotate, 1);
}

// A one-object file around an image dictionary and its stream data.
std::string imageObject(const std::string& keys, const std::string& data) {
    // The object is number 7, which callers must ask for. The dictionary has no /Length, so the
    // endstream line is all that marks where the data end.
    return "%PDF-1.4\n7 0 obj\n<< /Type /XObject /Subtype /Image " + keys + " >>\nstream\n" + data +
           "\nendstream\nendobj\n";
}

TEST_F(PdfImageExtract, FaxDataGetATiffHeaderAndRawSamplesABitmap) {
    // Filler bytes are enough, as the fax data are only copied behind a header and not decoded in
    // this test.
    const std::string fax(500, '\x55');
    ASSERT_EQ(ask(imageObject("/Width 1728 /Height 2200 /BitsPerComponent 1 /Filter /CCITTFaxDecode "
                              "/DecodeParms << /K -1 /BlackIs1 false /Columns 1728 >>",
                              fax),
                  7),
              PdfPictureEnd::extracted);
    EXPECT_EQ(c.jump_target, 300007);
    const std::string tif = workFile("pdftmp.tif");
    // The bytes are the little-endian TIFF mark, the directory's offset 8 and its count of 8
    // entries. The length 10 is given because the literal contains zero bytes, which would
    // otherwise end the string.
    EXPECT_EQ(tif.substr(0, 10), std::string("\x49\x49\x2A\x00\x08\x00\x00\x00\x08\x00", 10));
    // Entries of 12 bytes start at 8 + 2 = 10, so the third begins at 34 and its value field lies
    // 8 bytes in. /K -1 in the dictionary is what selects Group 4.
    EXPECT_EQ(tif[34 + 8], 4) << "Group 4";
    EXPECT_EQ(tif.substr(128, fax.size()), fax) << "the data behind the header";

    // Grey samples without a filter: one byte a pixel, shown as they are.
    std::string grey;
    // The 120 samples run from 0 to 238 in steps of 2, so no two pixels are alike and a misplaced
    // one shows.
    for (int i = 0; i < 12 * 10; ++i) grey += static_cast<char>(i * 2);
    ASSERT_EQ(ask(imageObject("/Width 12 /Height 10 /BitsPerComponent 8 /ColorSpace /DeviceGray", grey), 7),
              PdfPictureEnd::extracted);
    EXPECT_EQ(c.jump_target, 100007);
    test::RgbPicture expected{12, 10, {}};
    for (char g : grey) expected.rgb += {g, g, g};
    EXPECT_EQ(decoded("pdftmp.bmp").rgb, expected.rgb);
}

TEST_F(PdfImageExtract, PicturesThatAreNotExtractedLeaveTheRequestUnserved) {
    const struct {
        const char* keys;
    } cases[] = {
        {"/Width 64 /Height 64 /Filter /JBIG2Decode"},
        {"/Width 64 /Height 64 /Filter /JPXDecode"},
        {"/Width 9 /Height 64 /BitsPerComponent 8"},
    };
    for (const auto& k : cases) {
        // Any end other than extracted will do. The target must keep the plain 7, without a kind
        // added, and the loader must not have been called.
        EXPECT_NE(ask(imageObject(k.keys, std::string(600, '\x81')), 7), PdfPictureEnd::extracted) << k.keys;
        EXPECT_EQ(c.jump_target, 7) << k.keys;
        EXPECT_EQ(loaded.path, "") << k.keys;
    }
}

TEST_F(PdfImageExtract, AMissingWorkFolderLoadsNothingButServesTheRequest) {
    // Changed after SetUp made the real work folder, so the work file's path leads into a folder
    // that does not exist.
    c.settings.prog_dir += "\\absent";
    ASSERT_EQ(ask(test::pdfDataFile("ja_images.pdf"), 5), PdfPictureEnd::extracted);
    EXPECT_EQ(c.jump_target, 100005);
    EXPECT_EQ(loaded.path, "");
}

// Samples written to temp.txt and made a bitmap, then read back by the
// program's bitmap reader: the colour table, the row order and padding,
// and the byte order of colour samples.
TEST_F(PdfImageExtract, RawSamplesBecomeABitmapOfTheirDepth) {
    convert::PdfPalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<unsigned char>(i * 7);
    // Without a palette the index itself is the grey level, unscaled: index 5 gives 5, 5, 5. With
    // one, entry 5 is the three bytes from 15 on.
    const auto colourOf = [&](int index, bool ramp) {
        const std::size_t p = 3 * static_cast<std::size_t>(index);
        return ramp ? std::string(3, static_cast<char>(index))
                    : std::string{static_cast<char>(palette[p]), static_cast<char>(palette[p + 1]), static_cast<char>(palette[p + 2])};
    };
    // Rows begin after 54 header bytes and 4 bytes per colour: 54 + 16 * 4 = 118, 54 + 256 * 4 =
    // 1078, 54 + 2 * 4 = 62. Stored rows are padded to a multiple of 4, so 17 pixels of 4 bits
    // take 9 bytes and become 12. Samples of 32 bits are stored as 24, so 11 pixels take 33 bytes,
    // padded to 36.
    struct Case {
        int width, height, bits, palLen, cmyk;
        int offset, stride;  // where the rows begin, bytes of a stored row
    } cases[] = {
        {17, 11, 4, 0, 0, 118, 12},
        {13, 10, 8, 768, 0, 1078, 16},
        {20, 10, 1, 0, 99, 62, 4},
        {11, 10, 24, 0, 0, 54, 36},
        {11, 10, 32, 0, 0, 54, 36},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bits);
        // Source rows are rounded up to whole bytes but not padded to 4: 20 pixels of 1 bit give
        // 19 / 8 + 1 = 3.
        const int sourceRow = k.bits < 24 ? (k.width - 1) * k.bits / 8 + 1 : k.width * k.bits / 8;
        std::string samples;
        for (int i = 0; i < sourceRow * k.height; ++i) samples += static_cast<char>(i * 37 + 11);
        test::writeHostFile(home / "TMP/temp.txt", samples);
        EXPECT_EQ(convert::pdf::PdfSaveRawImageAsBmp(c, palette, k.palLen, static_cast<int>(samples.size()), k.width,
                                                    k.height, k.bits, k.cmyk),
                  0);
        EXPECT_EQ(loaded.flag, k.bits == 1 ? 0 : k.cmyk) << "an inverted 1-bit picture is inverted by its table";
        const std::string bmp = workFile("pdftmp.bmp");
        EXPECT_EQ(static_cast<int>(bmp.size()), k.offset + k.stride * k.height);
        EXPECT_EQ(convert::u32At(bmp, 10), static_cast<std::uint32_t>(k.offset));
        test::RgbPicture expected{k.width, k.height, {}};
        for (int y = 0; y < k.height; ++y) {
            const std::string_view row = std::string_view(samples).substr(static_cast<std::size_t>(y * sourceRow));
            for (int x = 0; x < k.width; ++x) {
                if (k.bits >= 24) {
                    // Of a 32-bit pixel the first three bytes count and the fourth is dropped.
                    expected.rgb += row.substr(static_cast<std::size_t>(x * k.bits / 8), 3);
                    continue;
                }
                const int bit = x * k.bits;
                // Pixels are packed from the high bits down. With 4 bits, pixel 3 starts at bit
                // 12: byte 1, shifted by 8 - 4 - 4 = 0, so its low half.
                const int index = static_cast<unsigned char>(row[static_cast<std::size_t>(bit / 8)]) >> (8 - k.bits - bit % 8) &
                                  ((1 << k.bits) - 1);
                // The only 1-bit case is the inverted one, so a set bit is black here.
                if (k.bits == 1) expected.rgb += std::string(3, index == 1 ? '\0' : '\xFF');
                else if (k.bits == 4 && index == 15) expected.rgb += "\xFF\xFF\xFF";
                else expected.rgb += colourOf(index, k.palLen == 0);
            }
        }
        EXPECT_EQ(decoded("pdftmp.bmp").rgb, expected.rgb);
    }
}

}  // namespace
