#pragma once
// What the PDF object reader's fuzz target does with its input, shared
// with the replay test of its corpus and with the PDF tests: a file read
// as the page walk reads its objects and streams (the road's set-up, then
// one pass that notes the filter keys and decodes every stream it meets,
// in file order). Bounds it must keep are checked with abort(), which
// both the fuzzer and the sanitizers of the tests report.

#include "convert/conversion.h"
#include "convert/pdf/pdf_road.h"
#include "convert/pdf/pdf_streams.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct WalkedStream {
    int dataAt = 0;        // where the stream's data begin in in_buf
    int slen = 0;          // bytes met in the stream
    bool collected = false;
    std::string decoded;   // what stream_buf held after the end, guard bytes left out
    std::string message;
};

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

// The object reader over `bytes` as a whole file.
inline void readPdfObjects(std::string_view bytes) {
    std::vector<char> out(4096);
    convert::Conversion c;
    c.out = {out.data(), out.size(), 0};
    loadPdf(c, bytes, static_cast<std::int64_t>(bytes.size()));
    if (convert::pdf::PdfPrepare(c) != convert::pdf::PdfStart::walk) return;
    if (c.read_size > static_cast<int>(bytes.size()) + 900000) std::abort();
    for (const WalkedStream& s : walkStreams(c))
        if (s.decoded.size() > static_cast<std::size_t>(c.pdf.cfmax)) std::abort();
}

}  // namespace fuzz
