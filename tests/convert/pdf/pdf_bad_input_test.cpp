// Damaged and hostile PDFs: each is read to its end with the message of
// the stream that failed, in time and memory bounded by the file.
#include "convert/pdf/pdf_road.h"
#include "pdf_fixture.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/deflate_oracle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>


namespace {

using convert::pdf::PdfPrepare;
using convert::pdf::PdfStart;

std::string deflate(const std::string& plain) {
    test::TempDir dir;
    const auto raw = test::zlibDeflate(dir.path(), plain);
    EXPECT_TRUE(raw);
    return "x\x9c" + raw.value_or("");
}

// An object stream `number` holding the objects (number, text).
std::string objStm(int number, const std::vector<std::pair<int, std::string>>& objects) {
    std::string header, bodies;
    for (const auto& [n, text] : objects) {
        header += std::to_string(n) + " " + std::to_string(bodies.size()) + " ";
        bodies += text + "\n";
    }
    return std::to_string(number) + " 0 obj\n<< /Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
           std::to_string(header.size()) + " >>\nstream\n" + deflate(header + bodies) + "\nendstream\nendobj\n";
}

using PdfBadInputTest = test::PdfFixture;

TEST_F(PdfBadInputTest, ObjectNumbersOutsideTheTableAreNotRecorded) {
    struct Case {
        const char* file;
        int number;  // the one recorded, or 0
    } cases[] = {
        {"%", 0},
        {"%PDF-1.4\n49151 0 obj\n<<>>\nendobj\n", 49151},
        {"%PDF-1.4\n49152 0 obj\n<<>>\nendobj\n", 0},
        {"%PDF-1.4\n123456789 0 obj\n<<>>\nendobj\n", 0},
        {"%PDF-1.4\n-7 0 obj\n<<>>\nendobj\n", 7},   // the sign is no digit: object 7
        {"%PDF-1.4\n7\r0 obj\n<<>>\nendobj\n", 0},   // no blank after the number
        {"%PDF-1.4\n 0 obj\n<<>>\nendobj\n", 0},
    };
    for (const Case& k : cases) {
        read(k.file);
        int recorded = 0;
        for (int n = 0; n < convert::kPdfMaxObjects; ++n)
            if (c.pdf.obj_offset[static_cast<std::size_t>(n)] > 0) recorded = n;
        EXPECT_EQ(recorded, k.number) << k.file;
    }
}

TEST_F(PdfBadInputTest, BrokenStreamsGiveTheirMessageAndTheRestIsRead) {
    const std::string good = deflate("BT (ok) Tj ET");
    const std::string unsupported = res::LoadString(res::kStrUnsupportedFormat) + " 012";
    struct Case {
        const char* what;
        std::string body;
        std::string message;
    } cases[] = {
        {"a wrong /Length", "<< /Length 3 /Filter /FlateDecode >>\nstream\n" + good + "\nendstream", ""},
        {"/Length as a reference to nothing", "<< /Length 99 0 R /Filter /FlateDecode >>\nstream\n" + good + "\nendstream", ""},
        {"damaged Flate data", "<< /Filter /FlateDecode >>\nstream\nx\x9c\xff\xff\xff\xff\nendstream", unsupported},
        {"ASCII85 that is not", "<< /Filter [/ASCII85Decode /FlateDecode] >>\nstream\n\x01\x02\x03\x04\x05\x06\nendstream",
         unsupported},
        {"a filter chain in the wrong order",
         "<< /Filter [/FlateDecode /ASCII85Decode] >>\nstream\n" + good + "\nendstream", unsupported},
        {"LZW cut short", "<< /Filter /LZWDecode >>\nstream\n\x80\x0B\x60\nendstream", ""},
    };
    for (const Case& k : cases) {
        const std::string file = "%PDF-1.4\n4 0 obj\n" + k.body +
                                 "\nendobj\n5 0 obj\n<< /Length 1 >>\nstream\nBT (after) Tj ET\nendstream\nendobj\n";
        const std::vector<test::WalkedStream> streams = read(file);
        ASSERT_EQ(streams.size(), 2u) << k.what;
        EXPECT_EQ(streams[0].message, k.message) << k.what;
        EXPECT_EQ(streams[1].decoded, "BT (after) Tj ET\n") << k.what;
    }
}

TEST_F(PdfBadInputTest, TruncatedFilesKeepTheObjectsBeforeTheCut) {
    const std::string file = test::pdfDataFile("ja_text.pdf");
    for (std::size_t cut = 1; cut < file.size(); cut += file.size() / 37) {
        read(file.substr(0, cut));
        for (std::size_t at = 0; at + 8 < cut; ++at) {
            if (file.compare(at, 5, " obj\n") != 0) continue;
            const std::size_t numberAt = file.rfind('\n', at - 3) + 1;
            const int number = std::stoi(file.substr(numberAt));
            EXPECT_EQ(c.pdf.obj_offset[static_cast<std::size_t>(number)], static_cast<int>(at)) << cut;
        }
    }
}

TEST_F(PdfBadInputTest, NestedAndDoublingObjectStreamsStayWithinTheirBound) {
    // 10,000 objects each naming the next, packed 250 to an object stream.
    std::string file = "%PDF-1.5\n";
    for (int first = 1; first <= 10000; first += 250) {
        std::vector<std::pair<int, std::string>> objects;
        for (int n = first; n < first + 250; ++n) objects.push_back({n, "<< /Next " + std::to_string(n + 1) + " 0 R >>"});
        file += objStm(20000 + first, objects);
    }
    // Each level packs the one below twice, so unpacking all would take
    // 2^20 copies of the innermost object.
    std::string level = objStm(40000, {{40001, "<< /Innermost true >>"}});
    for (int k = 1; k <= 20; ++k) level = objStm(40000 + 2 * k, {{40001 + 2 * k, level + level}});
    file += level;
    test::loadPdf(c, file, static_cast<std::int64_t>(file.size()));
    ASSERT_EQ(PdfPrepare(c), PdfStart::walk);
    EXPECT_LE(c.read_size, static_cast<int>(file.size()) + 900000);
    EXPECT_LE(c.in_buf.size(), file.size() + 900000);
    for (int n = 1; n <= 10000; ++n)
        EXPECT_GE(c.pdf.obj_offset[static_cast<std::size_t>(n)], static_cast<int>(file.size())) << n;
    EXPECT_GT(c.pdf.obj_offset[40001 + 2 * 19], 0);  // the second level from the top is unpacked
}

TEST_F(PdfBadInputTest, AStreamWithoutItsEndRunsToTheEndOfTheFile) {
    const std::vector<test::WalkedStream> streams =
        read("%PDF-1.4\n4 0 obj\n<< /Filter /FlateDecode >>\nstream\n" + deflate("BT (cut) Tj ET").substr(0, 6));
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].decoded, "");
    EXPECT_NE(streams[0].message, "");
}

}  // namespace

