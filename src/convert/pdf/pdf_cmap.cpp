#include "convert/pdf/pdf_cmap.h"

#include "convert/pdf/pdf_ascii_filter.h"
#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_font_differences.h"
#include "convert/pdf/pdf_font_keys.h"
#include "convert/pdf/pdf_inflate.h"

#include <algorithm>

namespace convert::pdf {
namespace {

constexpr int kHexReach = 9;         // bytes searched for a code's '<'
constexpr int kHexEndReach = 64;     // bytes searched for the '>' of a long code
constexpr int kHeaderReach = 500;    // bytes searched for the stream keyword
constexpr int kCopyMax = 8000;       // stream bytes taken
constexpr int kDecodedMax = 40000;   // the work buffer's size
constexpr int kSourceLimit = 32768;  // source codes from here on end a block
constexpr int kBackfill = 30;        // codes below a bfchar source filled after a codespace range
// Range entries stored per CMap at most: overlapping ranges could
// otherwise make one small stream cost hundreds of millions of stores.
constexpr int kRangeStoreBudget = 4 * kPdfUniMapSize;

// The value of a hex digit; other bytes give their low nibble.
int hexValue(unsigned char b) {
    if (isDigit(b)) return b - '0';
    const unsigned char l = static_cast<unsigned char>(b | 0x20);
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : b & 0x0F;
}

struct StreamHead {
    int data = -1;  // the first data byte in in_buf; -1 when no stream keyword was found
    bool ascii = false;  // an ASCII filter: ASCII85Decode, or ASCIIHexDecode when `hex`
    bool hex = false;
    bool flate = false;
};

StreamHead findStream(const Conversion& c, int offset) {
    StreamHead h;
    for (int p = offset; p < offset + kHeaderReach && p < c.read_size; ++p) {
        if (bytesAre(c, p, "ASC")) {
            h.ascii = true;
            h.hex = bytesAre(c, p, "ASCIIH");
        } else if (bytesAre(c, p, "Fla")) {
            h.flate = true;
        } else if (bytesAre(c, p, "str")) {
            if (!bytesAre(c, p, "stream")) return h;
            int d = p + 6;
            if (byteAt(c, d) == '\r') ++d;
            if (byteAt(c, d) == '\n') ++d;
            if (h.flate && !h.ascii) d += 2;  // the zlib header
            h.data = d;
            return h;
        }
    }
    return h;
}

// The stream's data, decoded, in `work`; false when they do not decode.
bool readStreamData(const Conversion& c, const StreamHead& h, std::string& work) {
    int len = 0;
    while (len < kCopyMax && h.data + len < c.read_size && !bytesAre(c, h.data + len, "ends")) ++len;
    work.assign(c.in_buf, static_cast<std::size_t>(h.data), static_cast<std::size_t>(len));
    if (h.ascii) {
        len = decodeAsciiInPlace(work, len, h.hex, h.flate);
        if (len <= 0) return false;
    }
    if (h.flate) {
        len = inflateInPlace(work, len, kDecodedMax, false);
        if (len < 0) return false;
    }
    work.resize(static_cast<std::size_t>(len));
    return true;
}

class CmapReader {
public:
    CmapReader(std::string_view text, std::uint16_t* map) : m_text(text), m_map(map) {}

    // True when a source code below 32768 was read.
    bool run() {
        const int size = static_cast<int>(m_text.size());
        for (m_pos = 0; m_pos < size; ++m_pos) {
            if (m_text.substr(static_cast<std::size_t>(m_pos), 5) != "begin") continue;
            const std::string_view rest = m_text.substr(static_cast<std::size_t>(m_pos) + 5);
            if (rest.starts_with("codespacerange")) {
                m_backfill = true;
            } else if (rest.starts_with("bfchar")) {
                m_pos += 11;
                chars();
            } else if (rest.starts_with("bfrange")) {
                m_pos += 12;
                ranges();
            }
        }
        return m_anySource;
    }

    int top() const { return m_top; }

private:
    void chars() {
        for (;;) {
            const int source = PdfParseHexCode(m_text, m_pos);
            if (source < 0 || source >= kSourceLimit) return;
            m_anySource = true;
            const int destination = PdfParseHexCode(m_text, m_pos);
            if (destination < 0) return;
            m_map[source] = static_cast<std::uint16_t>(destination);
            m_top = std::max(m_top, source + 1);
            if (m_backfill) backfill(source, destination);
        }
    }

