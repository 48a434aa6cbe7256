#pragma once
// The PDF tests' conversion, their reading of a file's objects and
// streams (the object reader's fuzz target does the same, pdf_exercise.h)
// and the committed PDF fixtures.

#include "convert/file_kind.h"
#include "support/test_paths.h"
#include "convert/pdf/pdf_road.h"
#include "convert/pdf/pdf_to_text.h"
#include "convert/sheet/cell_store.h"
#include "fuzz/pdf_exercise.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test {

using fuzz::WalkedStream;
using fuzz::loadPdf;
using fuzz::walkStreams;

// A file of tests/data/convert/pdf.
inline std::string pdfDataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/pdf/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A conversion over a small output buffer, for the PDF road.
class PdfFixture : public ::testing::Test {
protected:
    convert::Conversion c;
    std::vector<char> out = std::vector<char>(100000, 'x');
    void SetUp() override { c.out = {out.data(), out.size(), 0}; }
    // The streams of `file`, which must be one to walk.
    std::vector<WalkedStream> read(const std::string& file) {
        loadPdf(c, file);
        EXPECT_EQ(convert::pdf::PdfPrepare(c), convert::pdf::PdfStart::walk);
        return walkStreams(c);
    }
};

// A PDF of `objects`, numbered from 1, whose catalog is object 1. The
// walk finds objects by their headers, so no cross-reference table is
// needed.
inline std::string pdfOf(const std::vector<std::string>& objects) {
    std::string file = "%PDF-1.4\n";
    for (std::size_t i = 0; i < objects.size(); ++i)
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    return file + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

// A stream object of plain (unfiltered) content.
inline std::string contentStream(const std::string& data) {
    return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// PDFs through the converter row with a page grid of their own, which
// stays for the test to read.
class PdfPagesFixture : public PdfFixture {
protected:
    // `outdata` 0: the output buffer's size.
    std::string pagesOf(const std::string& file, int n_tbl = 9000, int outdata = 0) {
        c.settings.outdata = outdata > 0 ? outdata : static_cast<int>(out.size()) - 10;
        c.settings.n_tbl = n_tbl;
        const convert::TableSizes sizes = convert::workingTableSizes(convert::kKindPdf, n_tbl, 157, 1600);
        EXPECT_EQ(convert::allocateCellStore(c.cells, sizes, 157, 1600, SIZE_MAX), convert::TableFailure::None);
        loadPdf(c, file);
        convert::pdf::convertPdfFile(c);
        return std::string(out.data(), c.out.pos);
    }
    // Grid row `row` from column 1 up to its last non-empty cell, empty
    // cells (7, or 0 in rows no page prepared) as blanks.
    std::string gridRow(int row) {
        std::string text;
        for (int col = 1; col < 511; ++col) {
            const char b = static_cast<char>(c.cells.cell_text(col)[row]);
            text += b == 7 || b == 0 ? ' ' : b;
        }
        text.resize(text.find_last_not_of(' ') + 1);
        return text;
    }
};

}  // namespace test
