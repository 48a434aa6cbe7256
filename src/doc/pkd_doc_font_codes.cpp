// The two small codecs stored with fonts: the font code "[pcf]" (pitch,
// character set, family) behind a face name, and the font-size letter of
// jump records and save names (size index, wrap and alternative font).
#include "doc/pkd_doc.h"

#include "convert/file_kind.h"

namespace {

struct CharsetLetter {
    char letter;
    int charset;
};

// Letter to character set; the reverse mapping takes the first match.
constexpr CharsetLetter kCharsets[] = {
    {'J', 128}, {'O', 255}, {'H', 129}, {'G', 134}, {'C', 136}, {'M', 77}, {'A', 0}, {'Y', 2},
};

}  // namespace

int CPkdDoc::FontCodeToLogFont(char pitch, char charset, char family) const {
    int pitchBits = pitch == 'f' ? 1 : pitch == 'p' ? 2 : 0;
    int set = 1;
    for (const CharsetLetter& c : kCharsets) {
        if (c.letter == charset) set = c.charset;
    }
    if (charset == 'J' && ascii_fixed == 1) set = 0;
    int familyBits = family >= '1' && family <= '5' ? (family - '0') * 16 : 0;
    return set * 256 + familyBits + pitchBits;
}

std::string CPkdDoc::LogFontToFontCode(BYTE charset, int pitchAndFamily) {
    int pitch = pitchAndFamily & 3;
    char pitchLetter = pitch == 1 ? 'f' : pitch == 2 ? 'p' : 'd';
    char setLetter = 'D';
    for (const CharsetLetter& c : kCharsets) {
        if (c.charset == charset) {
            setLetter = c.letter;
            break;
        }
    }
    char familyDigit = static_cast<char>('0' + ((pitchAndFamily & 0xFF) >> 4));
    return std::string{'[', pitchLetter, setLetter, familyDigit, ']'};
}

char CPkdDoc::FontSizeLetter() const {
    int index;
    if (convert::isTableFontKind(doc_kind)) index = tblsiz_file >= 1 ? tblsiz_file : tblsiz;
    else index = txtsiz_file >= 1 ? txtsiz_file : txtsiz;
    if (wrap == 1) index += 12;
    return static_cast<char>((alt_font ? 'a' : 'A') + index);
}

void CPkdDoc::SetFontSizeLetter(char c) {
    wrap = 0;
    if (convert::isMediaBlockKind(doc_kind)) {
        if (c == 'R') wrap = 1;
        return;
    }
    int index;
    if (c >= 'A' && c <= 'Y') {
        alt_font = 0;
        index = c - 'A';
    } else if (c >= 'a' && c <= 'y') {
        alt_font = 1;
        index = c - 'a';
    } else {
        return;
    }
    if (index > 11) {
        wrap = 1;
        index -= 12;
    }
    if (convert::isTableFontKind(doc_kind)) {
        tblsiz_file = index;
        tbl_height = (index + 3) * 30;
    } else {
        txtsiz_file = index;
        txt_height = (index + 3) * 30;
    }
}
