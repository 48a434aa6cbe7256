#pragma once
// What the PDF conversion knows about fonts: the resource ids of the
// current page (slot_obj), the name prefixes learned while reading names
// (res_prefix), the code table of the font selected last (uni_map, built
// from the object named by last_built, with the tables of a few fonts
// selected before it kept aside) and the current font as the content
// stream selected it. Fonts are never loaded: only names, a few
// keys and the encoding or ToUnicode objects are read (pdf_font.h).

#include "convert/char_convert.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace convert {

inline constexpr int kPdfResourceSlots = 18000;  // resource ids below this have a slot_obj entry
inline constexpr int kPdfUniMapSize = 49152;
inline constexpr int kPdfPrefixSlots = 8;
// One-byte codes of a ToUnicode bfrange are also stored at this offset.
inline constexpr int kPdfOneByteRange = 3840;

// Bits of font_mode.
inline constexpr int kFontHasTable = 0x1;    // the font has a ToUnicode or Encoding companion
inline constexpr int kFontTableBuilt = 0x2;  // its table is in uni_map
inline constexpr int kFontType1Cmap = 0x4;   // a Type1 font with a ToUnicode stream
inline constexpr int kFontUnicodeJapanese = 9;  // a Unicode-keyed Japanese CMap font (the whole value)

// The font selected last; the interpreter saves and restores font_mode
// and font_simple with the graphics state (q, Q), not font_vertical.
struct PdfCurrentFont {
    int font_mode = 0;
    bool font_vertical = false;  // Identity-V: the strings run top to bottom
    int font_simple = 0;         // 0x80 for a single-byte font, else 0
};

// The Adobe-Japan1 CID to Shift-JIS table, for the strings of CID fonts
// without a code table of their own.
struct PdfCidTable {
    int start[kCidRows] = {};
    int sjis[kCidRows] = {};
    unsigned char sym[kCidSymbols] = {};
};

// A table built before, kept while other fonts are selected: text that
// takes turns between a few fonts then builds each table once.
struct PdfKeptTable {
    int companion = 0;
    bool dictionary = false;  // built from an encoding dictionary, not a ToUnicode stream
    int top = 0;              // the table holds only zeros from here on
    std::vector<std::uint16_t> map;
};

inline constexpr std::size_t kPdfKeptTables = 16;

struct PdfFonts {
    std::vector<int> slot_obj;                 // object number by resource id; filled by the page's resources
    std::vector<std::uint16_t> uni_map;        // the code table of the last font built
    int last_built = 0;                        // the companion object whose table is in uni_map
    bool last_dictionary = false;              // last_built was read as an encoding dictionary
    int uni_map_top = 0;                       // uni_map holds only zeros from here on
    std::vector<PdfKeptTable> kept;            // earlier tables, the least recently used first
    std::array<std::array<char, 4>, kPdfPrefixSlots> res_prefix{};  // learned prefixes; first byte 0: free
    PdfCurrentFont current;
    std::string cmap_buf;  // a ToUnicode stream's decoded bytes while its table is built
    PdfCidTable cid;       // built with the other tables of the conversion
};

}  // namespace convert
