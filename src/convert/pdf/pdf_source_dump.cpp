/*
 * Walks a PDF's bytes once from the start and writes them out as text, decoding streams on the
 * way. The step loop moves c.read_pos and hands bytes to the output or, inside a stream, to the
 * shared stream buffer. Filter names seen after "/" set flags that the stream's start and end then
 * read, so they have to come before the "stream" keyword. Buffered data are shown only once
 * "endstream" is met, when they are decoded and printed. Output goes through one bounded put,
 * which silently drops what lies past the limit.
 */
#include "convert/pdf/pdf_source_dump.h"

#include "codecs/image/lzw_decode.h"
#include "convert/pdf/pdf_ascii_filter.h"
#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_inflate.h"
#include "convert/pdf/pdf_road.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace convert::pdf {
namespace {

constexpr int kOutputReserve = 2000;   // output kept free below outdata
// With outdata 100,000 and a larger output buffer the limit is 98,000, and a stream shown as text
// stops at 88,000, which leaves room for the file text after it.
constexpr int kTextStreamReserve = 10000;  // a text stream stops this far below the limit
constexpr int kHexShown = 256;
constexpr int kBadTextLimit = 100;
constexpr std::string_view kCutMark = "\r\n ................ \r\n";

class SourceDump {
public:
    explicit SourceDump(Conversion& c)
        : m_c(c), m_buf(c.pdf.stream_buf),
          m_limit(static_cast<int>(std::min<std::int64_t>(std::int64_t{c.settings.outdata} - kOutputReserve,
                                                          static_cast<std::int64_t>(c.out.cap) - 1))),
          m_cfmax(c.pdf.cfmax), m_marked(c.settings.wrap == 1), m_hex(c.settings.table_mode == 0) {}

    void run() {
        append("%P");
        m_c.read_pos = 0;
        while (m_c.read_pos < m_c.read_size && pos() < m_limit) step();
        // put refuses bytes at the limit, so a full output stands exactly on it. Stepping back 90
        // bytes gives up the last of the text to make room for the notice, which put would
        // otherwise drop.
        if (pos() == m_limit) {
            m_c.out.pos = static_cast<std::size_t>(std::max(pos() - 90, 0));
            append("\r\n\r\n");
            append(res::LoadStr(res::kStrDisplayOver));
        }
    }

private:
    void step() {
        unsigned char b = byteAt(m_c, m_c.read_pos++);
        if (b == 'e' || b == 's' || b == '/') {
            b = keyword(b);
        } else if (b != 'd' && !m_inStream && bytesAre(m_c, m_c.read_pos, "strea")) {
            // The byte before "stream" triggers the start; "d" is excluded so that the tail of a
            // stray "endstream" opens nothing.
            b = startStream(b);
        }
        if (m_inStream) {
            // Bytes past the capacity are counted but not kept, so m_slen below m_cfmax later
            // proves that the buffer holds the whole stream.
            if (m_slen < m_cfmax) m_buf += static_cast<char>(b);
            ++m_slen;
        } else {
            text(b);
        }
    }

    // The keys after "/", "e" or "s"; the byte to handle in b's place.
    unsigned char keyword(unsigned char b) {
        const int at = m_c.read_pos;
        if (b == '/') {
            if (bytesAre(m_c, at, "Flat")) m_flate = true;
            // The byte after the name must be a blank, a control byte or "/", so /ImageMask does
            // not count as a picture.
            if (bytesAre(m_c, at, "Imag") && (byteAt(m_c, at + 5) < '!' || byteAt(m_c, at + 5) == '/')) m_image = true;
            if (bytesAre(m_c, at, "ASCII")) {
                m_prefilter = kPdfPreAscii;
                m_hexFilter = bytesAre(m_c, at + 5, "Hex");
            }
            if (bytesAre(m_c, at, "LZWDe")) m_prefilter = kPdfPreLzw;
        } else if (b == 'e' && bytesAre(m_c, at, "ndstr")) {
            return endStream();
        } else if (b == 'e' && bytesAre(m_c, at, "ndob")) {
            // The flags describe one object's stream, so they are dropped at its end; a filter
            // left set would be applied to the next object.
            m_flate = m_image = false;
            m_prefilter = kPdfPreNone;
            if (m_marked) {
                append("endobj");
                m_c.read_pos += 6;
                append("\n$$               " + std::to_string(m_c.read_pos));
                return '\n';
            }
        }
        return b;
    }

    unsigned char startStream(unsigned char before) {
        const int s = m_c.read_pos;
        char adrs[64];
        std::snprintf(adrs, sizeof adrs, "\r\nstream  adrs = %x\r\n", s + 7);
        append(m_marked ? "\r\nstream" : !m_hex ? "\r\nstream\r\n" : adrs);
        m_c.read_pos = s + 7;
        if (byteAt(m_c, m_c.read_pos) == '\n') ++m_c.read_pos;
        m_inStream = true;
        m_isText = false;
        m_slen = 0;
        m_buf.clear();
        // A zlib header can itself be two printable bytes, such as 78 5E ("x^"), so a first byte
        // of "x" or "H" is not taken as a sign of plain content.
        const unsigned char b0 = byteAt(m_c, m_c.read_pos), b1 = byteAt(m_c, m_c.read_pos + 1);
        // Plain content; data under a named ASCII or LZW filter are never
        // taken for it, whatever their first bytes.
        const bool printable = b0 != 'H' && b0 != 'x' && b1 >= 0x20 && b1 <= 0x7E;
        if ((b0 == 'B' && b1 == 'T') || (printable && !m_flate && m_prefilter == kPdfPreNone)) {
            m_isText = true;
            return before;  // stored as the stream's first byte
        }
        if (m_flate && m_prefilter == kPdfPreNone) {
            if (!isDataStartPair(b0, b1, true)) {
                // Without a known start pair the data are not buffered: they pass through as file
                // text, byte by byte, until "endstream".
                m_inStream = false;
                m_isText = true;
            } else if (!m_marked) {
                // The two header bytes are left out of the buffer that is inflated; the marked
                // form keeps them, because its data are shown undecoded.
                m_c.read_pos += 2;
            }
        } else if (!m_flate && m_prefilter == kPdfPreNone) {
            m_isText = true;
        }
        return byteAt(m_c, m_c.read_pos++);
    }

