/*
 * Converts between the bytes of a formatted-text trailer and its records, and between the short
 * codes in those records and sizes, colours and font faces. parseTrailer finds the last mark and
 * steps over font lines and records by offset; writeTrailer lays the same columns down again. The
 * base font changes place on the way: parsing puts it in slot kBaseFontSlot, while writing takes
 * it from element 0 of the font list. The code helpers keep no state between calls.
 */
#include "textview/txf_markup.h"

#include <algorithm>
#include <cstdio>

namespace textview::txf {

namespace {

constexpr std::string_view kMark = "@%";
// 7 digits, a blank, 3 digits, the background letter, 8 tag characters and 3 closing bytes: 7 + 1
// + 3 + 1 + 8 + 3 = 23.
constexpr std::size_t kRecordSize = 23;
// Without the five bytes of a "[pcf]" code, so fonts are cut at kFaceMax + 5 = 36 bytes on reading
// and on writing.
constexpr std::size_t kFaceMax = 31;
// By level index 9 x blue + 3 x green + red, each level 0-2.
constexpr std::string_view kLevelCodes = "BKBRREGRYGORGRYGYLBLPRPNCYGYPNGRGRYLBLPRPNCYBLPNSKSKLG";

struct BuiltInFont {
    std::string_view code;
    std::string_view face;  // Shift-JIS
};
constexpr BuiltInFont kBuiltInFonts[] = {
    {"TN", "Times New Roman"},
    {"CE", "Century"},
    {"CG", "Century Gothic"},
    {"AR", "Arial"},
    {"MS", "MS Serif"},
    {"MA", "MS Sans Serif"},
    {"CU", "Courier"},
    {"CN", "Courier New"},
    {"MG", "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"},          // ＭＳ ゴシック
    {"PG", "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"},  // ＭＳ Ｐゴシック
    {"MM", "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"},                          // ＭＳ 明朝
    {"PM", "\x82\x6c\x82\x72 \x82\x6f\x96\xbe\x92\xa9"},                  // ＭＳ Ｐ明朝
    {"TE", "Terminal"},
    {"SY", "system"},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number of the field's digits; other bytes count as 0.
int numberOf(std::string_view field) {
    int n = 0;
    // A byte that is no digit still takes up its decimal place: "12x4" gives 1204. Seven columns
    // at most are passed, so the sum fits an int.
    for (char c : field) n = n * 10 + (isDigit(c) ? c - '0' : 0);
    return n;
}

// The slot of a font line's number character: '0'-'9', 'A' on for 10 on.
int fontSlotOf(char c) {
    int slot = isDigit(c) ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
    // 'K' is slot 20, the last one; a character outside the range falls back to slot 0 and so
    // never indexes past the table.
    return slot >= 0 && slot < kFontSlots ? slot : 0;
}

char fontNumberChar(int slot) { return static_cast<char>(slot < 10 ? '0' + slot : 'A' + slot - 10); }

// Backgrounds need brighter components to leave level 0: a component of 160 is level 2 for text
// but level 0 for a background.
int level(int component, bool background) {
    const int first = background ? 168 : 80;
    const int second = background ? 208 : 160;
    return component < first ? 0 : component < second ? 1 : 2;
}

std::string levelCode(COLORREF colour, bool background) {
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    // White has no place in the 27 level codes; 248, 248, 248 just misses this test and gets index
    // 26, "LG".
    if (r > 248 && g > 248 && b > 248) return "WT";
    // Pure red 255, 0, 0 gives index 2, whose two letters start at offset 4: "RE".
    const int index = 9 * level(b, background) + 3 * level(g, background) + level(r, background);
    return std::string(kLevelCodes.substr(static_cast<std::size_t>(index) * 2, 2));
}

// Reads one font line at `pos` ("F", number, ":" or "=", face, "#");
// returns the offset after its "#".
std::size_t readFontLine(std::string_view text, std::size_t pos, Trailer& trailer) {
    // The "=" alone makes it the base font, whatever the number character says.
    const int slot = pos + 2 < text.size() && text[pos + 2] == '=' ? kBaseFontSlot : fontSlotOf(text[pos + 1]);
    const std::size_t faceStart = std::min(pos + 3, text.size());
    std::size_t end = text.find('#', faceStart);
    // A font line without its "#" takes the rest of the text; the offset returned then lies past
    // the end, which the caller's bounds tests accept.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view face = text.substr(faceStart, end - faceStart);
    trailer.fonts[static_cast<std::size_t>(slot)] = std::string(face.substr(0, kFaceMax + 5));
    return end + 1;
}

}  // namespace

std::optional<Trailer> parseTrailer(std::string_view text) {
    const std::size_t mark = text.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0 || mark + 5 >= text.size()) return std::nullopt;
    Trailer trailer;
    trailer.mark = mark;
    std::size_t pos = mark + kMark.size();
    while (trailer.records.size() < kMaxRecords) {
        while (pos < text.size() && static_cast<unsigned char>(text[pos]) < '0') ++pos;
        // At least 21 bytes must remain, because a record is read up to its separator at pos + 20.
        // This also covers the fixed offsets of a font line.
        if (pos >= text.size() || text.size() - pos <= 20) break;
        if (text[pos] == 'F') {
            pos = readFontLine(text, pos, trailer);
            continue;
        }
        Record r;
        r.a = numberOf(text.substr(pos, 7));
        r.b = numberOf(text.substr(pos + 8, 3));
        r.mark = text[pos + 11] == 0 ? ' ' : text[pos + 11];
        r.tag.assign(text.substr(pos + 12, 8));
        for (char& c : r.tag)
            if (c == 0) c = ' ';
        // writeTrailer puts a blank here after each record but the last, which gets "*"; anything
        // but a blank ends the reading.
        const char separator = text[pos + 20];
        trailer.records.push_back(std::move(r));
        pos += kRecordSize;
        if (separator != ' ') break;
    }
    // A mark with no complete record after it still gives a trailer, with an empty record list.
    return trailer;
}

std::string writeTrailer(const std::vector<std::string>& fonts, const std::vector<Record>& records) {
    std::string out = "\r\n@%\r\n";
    for (std::size_t i = 0; i < fonts.size() && i < static_cast<std::size_t>(kFontSlots); ++i) {
        out += 'F';
        out += fontNumberChar(static_cast<int>(i));
        // Must agree with readFontLine, which tells the base font by this sign.
        out += i == 0 ? '=' : ':';
        out += fonts[i].substr(0, kFaceMax + 5);
        out += "#\r\n";
    }
    char field[16];
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const bool inRange = r.a >= 0 && r.a <= 9999999;
        // A number A outside seven digits would shift the columns after it, so both numbers are
        // written as 0; B is clamped to three digits.
        std::snprintf(field, sizeof field, "%07d %03d", inRange ? r.a : 0, inRange ? std::clamp(r.b, 0, 999) : 0);
        out += field;
        out += r.mark;
        out += (r.tag + "________").substr(0, 8);
        // Four to a line; the two header records make the first line.
        const bool last = i + 1 == records.size();
        // Records 0 and 1 end the first line, 2 to 5 the next, 6 to 9 the one after. Each of the
        // three endings is three bytes long, which keeps the record size.
        const bool lineEnd = i == 1 || (i > 1 && (i - 1) % 4 == 0);
        out += last ? "*\r\n" : lineEnd ? " \r\n" : "   ";
    }
    return out;
}

