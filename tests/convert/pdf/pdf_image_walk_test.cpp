// Pictures in a PDF's text rendering through the conversion entry: their
// labels where the pages draw them, and a label's picture asked for,
// which the conversion extracts in place of the text.
#include "../conversion_fixture.h"
#include "convert/byte_fields.h"
#include "pdf_fixture.h"
#include "picture_work_folder.h"
#include "platform/encoding.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/deflate_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Runs whole conversions of PDF files and checks what becomes of their pictures. Without a request
// the text carries labels where pictures are drawn. With jump_target naming a picture that can be
// extracted, the picture goes to a work file, the text comes back empty and jump_target changes to
// a served code. The work folder set up by the fixture lets `loaded` show which file was handed on
// for display. Request and settings live in the shared Conversion, so a test that converts
// repeatedly has to set its request again.
class PdfImageWalk : public test::ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        test::useWorkFolder(c, files.path(), loaded);
    }
    test::LoadedPicture loaded;
};

TEST_F(PdfImageWalk, PicturesAreLabelledWhereThePageDrawsThem) {
    const std::string text = platform::sjisToUtf8(convertFile("a.pdf", test::pdfDataFile("ja_images.pdf"), convert::kKindPdf));
    const std::size_t photo = text.find("写真の段落です。");
    const std::size_t jpeg = text.find("[Image4]JPG");
    const std::size_t diagram = text.find("図の段落です。");
    const std::size_t flate = text.find("[Image5]");
    // npos is the largest size_t, so once flate is known to be found, the rising chain below
    // proves that the other three were found as well.
    ASSERT_NE(flate, std::string::npos) << text;
    EXPECT_TRUE(photo < jpeg && jpeg < diagram && diagram < flate) << text;
    EXPECT_EQ(loaded.path, "") << "no picture was asked for";
}

TEST_F(PdfImageWalk, AnAskedPictureIsShownInPlaceOfTheText) {
    const struct {
        // The letter carries the label's turn and mirror: 'g' is two quarter turns and a mirror,
        // 'a' neither. The served code is the object number plus 200000 for a JPEG file or 100000
        // for a bitmap.
        int object, letter;
        int kind, served, rotate, mirror;
    } cases[] = {
        {4, 'a', convert::kKindJpeg, 200004, 0, 0},
        {5, 'g', convert::kKindBmp, 100005, 2, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.object);
        c.jump_target = k.object;
        c.jump_kind = k.letter;
        loaded = {};
        EXPECT_EQ(convertFile("a.pdf", test::pdfDataFile("ja_images.pdf"), convert::kKindPdf), "");
        EXPECT_EQ(c.jump_target, k.served);
        EXPECT_EQ(c.doc_kind, k.kind);
        EXPECT_EQ(c.img_rotate, k.rotate);
        EXPECT_EQ(c.img_o_flag, k.mirror);
        EXPECT_EQ(loaded.path, c.img_tmp_path);
        EXPECT_FALSE(loaded.path.empty());
    }
}

// A one-page file whose page (turned by `rotate`) draws with `content`
// the DCT picture 12 and the JBIG2 picture 13 as /Im12 and /Im13.
std::string pageDrawing(const std::string& content, int rotate) {
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate " + std::to_string(rotate) +
            " /Resources << /XObject << /Im12 12 0 R /Im13 13 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    // No cross-reference table is written, only a trailer with /Root, so the objects have to be
    // found by scanning and their texts may change length freely.
    std::string file = "%PDF-1.4\n";
    for (int n = 1; n <= 4; ++n) file += std::to_string(n) + " 0 obj\n" + objects[n - 1] + "\nendobj\n";
    // The data are only the start and end marker of a JPEG. That is enough here, since the tests
    // look at the label and the copied bytes and not at a decoded image.
    file += "12 0 obj\n<< /Type /XObject /Subtype /Image /Width 96 /Height 64 /Filter /DCTDecode /Length 4 >>\n"
            "stream\n\xFF\xD8\xFF\xD9\nendstream\nendobj\n";
    file += "13 0 obj\n<< /Type /XObject /Subtype /Image /Width 300 /Height 300 /Filter /JBIG2Decode /Length 4 >>\n"
            "stream\nJB2x\nendstream\nendobj\n";
    return file + "trailer\n<< /Root 1 0 R >>\n";
}