    unsigned char endStream() {
        m_c.read_pos = std::min(m_c.read_pos - 1 + 9, m_c.read_size);
        int n = 0;
        // The ASCII step has to run first: it rewrites the buffer and m_slen, and the Flate step
        // below works on that result.
        if (m_prefilter == kPdfPreAscii && m_slen < m_cfmax) asciiFilter();
        const int stored = std::min(m_slen, static_cast<int>(m_buf.size()));
        if (m_marked) {
            n = stored;  // as stored (after ASCII85): the marked form is read back
        } else if (m_prefilter == kPdfPreLzw && m_slen < m_cfmax) {
            n = lzw();
        } else if (m_inStream && m_flate && !m_image && m_slen > 0 && m_slen < m_cfmax) {
            n = inflate();
        } else if (m_isText || m_prefilter == kPdfPreAscii) {
            n = stored;
        }
        if (m_hex) showHex(n);
        else if (n > 0 && !m_image) showText(n);
        m_inStream = m_isText = m_image = false;
        append(m_marked ? "\r\nendstream\r" : "\r\n\r\nendstream\r");
        return '\n';
    }

    void asciiFilter() {
        m_slen = decodeAsciiInPlace(m_buf, m_slen, m_hexFilter, m_flate);
        if (m_slen == 0) append(res::LoadStr(res::kStrEncryptedData));
    }

    int lzw() {
        const auto out = codecs::image::LzwDecode(std::string_view(m_buf).substr(0, static_cast<std::size_t>(m_slen)),
                                                  static_cast<std::size_t>(m_cfmax), codecs::image::LzwMode::pdf, 8);
        m_buf.assign(out.bytes.begin(), out.bytes.end());
        return static_cast<int>(m_buf.size());
    }

    int inflate() {
        const int n = inflateInPlace(m_buf, m_slen, m_cfmax, false);
        if (n >= 0) return n;
        const int id = n == kInflateMemory ? res::kStrMemory : res::kStrUnsupportedFormat;
        append(std::string(res::LoadStr(id)) + " 010");
        return 0;
    }

    void showHex(int n) {
        if (!m_marked) n = std::min(n, kHexShown);
        for (int i = 0; i < n && pos() < m_limit; ++i) {
            if (i % 16 == 0) append(m_marked ? "\r\n$~ " : "\r\n");
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned char>(m_buf[static_cast<std::size_t>(i)]));
            append(hex);
        }
        if (n == kHexShown && !m_marked) append(kCutMark);
    }

    void showText(int n) {
        int bad = 0;
        int i = 0;
        for (; i < n && bad < kBadTextLimit && pos() < m_limit - kTextStreamReserve; ++i) {
            const unsigned char b = static_cast<unsigned char>(m_buf[static_cast<std::size_t>(i)]);
            // Control bytes that text seldom holds count against the data, and a parenthesis,
            // common in PDF strings, earns ten back. Binary data thus stop early while content
            // with many strings goes on.
            if (b <= 0x06 || (b >= 0x0E && b <= 0x1F)) ++bad;
            if (b == '(' || b == ')') bad -= 10;
            const bool lineEnd = b == '\r' || b == '\n';
            // Control bytes move up to 0xB1-0xD0, so a tab (0x09) shows as 0xBA; CR and LF stay as
            // line breaks.
            put(b < 0x20 && !lineEnd ? static_cast<unsigned char>(b + 0xB1) : b);
            if (b == '\r' && (i + 1 >= n || m_buf[static_cast<std::size_t>(i) + 1] != '\n')) put('\n');
        }
        if (i < n) append(kCutMark);
    }

    // A byte of the file shown as text.
    void text(unsigned char b) {
        put(b < 0x20 && b != 0 && b != '\r' && b != '\n' ? 0x7F : b);
        if (b == '\r' && byteAt(m_c, m_c.read_pos) != '\n') put('\n');
    }

    int pos() const { return m_c.out_pos(); }
    void put(unsigned char b) {
        if (pos() < m_limit) m_c.out.put(static_cast<char>(b));
    }
    void append(std::string_view s) {
        for (const char ch : s) put(static_cast<unsigned char>(ch));
    }

    Conversion& m_c;
    std::string& m_buf;
    const int m_limit;
    const int m_cfmax;
    const bool m_marked;  // wrap 1: the marked form
    const bool m_hex;     // table_mode 0: stream data in hexadecimal
    bool m_inStream = false, m_isText = false, m_flate = false, m_image = false, m_hexFilter = false;
    int m_prefilter = kPdfPreNone;
    int m_slen = 0;
};

}  // namespace

int PdfSourceDump(Conversion& c) {
    c.out.pos = 0;
    try {
        c.pdf = PdfTables{};
        // Must be set before SourceDump is built, since its constructor copies the capacity.
        c.pdf.cfmax = PdfStreamCapacity(c);
        SourceDump(c).run();
    } catch (const std::bad_alloc&) {
        c.out.pos = 0;
        appendText(c.out, res::LoadString(res::kStrMemory) + " 009");
    }
    c.pdf.stream_buf = std::string();
    return c.out_pos();
}

}  // namespace convert::pdf
