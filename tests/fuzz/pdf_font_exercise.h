#pragma once
// What the PDF font reader's fuzz target does with its input, shared with
// the replay test of its corpus: the file prepared as for its pages, then
// every font the object scan found selected (its Differences or ToUnicode
// table built), every name read as a resource name and selected when it
// names a font, every <hex> code and the operands before every letter
// read. Bounds they must keep are checked with abort().

#include "convert/conversion.h"
#include "convert/pdf/pdf_cmap.h"
#include "convert/pdf/pdf_font.h"
#include "convert/pdf/pdf_operands.h"
#include "convert/pdf/pdf_resource_name.h"
#include "convert/pdf/pdf_road.h"
#include "fuzz/pdf_exercise.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace fuzz {

inline void checkFontState(const convert::Conversion& c) {
    const convert::PdfFonts& f = c.pdf.fonts;
    const int mode = f.current.font_mode;
    if ((mode < 0 || mode > 7) && mode != convert::kFontUnicodeJapanese) std::abort();
    if (f.last_built < 0 || f.last_built >= convert::kPdfMaxObjects) std::abort();
    if (f.uni_map.size() != static_cast<std::size_t>(convert::kPdfUniMapSize)) std::abort();
}

// Each font object's companion selected through a resource slot.
inline void selectEveryFont(convert::Conversion& c) {
    constexpr int kSlot = 12002;  // the id of /F1
    for (int n = 1; n < convert::kPdfMaxObjects; ++n) {
        if (c.pdf.obj_aux[static_cast<std::size_t>(n)] == 0) continue;
        c.pdf.fonts.slot_obj[kSlot] = n;
        convert::pdf::PdfSelectFont(c, kSlot, false);
        checkFontState(c);
    }
}

// The names, hex codes and operands of the input read as a content stream.
inline void readAsContent(convert::Conversion& c, std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    for (int at = 0; at < size; ++at) {
        const char b = bytes[static_cast<std::size_t>(at)];
        if (b == '/') {
            for (int mode : {convert::pdf::kNameBare, convert::pdf::kNameSlashed}) {
                int pos = mode == convert::pdf::kNameBare ? at + 1 : at;
                int kind = mode == convert::pdf::kNameBare ? convert::pdf::kNameNone : convert::pdf::kNameFont;
                const int id = convert::pdf::PdfParseResourceName(c.pdf.fonts, bytes, pos, kind, mode);
                if (id < 0 || pos < at || pos > size + 1) std::abort();
                if (id > 0 && kind > convert::pdf::kNameForm) convert::pdf::PdfSelectFont(c, id, false);
                checkFontState(c);
            }
        } else if (b == '<') {
            int pos = at;
            int oneByte = 0;
            const int code = convert::pdf::PdfParseHexCode(bytes, pos, &oneByte);
            if (code > 0xFFFF || pos < at || pos > size) std::abort();
        } else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            int operands[convert::pdf::kPdfOperandCount];
            convert::pdf::PdfReadOperands(bytes, at - 1, operands, at % 2 == 0);
        }
    }
}

// The font reader over `bytes` as a whole file.
inline void readPdfFonts(std::string_view bytes) {
    std::vector<char> out(4096);
    convert::Conversion c;
    c.out = {out.data(), out.size(), 0};
    loadPdf(c, bytes, static_cast<std::int64_t>(bytes.size()));
    if (convert::pdf::PdfPrepare(c) != convert::pdf::PdfStart::walk) return;
    selectEveryFont(c);
    readAsContent(c, bytes);
}

}  // namespace fuzz
