/*
 * Turns a font key met by the object scan into bits of the object's flag word and into its
 * companion number, the two values PdfSelectFont later reads. Facts gather over several calls for
 * one object, so the order of its keys matters: a ToUnicode reference replaces an encoding
 * dictionary met before it, while an Encoding reference met after a companion is known changes
 * nothing.
 */
#include "convert/pdf/pdf_font_keys.h"

#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_object_ref.h"

namespace convert::pdf {
namespace {

constexpr int kWritingReach = 30;  // bytes of an Encoding name searched for J-V and J-H

// A byte that ends a name: a blank or a PDF delimiter.
bool endsName(unsigned char b) {
    return b <= 0x20 || b == '/' || b == '[' || b == ']' || b == '<' || b == '>' || b == '(' || b == ')';
}

void setWriting(std::uint16_t& flags, unsigned char direction) {
    if (direction == 'V') flags |= kObjVertical;
    else if (direction == 'H') flags &= static_cast<std::uint16_t>(~kObjVertical);
}

// An Encoding that names a CMap: its J-V or J-H (as in 90ms-RKSJ-V) gives
// the writing direction.
void encodingName(const Conversion& c, int from, std::uint16_t& flags) {
    // The first "J-" decides, whatever follows it: in 90ms-RKSJ-V the byte two on is V, which sets
    // the vertical bit. A name without "J-" leaves the direction as it was.
    for (int at = from; at < from + kWritingReach; ++at) {
        if (byteAt(c, at) == 'J' && byteAt(c, at + 1) == '-') {
            setWriting(flags, byteAt(c, at + 2));
            return;
        }
    }
}

void encodingKey(Conversion& c, int slash, std::uint16_t& flags, std::uint16_t& companion) {
    const int n = PdfReadObjectRef(c, slash + 1, kRefForward);
    if (n > 0 && n < kPdfMaxObjects) {
        if (companion == 0) {
            flags |= kObjEncodingDict;
            companion = static_cast<std::uint16_t>(n);
        }
    } else if (n <= 0) {
        encodingName(c, slash + 6, flags);
    }
}

void toUnicodeKey(Conversion& c, int slash, std::uint16_t& flags, std::uint16_t& companion) {
    const int n = PdfReadObjectRef(c, slash + 1, kRefForward);
    if (n <= 0 || n >= kPdfMaxObjects) return;
    // kObjEncodingDict overlaps the vertical and single-byte bits, so all its bits are compared.
    // The whole word is then replaced, which drops those two facts as well.
    if ((flags & kObjEncodingDict) == kObjEncodingDict) flags = kObjToUnicodeOnly;
    else if (flags & kObjType1) flags |= kObjType1Cmap;
    companion = static_cast<std::uint16_t>(n);
}

}  // namespace

void PdfScanFontKey(Conversion& c, int slash, int object) {
    std::uint16_t& flags = c.pdf.obj_flags[static_cast<std::size_t>(object)];
    std::uint16_t& companion = c.pdf.obj_aux[static_cast<std::size_t>(object)];
    if (bytesAre(c, slash + 1, "Iden")) {
        // In /Identity-V the hyphen stands at slash + 9 and the direction letter at slash + 10.
        if (byteAt(c, slash + 9) == '-') setWriting(flags, byteAt(c, slash + 10));
    } else if (bytesAre(c, slash + 1, "Encod")) {
        encodingKey(c, slash, flags, companion);
    } else if (bytesAre(c, slash + 1, "WinAn")) {
        flags |= kObjEncodingDict;
    } else if (bytesAre(c, slash + 1, "ToUn")) {
        toUnicodeKey(c, slash, flags, companion);
    } else if (bytesAre(c, slash + 1, "LastC")) {
        const int last = PdfReadObjectRef(c, slash + 1, kRefValue);
        if (last >= 1 && last <= 255) flags |= kObjSingleByte;
    } else if (bytesAre(c, slash + 1, "UniJ")) {
        flags |= kObjUnicodeJapanese;
    } else if (bytesAre(c, slash + 1, "Type1") && endsName(byteAt(c, slash + 6))) {
        // The end test keeps longer names such as /Type1C from counting as Type1.
        flags |= kObjType1;
    }
}

}  // namespace convert::pdf
