#pragma once
// The picture keys the page walk has read, kept in the conversion
// (c.pdf.image): the size and sample form of the image XObject being
// read, its colour form and palette, and where the walk met the picture
// the user asked for. (The orientation a picture is drawn with is the
// text state's.) Each key
// keeps its value until the next image sets it again; the walk clears the
// sample form only at the end of the asked picture's object.

#include <array>
#include <cstddef>
#include <cstdint>

namespace convert {

inline constexpr int kPdfPaletteBytes = 4000;  // room for a palette read or inflated
inline constexpr int kPdfPaletteEntries = 256;
// Pictures smaller than this in either direction are neither labelled nor extracted.
inline constexpr int kPdfMinPictureSide = 10;

// CCITT compression of a fax picture, as its TIFF header names it.
enum PdfFaxClass : int { kPdfFaxNone = 0, kPdfFaxGroup3 = 3, kPdfFaxGroup4 = 4, kPdfFaxGroup4NoEnd = 14 };

// The colour mark handed to the picture loader.
enum PdfColourMark : int {
    kPdfColourPlain = 0,
    kPdfColourCmyk = 1,
    kPdfColourInverted = 99,  // a Decode array starting with 1
    kPdfColourFax = -1,        // CCITT data, white is 0
    kPdfColourFaxInverted = -2,
};

using PdfPalette = std::array<unsigned char, kPdfPaletteBytes>;

// 256 RGB triples (i, i, i), the rest zero.
inline PdfPalette pdfGreyRamp() {
    PdfPalette p{};
    for (std::size_t i = 0; i < kPdfPaletteEntries; ++i) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<unsigned char>(i);
    return p;
}

struct PdfImageState {
    int width = 0;   // samples; -1 after a font's /Widths array
    int height = 0;
    int bits = 0;    // bits per component; the extraction may infer 24 or 32
    int colours = 0; // samples per pixel named by DecodeParms /Colors
    int kClass = kPdfFaxNone;
    int jpeg_cmyk = kPdfColourPlain;
    PdfPalette palette = pdfGreyRamp();
    int paletteLength = 0;  // palette bytes read; 0: the grey ramp
    int jumpDepth = 0;      // the walk depth where the asked picture was met; 0 none
    bool served = false;    // the asked picture was extracted: the conversion has no text
    // The size classes of the last picture a content stream drew, for one
    // whose name leads to no object.
    std::uint16_t drawnClasses = 0;
};

}  // namespace convert
