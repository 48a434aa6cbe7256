/*
 * Reads the keys of an image dictionary one at a time into the shared image and stream state, and
 * tells the caller through its result how to go on. Some colour space and filter keys also move
 * read_pos past the bytes already handled. Later keys can refine what earlier ones stored, so
 * several branches look at the current value before they change it. The subtype check relies on
 * the width, height and filter gathered up to that point.
 */
#include "convert/pdf/pdf_image_keys.h"

#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_object_ref.h"

#include <cctype>

namespace convert::pdf {
namespace {

constexpr int kValueReach = 20;

// The key after the slash, its first letter in either case.
bool keyIs(const Conversion& c, int slash, std::string_view key) {
    // The rest of the key is compared as written, so /width matches "Width" but /WIDTH does not.
    // The key given must begin with a capital.
    return std::toupper(byteAt(c, slash + 1)) == static_cast<unsigned char>(key[0]) &&
           bytesAre(c, slash + 2, key.substr(1));
}

// Where the first byte above a blank lies from `at` on, within `reach`;
// -1 when there is none.
int nextNonBlank(const Conversion& c, int at, int reach) {
    for (const int end = at + reach; at < end && at < c.read_size; ++at)
        if (byteAt(c, at) > ' ') return at;
    return -1;
}

// /Decode [1 0]: the samples are inverted.
bool decodeStartsWithOne(const Conversion& c, int slash) {
    // The search starts right behind "/Decode". /DecodeParms also reaches this test, but has a P
    // there instead of a bracket and is turned down.
    const int open = nextNonBlank(c, slash + 7, kValueReach);
    if (open < 0 || byteAt(c, open) != '[') return false;
    const int first = nextNonBlank(c, open + 1, kValueReach);
    return first >= 0 && byteAt(c, first) == '1';
}

// /EndOfBlock false: Group 4 data without the end-of-block code.
bool valueIsFalse(const Conversion& c, int slash) {
    int at = slash + 1;
    while (at < slash + kValueReach && std::isalpha(byteAt(c, at))) ++at;
    // The reach shrinks by the length of the key, so the value must start within 20 bytes of the
    // slash, however long the name is.
    const int value = nextNonBlank(c, at, slash + kValueReach - at);
    return value >= 0 && (byteAt(c, value) == 'f' || byteAt(c, value) == 'F');
}

PdfImageKeyStep deviceSpace(Conversion& c, int slash) {
    PdfImageState& image = c.pdf.image;
    if (bytesAre(c, slash + 7, "CMY")) {
        image.jpeg_cmyk = kPdfColourCmyk;
        return PdfImageKeyStep::taken;
    }
    if (bytesAre(c, slash + 7, "RGB")) {
        // Reading resumes just behind /DeviceRGB, or behind the one byte longer /DeviceGray below.
        // The CMYK case leaves read_pos alone.
        c.read_pos = slash + 10;
        return PdfImageKeyStep::followRefs;
    }
    if (bytesAre(c, slash + 7, "Gra")) {
        c.read_pos = slash + 11;
        return PdfImageKeyStep::followGrey;
    }
    return PdfImageKeyStep::notAKey;
}

// A filter named after /Filter: the stream's filter code; the read goes on
// behind the five bytes compared.
PdfImageKeyStep filterName(Conversion& c, int slash, int code) {
    c.pdf.stream.filter = code;
    // The rest of the name holds no slash, so the same filter is not met twice.
    c.read_pos = slash + 6;
    return PdfImageKeyStep::taken;
}

}  // namespace

PdfImageKeyStep PdfImageKey(Conversion& c, int slash) {
    PdfImageState& image = c.pdf.image;
    PdfStreamState& stream = c.pdf.stream;
    if (keyIs(c, slash, "Width")) {
        // The number is read from the last letter of the key on, here and for the height.
        image.width = PdfReadObjectRef(c, slash + 5, kRefValue);
    } else if (keyIs(c, slash, "Height")) {
        image.height = PdfReadObjectRef(c, slash + 6, kRefValue);
    } else if (keyIs(c, slash, "BitsP")) {
        image.bits = PdfReadObjectRef(c, slash + 1, kRefValue);
    } else if (keyIs(c, slash, "Colors")) {
        image.colours = PdfReadObjectRef(c, slash + 1, kRefValue);
    } else if (keyIs(c, slash, "Decod")) {
        if (decodeStartsWithOne(c, slash)) image.jpeg_cmyk = kPdfColourInverted;
    } else if (keyIs(c, slash, "Black")) {
        // In "/BlackIs1 true" the t stands at slash + 10, so exactly one byte may separate key and
        // value. The key only cancels an inversion noted before it.
        if (bytesAre(c, slash + 6, "Is1") && byteAt(c, slash + 10) == 't' && image.jpeg_cmyk == kPdfColourInverted)
            image.jpeg_cmyk = kPdfColourPlain;
    } else if (keyIs(c, slash, "Devic")) {
        return deviceSpace(c, slash);
    } else if (keyIs(c, slash, "ICCBa")) {
        c.read_pos = slash + 9;
        return PdfImageKeyStep::followRefs;
    } else if (keyIs(c, slash, "Index") && slash + 7 < c.read_size) {
        // The final "d" of "Indexed" becomes "[", so the rest of the colour
        // space array is entered as an array of its own: its palette
        // reference is visited.
        c.in_buf[static_cast<std::size_t>(slash + 7)] = '[';
        // "/Indexed /DeviceRGB 255 12 0 R" now reads "/Indexe[ /DeviceRGB 255 12 0 R". Another
        // pass over these bytes still finds the key, as only "Index" is compared.
        c.read_pos = slash + 7;
        return PdfImageKeyStep::followRefs;
    } else if (keyIs(c, slash, "Image")) {
        return PdfImageKeyStep::imageSubtype;
    } else if (keyIs(c, slash, "DCTDe")) {
        // A JPEG inside Flate data is recognised only if Flate was noted first, so the order of
        // the filter names counts.
        return filterName(c, slash, stream.filter == kPdfFilterFlate ? kPdfFilterFlateDct : kPdfFilterDct);
    } else if (keyIs(c, slash, "JPXDe")) {
        return filterName(c, slash, kPdfFilterJpx);
    } else if (keyIs(c, slash, "JBIG2")) {
        return filterName(c, slash, kPdfFilterJbig2);
    } else if (keyIs(c, slash, "CCITT")) {
        // The fax keys may come in either order around the filter name: Group 3 is set only when
        // neither Group 4 form is known, and the form without an end code is not overwritten by
        // the plain one.
        if (image.kClass != kPdfFaxGroup4 && image.kClass != kPdfFaxGroup4NoEnd) image.kClass = kPdfFaxGroup3;
        return filterName(c, slash, kPdfFilterCcitt);
    } else if (keyIs(c, slash, "EndOf")) {
        if (valueIsFalse(c, slash)) image.kClass = kPdfFaxGroup4NoEnd;
    } else if (keyIs(c, slash, "K -1")) {
        if (image.kClass != kPdfFaxGroup4NoEnd) image.kClass = kPdfFaxGroup4;
    } else {
        return PdfImageKeyStep::notAKey;
    }
    return PdfImageKeyStep::taken;
}

bool PdfImageSubtype(Conversion& c, int slash, int current, int depth) {
    PdfStreamState& stream = c.pdf.stream;
    switch (stream.filter) {
        case kPdfFilterFlate: case kPdfFilterDct: case kPdfFilterCcitt: case kPdfFilterFlateDct:
        case kPdfFilterJbig2: case kPdfFilterJpx: break;
        // No known filter so far means raw samples; a filter name met later still replaces this
        // code.
        default: stream.filter = kPdfFilterRawImage;
    }
    const unsigned char after = byteAt(c, slash + 6);
    // A letter after "/Image" makes it another name, such as /ImageB or /ImageMask, which must not
    // claim the request. For the asked object the depth becomes the one at which its subtype was
    // met.
    if (after < 'A' && c.jump_target == current) c.pdf.image.jumpDepth = depth;
    // Sizes not read yet count as they stand in the state, so a width or height that follows the
    // subtype has no part in this answer.
    return after < '@' && c.pdf.image.width >= kPdfMinPictureSide && c.pdf.image.height >= kPdfMinPictureSide;
}

}  // namespace convert::pdf
