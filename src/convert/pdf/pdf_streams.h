#pragma once
// Streams as the page walk meets them: where a stream's data begin,
// which of them are collected into stream_buf, and their decoding (an
// ASCII85 or LZW filter first, then Flate) in place. The walk keeps the
// filter seen in the stream's dictionary in c.pdf.stream (PdfNoteFilter
// reads the keys); plain content (data beginning "BT", or printable data
// the filter keys did not claim) is used as it stands.
//
// Every bound is the buffer's: at most cfmax bytes are kept and decoded
// (cfmax comes from the picture memory setting and the read limit), a
// stream longer than that is counted but not decoded, and inflated data
// never exceed 64 times their size (256 for the picture asked for).

#include "convert/conversion.h"

#include <string>

namespace convert::pdf {

// Applies the filter key after the "/" at `slash` to c.pdf.stream
// ("/FlateDecode", "/ASCII85Decode" and "/ASCIIHexDecode", "/LZWDecode",
// "/EarlyChange 0"); true when the key was one of them.
bool PdfNoteFilter(Conversion& c, int slash);

// At read_pos, outside a stream: when "strea" begins at it or at the next
// byte (and the byte there is not "e", a blank, "o" or "d"), starts the
// stream: read_pos moves to its data and the state says how they are
// used. False, read_pos unchanged, when no stream starts there.
bool PdfStreamStart(Conversion& c);

// Inside a stream: the bytes up to "endstream" counted into slen, and
// kept in stream_buf when the stream is collected; read_pos stops on the
// "e" of "endstream" (or at the end of the file).
void PdfCollectStream(Conversion& c);

struct PdfStreamEnd {
    int n = 0;            // decoded bytes in stream_buf, followed by five blanks and a zero
    std::string message;  // for the page grid when decoding failed, else empty
    bool endWalk = false; // memory ran out: the walk ends
};

// At the "e" of "endstream": read_pos moves past it, the stream ends,
// and its data are decoded; the pre-filter is cleared.
PdfStreamEnd PdfEndStream(Conversion& c);

}  // namespace convert::pdf
