#pragma once
// The working tables of one PDF conversion, kept in the conversion: where
// each object was last defined, the flag word and companion object the
// object scan records for it, the catalog, the page size, the stream
// buffer with its capacity, and the state of the stream being read. The
// PDF road fills them afresh for each file (pdf_road.h).

#include "convert/pdf/pdf_font_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace convert {

// Object numbers from here on are never recorded nor followed.
inline constexpr int kPdfMaxObjects = 49152;

// Filter codes of a stream as the walk has seen them.
enum PdfFilter : int {
    kPdfFilterNone = 0,
    kPdfFilterFlate = 1,
    kPdfFilterDct = 2,
    kPdfFilterRawImage = 5,
    kPdfFilterCcitt = 6,
    kPdfFilterLzwDone = 7,   // the data were LZW-decoded already
    kPdfFilterFlateDct = 8,  // FlateDecode, then DCTDecode
    kPdfFilterJbig2 = 9,
    kPdfFilterJpx = 12,
};

// The ASCII or LZW filter named before the main one.
enum PdfPreFilter : int { kPdfPreNone = 0, kPdfPreAscii = 1, kPdfPreLzw = 2 };

struct PdfStreamState {
    int in_stream = 0;  // 1 inside a stream's data, 0 outside, -1 when the walk must end
    int slen = 0;       // stream bytes met since "stream"; only the first cfmax are kept
    int filter = kPdfFilterNone;
    int prefilter = kPdfPreNone;
    bool hex = false;        // the ASCII filter is ASCIIHexDecode (else ASCII85Decode)
    bool lateChange = false; // the LZW data say /EarlyChange 0
    bool raw = false;        // the data are used as they stand (plain content)
    bool collected = false;  // the data go into stream_buf
    // Set by the walk for the picture the user asked for: its data are
    // collected whatever they begin with (filter 5 or 6), and inflated
    // into this many bytes at most (0: not that picture).
    bool askedImage = false;
    int askedImageSize = 0;
};

struct PdfTables {
    std::vector<int> obj_offset;          // the blank before "obj" of n's last definition; 0 unseen
    std::vector<std::uint16_t> obj_flags;  // filter nibble, width and height classes, font bits
    std::vector<std::uint16_t> obj_aux;    // a companion object (a font's ToUnicode or Encoding)
    int catalog = 0;                       // the /Root reference met by the scan
    bool encrypted = false;                // the file declares /Encrypt
    int page_width = 120000;               // 1/100 point
    int page_height = 84500;

    int cfmax = 0;           // capacity of stream_buf
    std::string stream_buf;  // one stream's bytes, then its decoded form
    PdfStreamState stream;
    PdfFonts fonts;  // resource ids, learned name prefixes, the code table and the current font
};

}  // namespace convert
