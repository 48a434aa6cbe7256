// PDF files through the conversion entry, as the document converts them:
// the source view gives the source dump, an encrypted file says so, and
// a damaged one ends with a note, never a hang or a crash.
#include "convert/conversion_fixture.h"
#include "convert/file_kind.h"
#include "pdf_fixture.h"
#include "res/string_ids.h"
#include "res/string_table.h"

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

TEST_F(PdfToTextTest, EncryptedOneByteAndTruncatedFilesEndWithTheirNote) {
    const std::string unsupported = res::LoadString(res::kStrUnsupportedFormat) + "\r\n";
    const std::string file = test::pdfDataFile("ja_text.pdf");
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"encrypted", test::pdfDataFile("ja_encrypted.pdf"), res::LoadString(res::kStrEncryptedData) + "\r\n"},
        {"one byte", "%", unsupported},
        {"truncated", file.substr(0, file.size() / 3), unsupported},
    };
    for (const Case& k : cases) EXPECT_EQ(convertFile("a.pdf", k.bytes, convert::kKindPdf), k.text) << k.what;
}

}  // namespace
