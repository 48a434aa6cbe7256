#include "convert/pdf/pdf_font.h"

#include "convert/pdf/pdf_cmap.h"
#include "convert/pdf/pdf_font_keys.h"

#include <algorithm>

namespace convert::pdf {
namespace {

bool isObjectNumber(int n) { return n >= 1 && n < kPdfMaxObjects; }

// The font object of resource id `id`, 0 for none.
int fontObject(const PdfFonts& fonts, int id, bool gsFollows) {
    if (id > kPdfResourceSlots) return id - 10001;  // a /R name or one read as an object number
    if (id <= 0 || id == kPdfResourceSlots) return 0;
    const int slot = fonts.slot_obj[static_cast<std::size_t>(id)];
    if (isObjectNumber(slot)) return slot;
    return gsFollows ? 0 : id - 1;
}

// Puts the table in uni_map aside and leaves in uni_map one to build
// into: the storage of the least recently used table once all are kept.
void keepCurrentTable(PdfFonts& fonts) {
    if (fonts.last_built == 0) return;
    std::vector<std::uint16_t> spare;
    int spareTop = 0;
    if (fonts.kept.size() >= kPdfKeptTables) {
        spare = std::move(fonts.kept.front().map);
        spareTop = fonts.kept.front().top;
        fonts.kept.erase(fonts.kept.begin());
    } else {
        spare.assign(kPdfUniMapSize, 0);
    }
    fonts.kept.push_back({fonts.last_built, fonts.last_dictionary, fonts.uni_map_top, std::move(fonts.uni_map)});
    fonts.uni_map = std::move(spare);
    fonts.uni_map_top = spareTop;
    fonts.last_built = 0;
}

// Brings a kept table of the companion back into uni_map.
bool takeKeptTable(PdfFonts& fonts, int companion, bool dictionary) {
    auto found = std::find_if(fonts.kept.begin(), fonts.kept.end(),
                              [&](const PdfKeptTable& t) { return t.companion == companion && t.dictionary == dictionary; });
    if (found == fonts.kept.end()) return false;
    PdfKeptTable table = std::move(*found);
    fonts.kept.erase(found);
    if (fonts.last_built != 0) {
        fonts.kept.push_back({fonts.last_built, fonts.last_dictionary, fonts.uni_map_top, std::move(fonts.uni_map)});
    }
    fonts.uni_map = std::move(table.map);
    fonts.uni_map_top = table.top;
    return true;
}

// The companion's table into uni_map: the one there, a kept one, or one
// built now; false when it cannot be built.
bool bringTable(Conversion& c, int companion, int flags) {
    PdfFonts& fonts = c.pdf.fonts;
    const bool dictionary = (flags & kObjEncodingDict) == kObjEncodingDict;
    if (companion == fonts.last_built && dictionary == fonts.last_dictionary) return true;
    if (!takeKeptTable(fonts, companion, dictionary)) {
        keepCurrentTable(fonts);
        fonts.last_built = 0;
        const int offset = c.pdf.obj_offset[static_cast<std::size_t>(companion)];
        if (offset <= 0 || PdfBuildFontEncoding(c, offset, flags) <= 0) return false;
    }
    fonts.last_built = companion;
    fonts.last_dictionary = dictionary;
    return true;
}

}  // namespace

void PdfSelectFont(Conversion& c, int id, bool gsFollows) {
    PdfCurrentFont& font = c.pdf.fonts.current;
    const int object = fontObject(c.pdf.fonts, id, gsFollows);
    if (!isObjectNumber(object)) {
        font.font_mode = 0;
        return;
    }
    const int flags = c.pdf.obj_flags[static_cast<std::size_t>(object)];
    const int companion = c.pdf.obj_aux[static_cast<std::size_t>(object)];
    // The Unicode-keyed mode is a whole value, not bits to keep.
    if (font.font_mode == kFontUnicodeJapanese) font.font_mode = 0;
    font.font_vertical = (flags & 3) == kObjVertical;
    font.font_simple = flags & kObjSingleByte;
    font.font_mode = (flags & kObjType1Cmap) ? font.font_mode | kFontType1Cmap : font.font_mode & ~kFontType1Cmap;
    if (flags & kObjUnicodeJapanese) {
        font.font_mode = kFontUnicodeJapanese;
    } else if (companion > 0) {
        // An encoding dictionary keeps the previous font's kFontHasTable.
        if ((flags & kObjEncodingDict) != kObjEncodingDict) font.font_mode |= kFontHasTable;
        font.font_mode = bringTable(c, companion, flags) ? font.font_mode | kFontTableBuilt : font.font_mode & ~kFontTableBuilt;
    } else {
        font.font_mode &= ~kFontHasTable;
    }
}

void PdfCidToSjis(const Conversion& c, unsigned char& hi, unsigned char& lo) {
    const PdfCidTable& t = c.pdf.fonts.cid;
    CidToSjis(&hi, &lo, t.start, t.sjis, t.sym);
}

void PdfFoldWinAnsiChar(unsigned char& code, unsigned char& prefix) {
    prefix = ' ';
    const unsigned char c = code;
    switch (c) {
        case 0x96: case 0x97: case 0xBE: case 0xD0: code = '-'; return;
        case 0x95: case 0xA5: case 0xB4: case 0xB7: code = 0xA5; return;
        case 0x93: case 0x94: case 0xD3: code = '"'; return;
        case 0x91: case 0x92: case 0xD5: code = '\''; return;
        case 0x8E: code = 'e'; return;
        case 0xA2: code = '`'; return;
        case 0xC9: case 0xBA: code = 0xDF; return;
        case 0x85: code = '.'; return;
        case 0xA7: code = 0x98, prefix = 0x81; return;  // Shift-JIS 8198, the section sign
        case 0xA8: code = 'R', prefix = '('; return;
        case 0xA9: case 0xE3: case 0x9D: code = 'C', prefix = '('; return;
        case 0xAA: case 0x99: code = 'T', prefix = '('; return;
        case 0x0B: code = 'f', prefix = 'f'; return;
        case 0x0C: code = 'i', prefix = 'f'; return;
        case 0x0D: code = 'l', prefix = 'f'; return;
        case 0x0E: case 0x0F: code = 'i', prefix = 0x0E; return;
        default: break;
    }
    if (c >= 0xA0 && c <= 0xDF) return;  // half-width katakana as they stand
    if (c >= 0x80) code = 0xB7;
    else if (c < 0x20) code = static_cast<unsigned char>(c + 0x60);
}

}  // namespace convert::pdf
