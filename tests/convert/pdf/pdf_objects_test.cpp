// Objects and streams found in real PDFs: LibreOffice's export of a
// Japanese text, the same file with its objects in object streams and
// encrypted (qpdf), and a file whose streams use ASCII85, Flate and LZW.
// qpdf's list of the objects and python's zlib are the controls.
#include "convert/pdf/pdf_road.h"
#include "pdf_fixture.h"
#include "support/deflate_oracle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using convert::pdf::PdfPrepare;
using convert::pdf::PdfStart;

// qpdf's object list: number -> file offset of "n 0 obj", or -1 for an
// object held in an object stream; the catalog in `root`.
std::map<int, long> qpdfObjects(const std::string& name, int& root) {
    std::istringstream in(test::pdfDataFile(name + ".xref"));
    std::string word;
    in >> word >> root;
    std::map<int, long> objects;
    std::string line;
    while (std::getline(in, line)) {
        int number = 0;
        long offset = 0;
        if (std::sscanf(line.c_str(), "%d/0: uncompressed; offset = %ld", &number, &offset) == 2) {
            objects[number] = offset;
        } else if (std::sscanf(line.c_str(), "%d/0: compressed;", &number) == 1) {
            objects[number] = -1;
        }
    }
    return objects;
}

using PdfObjectsTest = test::PdfFixture;

TEST_F(PdfObjectsTest, EveryObjectIsFoundWhereQpdfSeesIt) {
    for (const char* name : {"ja_text", "ja_objstm"}) {
        SCOPED_TRACE(name);
        const std::string file = test::pdfDataFile(std::string(name) + ".pdf");
        test::loadPdf(c, file);
        ASSERT_EQ(PdfPrepare(c), PdfStart::walk);
        int root = 0;
        const std::map<int, long> objects = qpdfObjects(name, root);
        ASSERT_GT(objects.size(), 10u);
        EXPECT_EQ(c.pdf.catalog, root);
        for (const auto& [number, offset] : objects) {
            const int found = c.pdf.obj_offset[static_cast<std::size_t>(number)];
            if (offset >= 0) {
                // The blank between the generation and "obj".
                EXPECT_EQ(found, offset + static_cast<long>(std::to_string(number).size()) + 2) << number;
            } else {
                // Unpacked behind the file as an ordinary object.
                EXPECT_GE(found, static_cast<int>(file.size())) << number;
                EXPECT_EQ(c.in_buf.substr(static_cast<std::size_t>(found), 5), " obj ") << number;
            }
        }
        EXPECT_EQ(c.pdf.page_width, 59630);  // A4 as LibreOffice writes it: 595.3039... points
    }
}

TEST_F(PdfObjectsTest, FlateStreamsDecodeAsZlibDoesAndPackingKeepsThem) {
    test::TempDir dir;
    std::vector<std::string> plain;
    for (const char* name : {"ja_text.pdf", "ja_objstm.pdf"}) {
        test::loadPdf(c, test::pdfDataFile(name));
        ASSERT_EQ(PdfPrepare(c), PdfStart::walk);
        const std::string file = c.in_buf.substr(0, c.in_buf.size());
        std::vector<std::string> decoded;
        for (const test::WalkedStream& s : test::walkStreams(c)) {
            EXPECT_EQ(s.message, "") << name << " at " << s.dataAt;
            decoded.push_back(s.decoded);
            if (plain.empty()) {
                // Data between the zlib header and the line end before "endstream".
                const std::string raw = file.substr(static_cast<std::size_t>(s.dataAt), static_cast<std::size_t>(s.slen));
                EXPECT_EQ(test::zlibInflate(dir.path(), raw), s.decoded) << s.dataAt;
            }
        }
        if (plain.empty()) {
            EXPECT_EQ(decoded.size(), 6u);  // the six FlateDecode streams
            plain = decoded;
            continue;
        }
        // Every stream of the plain file is there, with the same bytes.
        for (const std::string& s : plain) EXPECT_NE(std::find(decoded.begin(), decoded.end(), s), decoded.end());
    }
}

TEST_F(PdfObjectsTest, FilterChainsDecodeToTheirBytes) {
    test::loadPdf(c, test::pdfDataFile("filters.pdf"));
    ASSERT_EQ(PdfPrepare(c), PdfStart::walk);
    const std::vector<test::WalkedStream> streams = test::walkStreams(c);
    ASSERT_EQ(streams.size(), 4u);
    // ASCII85 then Flate, with /Length an indirect object.
    EXPECT_EQ(streams[0].decoded, test::pdfDataFile("a85_flate.plain"));
    // LZW with early change (the default), and /EarlyChange 0.
    EXPECT_EQ(streams[1].decoded, test::pdfDataFile("lzw_early.plain"));
    EXPECT_EQ(streams[2].decoded, test::pdfDataFile("lzw_late.plain"));
    // ASCIIHex in upper case, lines of 32 bytes, then Flate.
    EXPECT_EQ(streams[3].decoded, test::pdfDataFile("lzw_early.plain"));
    for (const auto& s : streams) EXPECT_EQ(s.message, "");
    EXPECT_EQ(c.pdf.page_width, 61300);
    EXPECT_EQ(c.pdf.page_height, 79300);
}

TEST_F(PdfObjectsTest, AnEncryptedFileIsRefusedBeforeAnyWalk) {
    test::loadPdf(c, test::pdfDataFile("ja_encrypted.pdf"));
    EXPECT_EQ(PdfPrepare(c), PdfStart::encrypted);
    EXPECT_TRUE(c.pdf.encrypted);
    EXPECT_EQ(c.read_pos, 0);
}

}  // namespace
