// PDF files through the conversion entry, as the document converts them:
// the source view gives the source dump, the text rendering the pages'
// text, an encrypted file says so, and a damaged one ends with a note,
// never a hang or a crash.
#include "convert/conversion_fixture.h"
#include "convert/file_kind.h"
#include "pdf_fixture.h"
#include "platform/encoding.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/text_similarity.h"

#include <gtest/gtest.h>

namespace {

using PdfToTextTest = test::ConversionFixture;

TEST_F(PdfToTextTest, TheSourceViewShowsTheSourceDump) {
    c.settings.src_view = 2;
    c.settings.table_mode = 1;
    const std::string text = convertFile("a.pdf", test::pdfDataFile("filters.pdf"), convert::kKindPdf);
    EXPECT_TRUE(text.starts_with("%P%PDF-1.4\n")) << text.substr(0, 20);
    EXPECT_NE(text.find(test::pdfDataFile("lzw_late.plain").substr(0, 300)), std::string::npos);
}

TEST_F(PdfToTextTest, EncryptedAndOneByteFilesEndWithTheirNote) {
    const std::string noText = res::LoadString(res::kStrPdfNoText);
    EXPECT_EQ(convertFile("a.pdf", test::pdfDataFile("ja_encrypted.pdf"), convert::kKindPdf),
              res::LoadString(res::kStrEncryptedData) + "\r\n" + noText);
    EXPECT_EQ(convertFile("a.pdf", "%", convert::kKindPdf), noText);
}

// Our text without the page separators, which the reference lacks.
std::string withoutSeparators(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(at, 4, " --P") != 0) out += text.substr(at, end - at);
        at = end;
    }
    return out;
}

// Our text against pdftotext's for the same file, as code points without
// white space: LibreOffice's exports of Japanese text with and without
// object streams, of Western text with a table over two pages, of
// vertical text and of three fonts of three kinds, and pdfTeX's output
// from Debian's documentation. Where they differ, the placement rules
// hold: the ligature "ffi" shows as "f" (a ToUnicode destination keeps
// its first UTF-16 unit), and a kerning of -250 leaves no blank. The same
// fonts rewritten by cairo (fonts_cid.pdf) are named /f-0-1, /f-1-0: the
// hyphens join the digits of the name's number, so each selects its font.
// In vertical text LibreOffice draws half-width digits and Latin words
// turned, each character by its own matrix (vertical_latin.pdf):
// pdftotext sets each such run as a line of its own, while the grid puts
// each character on the row its position falls on, beside the vertical
// column, so the rows between interleave them with the vertical text.
TEST_F(PdfToTextTest, RealFilesComeCloseToPdftotextsText) {
    const struct {
        const char* pdf;
        const char* reference;
        double least;  // cairo's fonts also turn "fi" into one glyph: "five" shows as "fve"
    } files[] = {{"ja_text.pdf", "ja_objstm.txt", 0.98},          {"ja_objstm.pdf", "ja_objstm.txt", 0.98},
                 {"western_table.pdf", "western_table.txt", 0.98}, {"vertical.pdf", "vertical.txt", 0.98},
                 {"fonts.pdf", "fonts.txt", 0.98},                 {"mime_spec.pdf", "mime_spec.txt", 0.98},
                 {"fonts_cid.pdf", "fonts_cid.txt", 0.97},         {"vertical_latin.pdf", "vertical_latin.txt", 0.78}};
    for (const auto& f : files) {
        const std::string ours =
            withoutSeparators(platform::sjisToUtf8(convertFile("a.pdf", test::pdfDataFile(f.pdf), convert::kKindPdf)));
        const double score = convert_test::textSimilarity(ours, test::pdfDataFile(f.reference));
        EXPECT_GE(score, f.least) << f.pdf << "\n" << ours;
        RecordProperty(f.pdf, std::to_string(score));
    }
}

// A file cut short gives the pages found in what is left, never a hang.
TEST_F(PdfToTextTest, ATruncatedFileGivesWhatItsPagesHold) {
    const std::string file = test::pdfDataFile("ja_text.pdf");
    for (const std::size_t cut : {file.size() / 3, file.size() / 2, file.size() - 100})
        EXPECT_FALSE(convertFile("a.pdf", file.substr(0, cut), convert::kKindPdf).empty()) << cut;
}

}  // namespace