int sizeTwips(std::string_view code) {
    if (code.size() < 2 || code[0] == '_' || code[1] == '_') return -1;
    // The tens character runs on past '9': ":0" is 10 tens, 100 points, 2000 twips.
    const int tens = static_cast<unsigned char>(code[0]) > '~' ? '~' - '0' : code[0] - '0';
    if (tens < 0) return -1;
    const char units = code[1];
    if (isDigit(units)) return (10 * tens + units - '0') * 20;
    // "1A" gives (10 + 0) * 20 + 10 = 210 twips.
    if (units >= 'A' && units <= 'J') return (10 * tens + units - 'A') * 20 + 10;
    return -1;
}

std::string sizeCode(int twips) {
    const int points = twips / 20;
    // Any remainder counts as a half point: 216 twips is written "1A", which reads back as 210.
    const bool half = twips % 20 != 0;
    const int tens = std::min(points / 10, '~' - '0');
    return {static_cast<char>('0' + tens), static_cast<char>((half ? 'A' : '0') + points % 10)};
}

int paletteIndexOfCode(std::string_view codes, std::string_view code) {
    // Steps by whole pairs, so "KB" is not found across the border of "BKBR". Of equal codes the
    // first wins.
    for (std::size_t i = 0; i + 1 < codes.size(); i += 2)
        if (codes.substr(i, 2) == code) return static_cast<int>(i / 2);
    return -1;
}

int paletteIndexOfLetter(std::string_view letters, char letter) {
    const std::size_t at = letters.find(letter);
    return letter == ' ' || at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string colourCode(COLORREF colour) { return levelCode(colour, false); }

char backgroundLetter(COLORREF colour, std::string_view codes, std::string_view letters) {
    const int index = paletteIndexOfCode(codes, levelCode(colour, true));
    // The two lists run in parallel: the code's index in one picks the letter in the other. A
    // blank means no background letter.
    return index >= 0 && static_cast<std::size_t>(index) < letters.size() ? letters[static_cast<std::size_t>(index)]
                                                                          : ' ';
}

COLORREF lightenedBackground(COLORREF colour) {
    // 128 becomes 255 - 128 / 2 = 191. Components of 0 to 2 stay, so pure red remains pure red
    // instead of turning pink.
    auto lighten = [](int c) { return c <= 2 || c == 255 ? c : 255 - (256 - c) / 2; };
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (r == 255 && g == 255 && b == 255) return colour;
    return static_cast<COLORREF>(lighten(r) | lighten(g) << 8 | lighten(b) << 16);
}

std::string builtInFace(std::string_view code) {
    for (const BuiltInFont& f : kBuiltInFonts)
        if (f.code == code) return std::string(f.face);
    return {};
}

std::string builtInCode(std::string_view face) {
    // The face must match byte for byte, letter case included, and without a "[pcf]" code.
    for (const BuiltInFont& f : kBuiltInFonts)
        if (f.face == face) return std::string(f.code);
    return {};
}

bool endsInFontCode(std::string_view face) {
    // Only the brackets are tested, not the three characters between them; the size test comes
    // first because it guards the index.
    return face.size() >= 5 && face[face.size() - 5] == '[' && face.back() == ']';
}

std::string faceWithoutCode(const std::string& face) {
    return endsInFontCode(face) ? face.substr(0, face.size() - 5) : face;
}

}  // namespace textview::txf
