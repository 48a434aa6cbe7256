// Pictures in a PDF's text rendering through the conversion entry: their
// labels where the pages draw them, and a label's picture asked for,
// which the conversion extracts in place of the text.
#include "../conversion_fixture.h"
#include "pdf_fixture.h"
#include "picture_work_folder.h"
#include "platform/encoding.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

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
    ASSERT_NE(flate, std::string::npos) << text;
    EXPECT_TRUE(photo < jpeg && jpeg < diagram && diagram < flate) << text;
    EXPECT_EQ(loaded.path, "") << "no picture was asked for";
}

TEST_F(PdfImageWalk, AnAskedPictureIsShownInPlaceOfTheText) {
    const struct {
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
    std::string file = "%PDF-1.4\n";
    for (int n = 1; n <= 4; ++n) file += std::to_string(n) + " 0 obj\n" + objects[n - 1] + "\nendobj\n";
    file += "12 0 obj\n<< /Type /XObject /Subtype /Image /Width 96 /Height 64 /Filter /DCTDecode /Length 4 >>\n"
            "stream\n\xFF\xD8\xFF\xD9\nendstream\nendobj\n";
    file += "13 0 obj\n<< /Type /XObject /Subtype /Image /Width 300 /Height 300 /Filter /JBIG2Decode /Length 4 >>\n"
            "stream\nJB2x\nendstream\nendobj\n";
    return file + "trailer\n<< /Root 1 0 R >>\n";
}

TEST_F(PdfImageWalk, ALabelNamesTheTurnAndMirrorOfItsDrawing) {
    const struct {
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
    EXPECT_EQ(std::count(text.begin() + static_cast<std::ptrdiff_t>(first), text.begin() + static_cast<std::ptrdiff_t>(second), '\n'), 1)
        << "the next row\n" << text;
    for (std::size_t label : {first, second}) {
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

}  // namespace
