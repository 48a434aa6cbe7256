#include "convert/pdf/pdf_object_scan.h"

#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_font_keys.h"
#include "convert/pdf/pdf_object_ref.h"

#include <algorithm>

namespace convert::pdf {
namespace {

constexpr int kMediaBoxReach = 50;
constexpr int kSizeCap = 2000;  // a width or height beyond this counts as this

struct FilterKey {
    std::string_view key;
    int code;
};
constexpr FilterKey kFilterKeys[] = {
    {"DCTDe", kPdfFilterDct}, {"JPXDe", kPdfFilterJpx},     {"LZWDe", kPdfFilterLzwDone},
    {"CCITT", kPdfFilterCcitt}, {"JBIG2", kPdfFilterJbig2},
};

// The size class of /Width or /Height: (v >> 7) & 15 in the class's
// nibble, with its lowest bit set to mark a size was recorded.
std::uint16_t withSizeClass(std::uint16_t flags, int value, int shift) {
    const int mask = 0x0F << shift;
    return static_cast<std::uint16_t>((flags & ~mask) | (((value >> 7) & 15) << shift) | (1 << shift));
}

class ObjectScan {
public:
    explicit ObjectScan(Conversion& c) : m_c(c) {}

    void run() {
        for (int at = 0; at < m_c.read_size - 6 && !m_c.pdf.encrypted; ++at) {
            const unsigned char b = byteAt(m_c, at);
            if (b == ' ') objectHeader(at);
            else if (b == '/') {
                slashKey(at);
                PdfScanFontKey(m_c, at, m_current);
            }
            if (b == '/' || b == '<') pictureKey(at);
        }
    }

private:
    void objectHeader(int at) {
        if (!bytesAre(m_c, at + 1, "obj") || byteAt(m_c, at + 4) == 'e') return;
        const int n = PdfReadObjectRef(m_c, at, kRefStrictEnd);
        if (n <= 0 || n >= kPdfMaxObjects) return;
        m_c.pdf.obj_offset[static_cast<std::size_t>(n)] = at;
        m_current = n;
    }

    void slashKey(int at) {
        if (bytesAre(m_c, at + 1, "Root")) {
            m_c.pdf.catalog = PdfReadObjectRef(m_c, at + 5, kRefForward);
        } else if (bytesAre(m_c, at + 1, "Encry")) {
            m_c.pdf.encrypted = true;
        }
    }

    void pictureKey(int at) {
        for (const FilterKey& f : kFilterKeys) {
            if (bytesAre(m_c, at + 1, f.key)) {
                std::uint16_t& flags = flagsOfCurrent();
                flags = static_cast<std::uint16_t>((flags & ~kObjFilterMask) | f.code);
                return;
            }
        }
        if (bytesAre(m_c, at + 1, "Width") && byteAt(m_c, at + 6) != 's') {
            size(at + 5, 8);
        } else if (bytesAre(m_c, at + 1, "Height") && byteAt(m_c, at + 7) != 's') {
            size(at + 6, 12);
        } else if (bytesAre(m_c, at + 1, "MediaBox")) {
            PdfReadMediaBox(m_c, at);
        }
    }

    // The value after the key whose last letter is at `lastLetter`.
    void size(int lastLetter, int shift) {
        const int v = std::min(PdfReadObjectRef(m_c, lastLetter, kRefValue), kSizeCap);
        if (v > 9) flagsOfCurrent() = withSizeClass(flagsOfCurrent(), v, shift);
    }

    std::uint16_t& flagsOfCurrent() { return m_c.pdf.obj_flags[static_cast<std::size_t>(m_current)]; }

    Conversion& m_c;
    int m_current = 0;  // the object whose text is being scanned
};

}  // namespace

void PdfScanObjects(Conversion& c) {
    ObjectScan(c).run();
}

// "[" within the four bytes after the key; then a number starts wherever
// a byte below "0" is followed by a digit (so decimals count as numbers
// of their own, as an old reader did), and the third and fourth are the
// width and height, kept when above 100 points and below 2,000.
int PdfReadMediaBox(Conversion& c, int slash) {
    int at = slash + 9;
    while (at <= slash + 12 && byteAt(c, at) != '[') ++at;
    if (at > slash + 12) return slash + 9;
    const int start = at;
    int count = 0;
    for (; at < start + kMediaBoxReach && count < 4; ++at) {
        const unsigned char b = byteAt(c, at);
        if (b == ']') break;
        if ((b >= '0' && at != start) || !isDigit(byteAt(c, at + 1))) continue;
        ++count;
        if (count < 3) continue;
        const int v = PdfParseFixed100(c.in_buf.data(), at + 1, c.read_size);
        if (v <= 10000 || v >= 200000) continue;
        (count == 3 ? c.pdf.page_width : c.pdf.page_height) = v + 100;
    }
    return at;
}

}  // namespace convert::pdf
