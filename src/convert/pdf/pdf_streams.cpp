/*
 * Takes one stream at a time from the file into c.pdf.stream_buf and decodes it there, with
 * c.pdf.stream carrying the state between calls. The order is fixed: filter keys are noted while
 * the dictionary is read, the start reads them to choose how the data are used, collecting copies
 * the bytes, and the end decodes them and clears the pre-filter. Data chosen as raw skip decoding,
 * and failures come back as negative lengths that the end turns into a message and an empty
 * result.
 */
#include "convert/pdf/pdf_streams.h"

#include "codecs/image/lzw_decode.h"
#include "convert/pdf/pdf_ascii_filter.h"
#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_inflate.h"
#include "convert/pdf/pdf_object_ref.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace convert::pdf {
namespace {

constexpr int kTooLarge = -3;  // the data or their output would not fit stream_buf
constexpr int kLzwMemory = -9;
// The length is given because a view built from the literal alone would end before the zero.
constexpr std::string_view kDataGuard("     \0", 6);  // room for the interpreter's look-ahead

bool isPictureFilter(int filter) { return filter == kPdfFilterRawImage || filter == kPdfFilterCcitt; }

bool isStoredFilter(int filter) {
    return filter == kPdfFilterFlate || filter == kPdfFilterDct || filter == kPdfFilterRawImage ||
           filter == kPdfFilterCcitt || filter == kPdfFilterFlateDct;
}

// How the data whose first bytes are b0 b1 are used; true when those two
// bytes are a zlib header (or a JPEG mark) to skip.
bool chooseUse(PdfStreamState& s, unsigned char b0, unsigned char b1) {
    bool skipPair = false;
    if (b0 == 'B' && b1 == 'T') {
        s.raw = true;
    } else if (b0 != 'H' && b0 != 'x' && b1 >= 0x20 && b1 <= 0x7E && !isPictureFilter(s.filter) &&
               s.prefilter == kPdfPreNone) {
        s.raw = true;
    } else if (isPictureFilter(s.filter) && s.askedImage) {
        s.collected = true;
    } else if (s.prefilter != kPdfPreNone) {
        s.collected = true;
    } else {
        // Data without a known start pair are raw, even under a Flate filter. With such a pair
        // they are kept only for the filters isStoredFilter lists; under others they are just
        // counted.
        skipPair = isDataStartPair(b0, b1, true);
        s.raw = !skipPair;
        s.collected = isStoredFilter(s.filter);
    }
    if (s.raw) s.collected = true;
    return skipPair;
}

int decodeLzw(std::string& buf, int slen, int cfmax, bool lateChange) {
    namespace ci = codecs::image;
    const ci::LzwOutput out = ci::LzwDecode(std::string_view(buf).substr(0, slen), static_cast<std::size_t>(cfmax),
                                            lateChange ? ci::LzwMode::pdfLateChange : ci::LzwMode::pdf, 8);
    if (!out.error.empty()) return kLzwMemory;
    buf.assign(out.bytes.begin(), out.bytes.end());
    return static_cast<int>(buf.size());
}

int decodeFlate(PdfStreamState& s, std::string& buf, int slen, int cfmax) {
    const bool asked = s.askedImageSize > 0;
    const int size = asked ? s.askedImageSize : cfmax;
    // The caller cuts slen to cfmax, so a length of cfmax may be a stream that lost its tail, and
    // it is refused rather than inflated in part.
    if (size > cfmax || slen >= cfmax) return kTooLarge;
    return inflateInPlace(buf, slen, size, asked);
}

// The decoded length, or a negative code.
int decode(Conversion& c, int& slen) {
    PdfStreamState& s = c.pdf.stream;
    std::string& buf = c.pdf.stream_buf;
    if (s.prefilter == kPdfPreAscii)
        slen = decodeAsciiInPlace(buf, slen, s.hex, s.filter == kPdfFilterFlate || s.filter == kPdfFilterFlateDct);
    if (s.prefilter == kPdfPreLzw) {
        // The new code records that the buffer no longer holds LZW data; no Flate step follows.
        s.filter = kPdfFilterLzwDone;
        return decodeLzw(buf, slen, c.pdf.cfmax, s.lateChange);
    }
    if (s.filter == kPdfFilterFlate || s.filter == kPdfFilterFlateDct) return decodeFlate(s, buf, slen, c.pdf.cfmax);
    return slen;
}

std::string failureText(int code, std::int64_t size) {
    if (code == kInflateMemory) return res::LoadString(res::kStrMemory);
    std::string text;
    if (code == -2) {
        text = res::LoadString(res::kStrEncryptedData);
    } else if (code == kTooLarge) {
        char megabytes[32];
        // The added 1 rounds up: 5,000,000 bytes give 4 + 1, shown as [5MB].
        std::snprintf(megabytes, sizeof megabytes, " [%dMB]", static_cast<int>(size / 1048576 + 1));
        text = megabytes + res::LoadString(res::kStrDisplayOver);
    } else {
        text = res::LoadString(res::kStrUnsupportedFormat);
    }
    return text + " 012";
}

}  // namespace

