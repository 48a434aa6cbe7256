#pragma once
// The formatted-text (".txf") trailer: a plain Shift-JIS body followed by
// "\r\n@%\r\n", font lines ("F0=face#", "F1:face#") and fixed 23-byte
// records, four to a line, that give runs of colour, size, face and style
// by line and column, the text's background and default colours and the
// line spacing. This unit reads a trailer out of the file's bytes and
// writes one from records; the pane applies them to its control and
// walks the control to make them (text_pane_txf*.cpp). Bytes in, records
// out: no control, no document.

#include "platform/win_types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textview::txf {

inline constexpr std::size_t kMaxRecords = 9000;
// Font slots 0-20 from "F" lines; the base font ("F0=") has its own.
inline constexpr int kFontSlots = 21;
inline constexpr int kBaseFontSlot = 21;
// A run length that reaches the end of the text.
inline constexpr int kToTextEnd = 999;
inline constexpr int kLineFactor = 1000;

// One record: number A (a run's line x 1000 + column, or a colour's blue
// x 1000 + green), number B (a run's length, or a colour's red), the
// background letter and the eight-character tag: kind or colour code,
// size code, font code, two style characters.
struct Record {
    int a = 0;
    int b = 0;
    char mark = ' ';
    std::string tag = "________";

    std::string_view kind() const { return std::string_view(tag).substr(0, 2); }
    std::string_view size() const { return std::string_view(tag).substr(2, 2); }
    std::string_view font() const { return std::string_view(tag).substr(4, 2); }
    char style1() const { return tag[6]; }
    char style2() const { return tag[7]; }
};

struct Trailer {
    // Offset of the "@%" mark in the file's bytes.
    std::size_t mark = 0;
    // Face names by slot ("" unused), each as written, font code included.
    std::array<std::string, kFontSlots + 1> fonts;
    std::vector<Record> records;
};

// The trailer of the file's bytes, from the last "@%" on; nothing when
// there is none, or it stands at the start or in the last five bytes.
// Reads by fixed columns: a malformed record gives odd numbers, never a
// read past the end.
std::optional<Trailer> parseTrailer(std::string_view text);

// The trailer text for the font table (slot 0 the base font) and the
// records, each record written by fixed columns; the header records come
// first in `records` as the caller made them.
std::string writeTrailer(const std::vector<std::string>& fonts, const std::vector<Record>& records);

// The height in twips of a size code ("12", "1A" = 10.5 points); -1 for
// "__" or a code that is none.
int sizeTwips(std::string_view code);
// The size code of a height in twips: the tens and units of the points,
// a units letter "A"-"J" for a half point.
std::string sizeCode(int twips);

// The palette entry of a two-letter colour code (clr_codes) or of a
// background letter (clr_letters); -1 when it is none of them.
int paletteIndexOfCode(std::string_view codes, std::string_view code);
int paletteIndexOfLetter(std::string_view letters, char letter);
// The colour code and background letter a colour is written with: the
// colour reduced to three levels per component, white apart.
std::string colourCode(COLORREF colour);
char backgroundLetter(COLORREF colour, std::string_view codes, std::string_view letters);
// A background colour lightened halfway to white, as runs show it.
COLORREF lightenedBackground(COLORREF colour);

// The face of a built-in font code ("TN" Times New Roman, ...); empty
// when the code is none of them; and the code of a face.
std::string builtInFace(std::string_view code);
std::string builtInCode(std::string_view face);
// A face name without a trailing "[pcf]" font code.
std::string faceWithoutCode(const std::string& face);
bool endsInFontCode(std::string_view face);

}  // namespace textview::txf