TEST_F(PdfImageWalk, ALabelNamesTheTurnAndMirrorOfItsDrawing) {
    const struct {
        // In a matrix a b c d e f, a negative a or d alone flips the picture. With -96 0 0 64 the
        // flip is sideways; with 96 0 0 -64 it is top to bottom, which equals a sideways mirror
        // and a half turn.
        const char* matrix;
        int rotate;
        const char* label;
    } cases[] = {
        {"96 0 0 64 100 600", 0, "[Image12]JPG"},
        {"-96 0 0 64 300 600", 90, "[Imf12]JPG"},  // mirrored, and the page turned once
        {"96 0 0 -64 100 600", 0, "[Img12]JPG"},   // mirrored and upside down
        {"0 64 -96 0 300 600", 0, "[Imd12]JPG"},   // three quarter turns
    };
    for (const auto& k : cases) {
        const std::string text = convertFile("a.pdf", pageDrawing("BT /F1 10 Tf 72 700 Td (Figure) Tj ET q " +
                                                                      std::string(k.matrix) + " cm /Im12 Do Q",
                                                                  k.rotate),
                                             convert::kKindPdf);
        EXPECT_NE(text.find(k.label), std::string::npos) << k.matrix << "\n" << text;
    }
}

TEST_F(PdfImageWalk, PicturesDrawnAtOnePlaceGetARowEachMarkedInColumnZero) {
    const std::string text = convertFile(
        "a.pdf", pageDrawing("q 96 0 0 64 200 600 cm /Im12 Do Q q 96 0 0 64 200 600 cm /Im12 Do Q", 0), convert::kKindPdf);
    const std::size_t first = text.find("[Image12]JPG");
    const std::size_t second = text.find("[Image12]JPG", first + 1);
    ASSERT_NE(second, std::string::npos) << text;
    // Both labels want the same cell; exactly one line break between them shows that the second
    // moved down a row instead of overwriting the first.
    EXPECT_EQ(std::count(text.begin() + static_cast<std::ptrdiff_t>(first), text.begin() + static_cast<std::ptrdiff_t>(second), '\n'), 1)
        << "the next row\n" << text;
    for (std::size_t label : {first, second}) {
        // On the first line rfind returns npos, and npos + 1 wraps to 0, the start of the text.
        const std::size_t line = text.rfind('\n', label) + 1;
        EXPECT_EQ(text[line], '*') << text;
        EXPECT_EQ(text.find_first_not_of(' ', line + 1), label) << text;
    }
}

TEST_F(PdfImageWalk, AJbig2PictureIsLabelledButNeverExtracted) {
    const std::string file = pageDrawing("q 96 0 0 64 200 600 cm /Im13 Do Q", 0);
    EXPECT_NE(convertFile("a.pdf", file, convert::kKindPdf).find("[Image13]JBIG2"), std::string::npos);
    c.jump_target = 13;
    c.jump_kind = 'a';
    EXPECT_EQ(convertFile("a.pdf", file, convert::kKindPdf), res::LoadString(res::kStrUnsupportedFormat))
        << "nothing else is read";
    EXPECT_EQ(c.jump_target, 13);
    EXPECT_EQ(loaded.path, "");
}

