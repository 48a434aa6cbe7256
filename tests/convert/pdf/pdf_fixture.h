#pragma once
// The PDF tests' conversion, their reading of a file's objects and
// streams (the object reader's fuzz target does the same, pdf_exercise.h)
// and the committed PDF fixtures.

#include "convert/pdf/pdf_road.h"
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

}  // namespace test