namespace {

using PdfHostilePagesTest = test::PdfPagesFixture;

std::string onePage(const std::string& contentObject, const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /Resources << /XObject << /Fm1 5 0 R >> >> /Contents 4 0 R >>",
                                        contentObject};
    objects.insert(objects.end(), more.begin(), more.end());
    return test::pdfOf(objects);
}

// Content streams of one operator repeated, or of openings never closed:
// each is read through once, within the grid, and the file's text ends.
TEST_F(PdfHostilePagesTest, ContentStreamsOfOneOperatorRepeatedEnd) {
    for (const char* unit : {"Tj ", "(", "[", "<", "q ", "Q ", "T* ", "(x)' ", "1 0 0 1 5 5 cm ", "/F1 1 Tf ", "\\"}) {
        std::string data;
        const std::size_t size = std::string_view(unit) == "Tj " ? 100u << 20 : 4u << 20;
        data.reserve(size + 8);
        data += "BT ";
        while (data.size() < size) data += unit;
        const std::string text = pagesOf(onePage(test::contentStream(data)));
        EXPECT_LE(c.pdf.text.maxRow, c.cells.n_tbl) << unit;
        EXPECT_LT(text.size(), out.size()) << unit;
    }
}

// Indirect objects nested 10,000 deep, a page tree whose kids include
// itself and a form that draws itself: the walk's stack and the form
// budget bound each, and the page's text still comes out.
TEST_F(PdfHostilePagesTest, NestedObjectsAndCyclesEnd) {
    // Objects 6 to 10,005, each a reference to the next, end in a page
    // draw of their own the walk never reaches.
    std::vector<std::string> chain = {"<< >>"};
    for (int i = 0; i < 10000; ++i) chain.push_back(std::to_string(7 + i) + " 0 R");
    chain.push_back(test::contentStream("BT /F1 12 Tf 72 600 Td (deep) Tj ET"));
    const std::string text = "BT /F1 12 Tf 72 700 Td (kept) Tj ET";
    const std::string form = "<< /Type /XObject /Subtype /Form /Length 9 >>\nstream\n/Fm1 Do q\nendstream";
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"nested", test::pdfOf([&] {
             std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] >>",
                                                 "<< /Type /Page /Contents [4 0 R 6 0 R] >>", test::contentStream(text)};
             objects.insert(objects.end(), chain.begin(), chain.end());
             return objects;
         }())},
        {"kids cycle", test::pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] >>",
                                    "<< /Type /Page /Contents 4 0 R >>", test::contentStream(text)})},
        {"form draws itself", onePage(test::contentStream(text + " /Fm1 Do"), {form})},
    };
    for (const Case& k : cases) EXPECT_NE(pagesOf(k.file).find("kept"), std::string::npos) << k.what;
}

}  // namespace