// An 8-bit Indexed picture whose lookup is a Flate stream of 768 bytes,
// and an RGB picture with PNG predictors (/Colors 3), both asked for.
TEST_F(PdfImageWalk, IndexedColoursAndPredictorRowsReachTheBitmap) {
    std::string lookup;
    for (int i = 0; i < 256; ++i) lookup += {static_cast<char>(i), static_cast<char>(i * 3), static_cast<char>(255 - i)};
    const std::optional<std::string> packedLookup = test::zlibDeflate(files.path(), lookup);
    const std::optional<std::string> packedIndices = test::zlibDeflate(files.path(), std::string(16 * 12, '\x05'));
    // Each of the 10 rows is one predictor byte followed by 36 sample bytes, 370 bytes in all.
    const std::optional<std::string> packedRows = test::zlibDeflate(files.path(), std::string((3 * 12 + 1) * 10, '\x40'));
    ASSERT_TRUE(packedLookup && packedIndices && packedRows);
    const std::string file = "%PDF-1.4\n"
                             "4 0 obj\n<< /Filter /FlateDecode >>\nstream\n\x78\x9C" + *packedLookup + "\nendstream\nendobj\n"
                             "5 0 obj\n[/Indexed /DeviceRGB 255 4 0 R]\nendobj\n"
                             "6 0 obj\n<< /Type /XObject /Subtype /Image /Width 16 /Height 12 /BitsPerComponent 8 "
                             "/ColorSpace 5 0 R /Filter /FlateDecode >>\nstream\n\x78\x9C" + *packedIndices +
                             "\nendstream\nendobj\n"
                             "7 0 obj\n<< /Type /XObject /Subtype /Image /Width 12 /Height 10 /BitsPerComponent 8 "
                             "/ColorSpace /DeviceRGB /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 >> >>\n"
                             "stream\n\x78\x9C" + *packedRows + "\nendstream\nendobj\n";
    const auto bitmapOf = [&](int object) {
        c.jump_target = object;
        c.jump_kind = 'a';
        convertFile("a.pdf", file, convert::kKindPdf);
        EXPECT_EQ(c.jump_target, 100000 + object);
        return test::readHostFile(files / "TMP/pdftmp.bmp");
    };
    const std::string indexed = bitmapOf(6);
    // 54 header bytes and 256 palette entries of four bytes make 1078. Rows of 16 bytes are
    // already a multiple of four and need no padding.
    ASSERT_EQ(indexed.size(), 1078u + 16 * 12);
    for (int i : {0, 5, 255}) {
        const std::size_t entry = 54 + 4 * static_cast<std::size_t>(i);
        const std::size_t p = 3 * static_cast<std::size_t>(i);
        // A bitmap stores blue, green, red where the PDF lookup stores red, green, blue. Entry 5
        // is at 74 in the file; its lookup bytes 5, 15, 250 from offset 15 come back as 250, 15,
        // 5.
        EXPECT_EQ(indexed.substr(entry, 3), (std::string{lookup[p + 2], lookup[p + 1], lookup[p]})) << i;
    }
    const std::string rows = bitmapOf(7);
    // The width field is at offset 18. It reads 37, not 12: the bitmap is as wide as the stored
    // row, predictor byte included.
    EXPECT_EQ(convert::u32At(rows, 18), 3u * 12 + 1) << "the samples of a row shown side by side";
    // The bit count is a 16-bit field; the mask drops the half of the compression field read along
    // with it.
    EXPECT_EQ(convert::u32At(rows, 28) & 0xFFFF, 8u);
}

// The table display style 2 marks a stream of ASCII85 data with a row.
TEST_F(PdfImageWalk, AsciiDataAreMarkedInTheTableDisplayStyle) {
    const std::string file = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                             "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
                             "3 0 obj\n<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>\nendobj\n"
                             "4 0 obj\n<< /Filter /ASCII85Decode >>\nstream\n"
                             "6<#'\\7PQ#?0Ha>,+?)%u2_Zp.<+I+\"880Lq<,*OE;u~>\nendstream\nendobj\n"
                             "trailer\n<< /Root 1 0 R >>\n";
    EXPECT_EQ(convertFile("a.pdf", file, convert::kKindPdf).find("[ASCII85 data]"), std::string::npos);
    // Changed between two conversions of the same file, so the row can come from nothing but the
    // display style.
    c.settings.table_mode = 2;
    const std::string text = convertFile("a.pdf", file, convert::kKindPdf);
    EXPECT_NE(text.find("[ASCII85 data]"), std::string::npos) << text;
}

// Without the label's letter the walk reaches the asked picture from the
// place that draws it: a content stream's "Do", or one the walk meets in
// an object's own text, which is labelled at the text writer's cell.
TEST_F(PdfImageWalk, APictureAskedForWithoutItsLetterIsReachedFromItsDrawing) {
    std::string inText = pageDrawing("BT /F1 10 Tf 72 700 Td (Figure) Tj ET", 0);
    // A length of 0 makes replace insert. The drawing lands in the page object's own text, outside
    // the content stream.
    inText.replace(inText.find(" /Contents"), 0, " /Im12 Do");
    const std::string shown = convertFile("a.pdf", inText, convert::kKindPdf);
    // This path gives the short form Im, where a content stream's drawing gives Image.
    EXPECT_TRUE(shown.starts_with("[Im12]JPG \r\n")) << "at the writer's cell, the page's first\n" << shown;
    for (const std::string& file : {pageDrawing("q 96 0 0 64 200 600 cm /Im12 Do Q", 0), inText}) {
        // Set in each round, since serving the picture changes it to 200012.
        c.jump_target = 12;
        c.jump_kind = 0;
        EXPECT_EQ(convertFile("a.pdf", file, convert::kKindPdf), "");
        EXPECT_EQ(c.jump_target, 200012);
        // Five bytes although /Length is 4: the line end before endstream is copied too.
        EXPECT_EQ(test::readHostFile(files / "TMP/pdftmp.jpg"), std::string("\xFF\xD8\xFF\xD9\n"));
    }
}

}  // namespace
