#include "convert/pdf/pdf_colour_space.h"

#include "convert/pdf/pdf_ascii_filter.h"
#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_inflate.h"
#include "convert/pdf/pdf_object_ref.h"

#include <algorithm>
#include <string>

namespace convert::pdf {
namespace {

constexpr int kScanReach = 500;
constexpr int kDictionaryReach = 50000;
constexpr int kLookupCopy = 1500;

void skipInlineDictionary(Conversion& c) {
    const std::string_view in(c.in_buf.data(), static_cast<std::size_t>(c.read_size));
    const std::size_t from = static_cast<std::size_t>(std::min(c.read_pos, c.read_size));
    const std::size_t open = in.substr(from, 21).find("<<");
    if (open == std::string_view::npos) return;
    const std::size_t limit = std::min<std::size_t>(in.size(), from + kDictionaryReach);
    const std::size_t close = in.substr(0, limit).find(">>", from + open + 2);
    c.read_pos = close == std::string_view::npos ? static_cast<int>(limit) : static_cast<int>(close) + 2;
}

enum class Lookup { none, searchFrom, colourSpaceObject };
struct Found {
    Lookup kind = Lookup::none;
    int at = 0;  // where the lookup reference is searched, or the R of the colour-space object
};

// Step one, over the value itself: a grey or CMYK device space ends the
// rule; the read goes on past the names of other spaces and "Indexed",
// while the scan stops at a reference, at "RGB" (whose lookup reference
// follows) or at the end of the value.
Found scanValue(Conversion& c) {
    PdfImageState& image = c.pdf.image;
    for (int at = c.read_pos, end = c.read_pos + kScanReach; at < end && at < c.read_size; ++at) {
        const unsigned char b = byteAt(c, at);
        if (b == '/' && bytesAre(c, at + 1, "De")) {
            c.read_pos = at + 10;
            if (bytesAre(c, at + 7, "Gra")) {
                image.palette = pdfGreyRamp();
                return {};
            }
            if (bytesAre(c, at + 7, "tCM") || bytesAre(c, at + 7, "CMY")) {
                image.jpeg_cmyk = kPdfColourCmyk;
                return {};
            }
        } else if (b == 'I' && bytesAre(c, at + 1, "nde")) {
            c.read_pos = at + 7;
        } else if (b == 'R') {
            if (bytesAre(c, at + 1, "GB")) return {Lookup::searchFrom, at + 3};
            return {Lookup::colourSpaceObject, at};
        } else if (b == ']' || b == '>') {
            return {};
        }
    }
    return {};
}

// Step three, over a colour-space object: an Indexed array's lookup is
// its last reference. The count starts at 1, "Ind" makes it 5 and "ICC"
// 4, each reference lowers it; at 3 the lookup's reference is reached.
Found scanColourSpaceObject(Conversion& c, int from) {
    int count = 1;
    int lastR = -1;
    for (int at = from; at < from + kScanReach && at < c.read_size; ++at) {
        const unsigned char b = byteAt(c, at);
        if (bytesAre(c, at, "Ind")) {
            count = 5;
        } else if (bytesAre(c, at, "ICC")) {
            count = 4;
        } else if (bytesAre(c, at, "RGB")) {
            return {Lookup::searchFrom, at + 2};
        } else if (b == ' ' && byteAt(c, at + 1) == 'R') {
            --count;
            lastR = at + 1;
        }
        if (count == 3) return {Lookup::searchFrom, at};
        if (count == 0) return {};
        if (b == ']' && count == 4 && lastR >= 0) return {Lookup::searchFrom, lastR};
        if (b == ']' || b == '>') return {};
    }
    return {};
}

// Step four: the lookup object named by the next reference.
int lookupObject(Conversion& c, int from) {
    for (int at = from; at < from + kScanReach && at < c.read_size; ++at) {
        const unsigned char b = byteAt(c, at);
        if (b == ']' || b == '>' || b == '/') return 0;
        if (b != 'R') continue;
        const int n = PdfReadObjectRef(c, at - 1, kRefAtEnd);
        if (n <= 0 || n >= kPdfMaxObjects) return 0;
        const int offset = c.pdf.obj_offset[static_cast<std::size_t>(n)];
        return offset >= 1 && offset <= c.read_size ? offset : 0;
    }
    return 0;
}

// Steps five and six: the lookup stream's bytes into the palette.
void readLookup(Conversion& c, int offset) {
    PdfImageState& image = c.pdf.image;
    bool ascii = false;
    bool flate = false;
    int data = -1;
    for (int at = offset; at < offset + kScanReach && at < c.read_size && data < 0; ++at) {
        if (bytesAre(c, at, "ASC")) ascii = true;
        else if (bytesAre(c, at, "Fla")) flate = true;
        else if (bytesAre(c, at, "CMY")) image.jpeg_cmyk = kPdfColourCmyk;
        else if (bytesAre(c, at, "str")) data = at + 7 + (byteAt(c, at + 7) == '\r' || byteAt(c, at + 7) == '\n');
    }
    if (data < 0 || data >= c.read_size) return;
    if (flate && !ascii) {
        if (isDataStartPair(byteAt(c, data), byteAt(c, data + 1), true)) data += 2;
        else flate = false;
    }
    const std::string_view in(c.in_buf.data(), static_cast<std::size_t>(c.read_size));
    std::string bytes(in.substr(static_cast<std::size_t>(data), kLookupCopy));
    bytes = bytes.substr(0, bytes.find("ends"));
    int n = static_cast<int>(bytes.size());
    if (ascii) n = decodeAsciiInPlace(bytes, n, false, flate);
    if (flate) n = std::max(inflateInPlace(bytes, n, kPdfPaletteBytes, false), 0);
    n = std::min({n, static_cast<int>(bytes.size()), kPdfPaletteBytes});
    image.palette = pdfGreyRamp();
    std::copy_n(bytes.begin(), n, image.palette.begin());
    image.paletteLength = std::max(n - 2, 0);
}

void readPalette(Conversion& c) {
    c.pdf.image.paletteLength = 0;
    Found found = scanValue(c);
    if (found.kind == Lookup::colourSpaceObject) {
        const int n = PdfReadObjectRef(c, found.at - 1, kRefAtEnd);
        const int offset = n > 0 && n < kPdfMaxObjects ? c.pdf.obj_offset[static_cast<std::size_t>(n)] : 0;
        found = offset > 0 ? scanColourSpaceObject(c, offset) : Found{};
    }
    if (found.kind != Lookup::searchFrom) return;
    if (const int offset = lookupObject(c, found.at)) readLookup(c, offset);
}

}  // namespace

void PdfColourSpaceRule(Conversion& c) {
    c.read_pos += 6;
    if (c.jump_target == 0) skipInlineDictionary(c);
    else readPalette(c);
}

}  // namespace convert::pdf
