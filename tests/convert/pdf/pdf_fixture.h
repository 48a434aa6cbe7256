#pragma once
// Reading a PDF as the page walk reads its objects and streams, for the
// tests and the fuzz target of the object reader: the road's set-up, then
// one pass that notes the filter keys and decodes every stream it meets,
// in file order; and the committed PDF fixtures.

#include "convert/conversion.h"
#include "convert/pdf/pdf_road.h"
#include "convert/pdf/pdf_streams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace test {

struct WalkedStream {
    int dataAt = 0;        // where the stream's data begin in in_buf
    int slen = 0;          // bytes met in the stream
    bool collected = false;
    std::string decoded;   // what stream_buf held after the end, guard bytes left out
    std::string message;
};

// A file of tests/data/convert/pdf.
inline std::string pdfDataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/pdf/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills `c` as the conversion entry does for a PDF of `bytes`.
inline void loadPdf(convert::Conversion& c, std::string_view bytes, std::int64_t readLimit = 512000) {
    c.in_buf.assign(bytes);
    c.read_size = static_cast<int>(bytes.size());
    c.readLimit = readLimit;
    c.read_pos = 0;
}

// The streams of the prepared file (PdfPrepare has run).
inline std::vector<WalkedStream> walkStreams(convert::Conversion& c) {
    std::vector<WalkedStream> streams;
    c.read_pos = 0;
    while (c.read_pos < c.read_size) {
        const int at = c.read_pos;
        if (c.in_buf[static_cast<std::size_t>(at)] == '/' && convert::pdf::PdfNoteFilter(c, at)) {
            ++c.read_pos;
        } else if (convert::pdf::PdfStreamStart(c)) {
            WalkedStream s;
            s.dataAt = c.read_pos;
            s.collected = c.pdf.stream.collected;
            convert::pdf::PdfCollectStream(c);
            s.slen = c.pdf.stream.slen;
            const convert::pdf::PdfStreamEnd end = convert::pdf::PdfEndStream(c);
            s.decoded = c.pdf.stream_buf.substr(0, static_cast<std::size_t>(end.n));
            s.message = end.message;
            streams.push_back(std::move(s));
            if (end.endWalk) break;
        } else {
            ++c.read_pos;
        }
    }
    return streams;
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