    // Codes just below a source that still hold nothing take the
    // destinations just below its own (fonts whose low codes the CMap
    // leaves out run in step with their characters).
    void backfill(int source, int destination) {
        for (int k = 1; k <= kBackfill && source - k >= 0 && m_map[source - k] == 0; ++k) {
            m_map[source - k] = static_cast<std::uint16_t>(destination - k);
        }
    }

    void ranges() {
        int oneByte = 0;
        for (;;) {
            const int low = PdfParseHexCode(m_text, m_pos, &oneByte);
            if (low < 0 || low >= kSourceLimit) return;
            const int high = PdfParseHexCode(m_text, m_pos);
            if (high < 0 || high >= kSourceLimit || m_rangeStores >= kRangeStoreBudget) return;
            m_anySource = true;
            int p = m_pos;
            while (p < m_pos + kHexReach && byteOf(m_text, p) <= 0x20 && p < static_cast<int>(m_text.size())) ++p;
            if (byteOf(m_text, p) == '[') {
                m_pos = p + 1;
                rangeArray(low, high, oneByte);
            } else {
                const int destination = PdfParseHexCode(m_text, m_pos);
                if (destination < 0) return;
                for (int code = low; code <= high; ++code) store(code, destination + code - low, oneByte);
            }
        }
    }

    void rangeArray(int low, int high, int oneByte) {
        for (int code = low; code <= high; ++code) {
            const int destination = PdfParseHexCode(m_text, m_pos);
            if (destination < 0) break;
            store(code, destination, oneByte);
        }
        while (m_pos < static_cast<int>(m_text.size()) && byteOf(m_text, m_pos) != ']') ++m_pos;
    }

    void store(int code, int destination, int oneByte) {
        ++m_rangeStores;
        if (static_cast<std::uint16_t>(destination) == 0xFFFF) return;
        m_map[code] = static_cast<std::uint16_t>(destination);
        m_top = std::max(m_top, code + 1);
        if (oneByte && code + kPdfOneByteRange < kPdfUniMapSize) {
            m_map[code + kPdfOneByteRange] = static_cast<std::uint16_t>(destination);
            m_top = std::max(m_top, code + kPdfOneByteRange + 1);
        }
    }

    std::string_view m_text;
    std::uint16_t* m_map;
    int m_pos = 0;
    bool m_backfill = false;
    bool m_anySource = false;
    int m_top = 0;  // one past the highest entry stored
    int m_rangeStores = 0;
};

int readToUnicode(Conversion& c, int offset) {
    const StreamHead h = findStream(c, offset);
    if (h.data < 0) return 0;
    std::string& work = c.pdf.fonts.cmap_buf;
    if (!readStreamData(c, h, work)) return 0;
    CmapReader reader(work, c.pdf.fonts.uni_map.data());
    const bool read = reader.run();
    c.pdf.fonts.uni_map_top = reader.top();
    return read ? 1 : 0;
}

}  // namespace

int PdfParseHexCode(std::string_view buf, int& pos, int* oneByte) {
    int p = pos;
    while (p < pos + kHexReach && byteOf(buf, p) != '<') ++p;
    if (p == pos + kHexReach || byteOf(buf, p) != '<') return -1;
    ++p;
    int value = 0;
    int digits = 0;
    for (; digits < 4 && byteOf(buf, p) != '>' && p < static_cast<int>(buf.size()); ++digits, ++p) value = value * 16 + hexValue(byteOf(buf, p));
    for (int n = 0; n < kHexEndReach && byteOf(buf, p) != '>' && p < static_cast<int>(buf.size()); ++n) ++p;
    pos = byteOf(buf, p) == '>' ? p + 1 : p;
    if (digits == 2 && oneByte) *oneByte = 1;
    return value;
}

int PdfBuildFontEncoding(Conversion& c, int offset, int flags) {
    if (offset < 0 || offset >= c.read_size) return 0;
    // Only the entries the last table stored are cleared: fonts that take
    // turns on a page rebuild their tables at every turn.
    PdfFonts& fonts = c.pdf.fonts;
    std::fill_n(fonts.uni_map.begin(), fonts.uni_map_top, 0);
    fonts.uni_map_top = 0;
    if ((flags & kObjEncodingDict) != kObjEncodingDict) return readToUnicode(c, offset);
    fonts.uni_map_top = kPdfDifferencesCodes;
    return PdfReadDifferences(c, offset, fonts.uni_map.data());
}

}  // namespace convert::pdf