bool PdfNoteFilter(Conversion& c, int slash) {
    PdfStreamState& s = c.pdf.stream;
    if (bytesAre(c, slash + 1, "Flat")) {
        if (s.in_stream == 0) s.filter = kPdfFilterFlate;
    } else if (bytesAre(c, slash + 1, "ASCII")) {
        s.prefilter = kPdfPreAscii;
        s.hex = bytesAre(c, slash + 6, "Hex");
    } else if (bytesAre(c, slash + 1, "LZWDe")) {
        s.prefilter = kPdfPreLzw;
        // Back to the default, so that a 0 read for an earlier stream does not carry over to this
        // one.
        s.lateChange = false;
    } else if (bytesAre(c, slash + 1, "EarlyChange")) {
        s.lateChange = PdfReadObjectRef(c, slash + 11, kRefValue) == 0;
    } else {
        return false;
    }
    return true;
}

bool PdfStreamStart(Conversion& c) {
    PdfStreamState& s = c.pdf.stream;
    const int at = c.read_pos;
    const unsigned char b = byteAt(c, at);
    if (s.in_stream != 0 || b == 'e' || b == ' ' || b == 'o' || b == 'd') return false;
    const int keyword = bytesAre(c, at, "strea") ? at : bytesAre(c, at + 1, "strea") ? at + 1 : -1;
    if (keyword < 0) return false;
    // "stream" and one line-end byte make seven. With the keyword at 200 and CR LF after it, data
    // is 207, the LF there is stepped over, and the data start at 208.
    int data = keyword + 7;
    if (byteAt(c, data) == '\n') ++data;
    s.in_stream = 1;
    s.slen = 0;
    s.raw = s.collected = false;
    if (chooseUse(s, byteAt(c, data), byteAt(c, data + 1))) data += 2;
    c.read_pos = data;
    c.pdf.stream_buf.clear();
    return true;
}

void PdfCollectStream(Conversion& c) {
    PdfStreamState& s = c.pdf.stream;
    std::string& buf = c.pdf.stream_buf;
    int at = c.read_pos;
    const int end = c.read_size;
    const std::string_view in(c.in_buf.data(), static_cast<std::size_t>(end));
    // "endstr" ends the data; everything before it is the stream's.
    std::size_t stop = in.find("endstr", static_cast<std::size_t>(at));
    if (stop == std::string_view::npos) stop = static_cast<std::size_t>(end);
    const int count = static_cast<int>(stop) - at;
    if (s.collected) {
        const int room = std::max(c.pdf.cfmax - s.slen, 0);
        buf.append(in.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(std::min(count, room))));
    }
    // slen grows by the whole count even when bytes are dropped: with cfmax 1,000 and a collected
    // stream of 1,500, 1,000 bytes are kept and slen is 1,500, which the size message can then
    // report.
    s.slen += count;
    c.read_pos = static_cast<int>(stop);
}

PdfStreamEnd PdfEndStream(Conversion& c) {
    PdfStreamState& s = c.pdf.stream;
    std::string& buf = c.pdf.stream_buf;
    c.read_pos = std::min(c.read_pos + 9, c.read_size);
    s.in_stream = 0;
    PdfStreamEnd end;
    int slen = std::min(s.slen, c.pdf.cfmax);
    // A stream that was not collected left the buffer empty, so its length becomes 0 and no
    // decoding is tried.
    slen = std::min(slen, static_cast<int>(buf.size()));
    int n = slen;
    if (!s.raw && slen > 0) {
        try {
            n = decode(c, slen);
        } catch (const std::bad_alloc&) {
            n = kInflateMemory;
        }
    }
    s.prefilter = kPdfPreNone;
    if (n < 0) {
        end.message = failureText(n, std::max(s.askedImageSize, s.slen));
        end.endWalk = n == kInflateMemory;
        if (end.endWalk) c.read_pos = c.read_size;
        buf.clear();
        n = 0;
    }
    buf.resize(static_cast<std::size_t>(std::min(n, c.pdf.cfmax)));
    // The guard's six bytes are added only where they fit within cfmax; data that nearly fill the
    // buffer go without it.
    if (n < c.pdf.cfmax - 7) buf += kDataGuard;
    // The Flate layer is dealt with, so from here on the stream counts as plain DCT data.
    if (s.filter == kPdfFilterFlateDct) s.filter = kPdfFilterDct;
    end.n = std::min(n, c.pdf.cfmax);
    return end;
}

}  // namespace convert::pdf
