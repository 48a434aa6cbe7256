// The source dump of a PDF: the file as text with each stream decoded, in
// hexadecimal or as text, its marked form, and its cut at the output limit.
#include "convert/pdf/pdf_source_dump.h"

#include "pdf_fixture.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/deflate_oracle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using convert::pdf::PdfSourceDump;

// Settings choose the form of the dump: table_mode 0 gives hexadecimal and 1 text, while a wrap of
// 1 gives the marked form.
class PdfSourceDumpTest : public test::PdfFixture {
protected:
    // Loads the file into the fixture's conversion, sets the options and copies the result out of
    // the fixture's buffer. The length returned must agree with the output position, as the copy
    // takes exactly that many bytes.
    std::string dump(const std::string& file, int tableMode, int wrap, int outdata = 90000) {
        test::loadPdf(c, file);
        c.settings.outdata = outdata;
        c.settings.table_mode = tableMode;
        c.settings.wrap = wrap;
        const int n = PdfSourceDump(c);
        EXPECT_EQ(n, c.out_pos());
        return std::string(out.data(), static_cast<std::size_t>(n));
    }
    // Builds a one-object file around a zlib stream whose two header bytes are put on here. If
    // compressing fails, only those two bytes remain, so it shows up in the caller's comparison.
    // `compressed` receives the stored bytes, header included.
    std::string flateFile(const std::string& plain, std::string* compressed = nullptr) {
        test::TempDir dir;
        const std::string data = "x\x9c" + test::zlibDeflate(dir.path(), plain).value_or("");
        if (compressed) *compressed = data;
        return "%PDF-1.4\n4 0 obj\n<< /Filter /FlateDecode >>\nstream\n" + data + "\nendstream\nendobj\n";
    }
};

// One expected dump line: the bytes 78 9c give a line end, then "78 9c " with its closing blank.
std::string hexLine(std::string_view bytes) {
    std::string line = "\r\n";
    for (const char b : bytes) {
        char hex[4];
        // The cast keeps bytes from 80 up at two digits; sign-extended, they would not fit the
        // four-byte buffer.
        std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned char>(b));
        line += hex;
    }
    return line;
}

TEST_F(PdfSourceDumpTest, HexadecimalShowsTheFirst256DecodedBytes) {
    std::string plain;
    // The values repeat only after 251 bytes, so a line shown twice or out of order would not
    // match.
    for (int i = 0; i < 1000; ++i) plain += static_cast<char>(i * 7 % 251);
    const std::string file = flateFile(plain);
    const std::string text = dump(file, 0, 0);
    // Offset of the first data byte: 9 + 8 + 27 + 7 = 51, which the header line shows in
    // hexadecimal as 33.
    const std::size_t data = file.find("stream\n") + 7;
    char header[64];
    std::snprintf(header, sizeof header, "\r\nstream  adrs = %zx\r\n", data);
    std::string lines;
    for (int i = 0; i < 256; i += 16) lines += hexLine(std::string_view(plain).substr(static_cast<std::size_t>(i), 16));
    // Stopping at data - 8 leaves out the line end before "stream", since the header brings its
    // own.
    EXPECT_EQ(text, "%P" + file.substr(0, data - 8) + header + lines + "\r\n ................ \r\n" +
                        "\r\n\r\nendstream\r\n\nendobj\n");
}

TEST_F(PdfSourceDumpTest, MarkedFormShowsTheDataAsStoredWithPositions) {
    std::string compressed;
    const std::string file = flateFile(std::string(3000, 'a'), &compressed);
    const std::string text = dump(file, 0, 1);
    // The data as stored: the zlib header and the line end before "endstream" too.
    compressed += '\n';
    std::string lines;
    for (std::size_t i = 0; i < compressed.size(); i += 16) lines += hexLine(compressed.substr(i, 16));
    // "$~ " opens each data line, nothing is cut, and endobj gives its position.
    for (std::size_t at = 0; (at = lines.find("\r\n", at)) != std::string::npos; at += 5) lines.replace(at, 2, "\r\n$~ ");
    // The step of 5 above passes the whole "\r\n$~ "; a shorter one could find the same line end
    // again and never finish.
    EXPECT_NE(text.find("\r\nstream" + lines + "\r\nendstream\r"), std::string::npos) << text;
    // Six letters and the line end: the position shown is the one behind the endobj line, in
    // decimal.
    const std::size_t end = file.find("endobj") + 7;
    EXPECT_NE(text.find("endobj\n$$               " + std::to_string(end)), std::string::npos) << text;
}

TEST_F(PdfSourceDumpTest, TextFormShowsEachFilterChainDecoded) {
    const std::string text = dump(test::pdfDataFile("filters.pdf"), 1, 0);
    EXPECT_TRUE(text.starts_with("%P%PDF-1.4\n")) << text.substr(0, 20);
    const std::string plain = test::pdfDataFile("a85_flate.plain");
    EXPECT_NE(text.find("\r\nstream\r\n" + plain.substr(0, 200)), std::string::npos);
    EXPECT_NE(text.find("ABABABAABABABA"), std::string::npos);  // the LZW stream
    EXPECT_EQ(text.find("~>"), std::string::npos);              // no ASCII85 left
}

TEST_F(PdfSourceDumpTest, DamagedFlateShowsItsNoteAndTheLimitCutsTheText) {
    // After the zlib header, ff opens a deflate block of the reserved type 3, so decoding fails at
    // once.
    const std::string broken = "%PDF-1.4\n4 0 obj\n<< /Filter /FlateDecode >>\nstream\nx\x9c\xff\xff\xff\nendstream\nendobj\n";
    EXPECT_NE(dump(broken, 0, 0).find(res::LoadString(res::kStrUnsupportedFormat) + " 010"), std::string::npos);

    const std::string cut = dump(test::pdfDataFile("ja_text.pdf"), 1, 0, 4000);
    // With a limit of 4000, 1910 bytes of text stay, then two line ends (4 bytes) and the note.
    EXPECT_EQ(cut.size(), 4000u - 2000 - 90 + 4 + res::LoadString(res::kStrDisplayOver).size());
    EXPECT_TRUE(cut.ends_with("\r\n\r\n" + res::LoadString(res::kStrDisplayOver)));
}

}  // namespace
