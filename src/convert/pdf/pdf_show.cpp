/*
 * Draws the operand of a PDF text-showing operator into the page's character grid. StringShow
 * looks at the first byte and reads a literal string, a hex string or an array of both, whose
 * numbers move the column between strings. Each code is turned into Shift-JIS or one-byte
 * characters, by way of the font's Unicode map, the CID table or a Western folding, and handed to
 * PdfPlacement. Column, fine position and character spacing live in the shared text state, so a
 * string carries on from where the one before it ended.
 */
#include "convert/pdf/pdf_show.h"

#include "codecs/text/code_point_sjis.h"
#include "convert/char_convert.h"
#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_font.h"
#include "convert/pdf/pdf_operands.h"
#include "convert/pdf/pdf_placement.h"

#include <algorithm>
#include <cstdint>

namespace convert::pdf {
namespace {

constexpr int kKernReach = 15;          // bytes searched for the next element of an array
// Kernings are held times 100, so this is 250 in the units of the file and kGapPerCell is 530.
constexpr int kWideGap = 25000;         // a kerning beyond -250 leaves empty cells
constexpr int kGapPerCell = 53000;
// Above this character spacing, a kerning after a literal also shifts the column directly.
constexpr int kSpacingColumns = 40;
constexpr int kBlankCountMax = 200;
constexpr int kOperatorBlanks = 50;     // the operator display shows fewer blanks in a row of a string

// CJK radicals shown as the ideographs they stand for.
struct Radical {
    std::uint16_t radical, ideograph;
};
constexpr Radical kRadicals[] = {
    {0x2ED1, 0x9577}, {0x2F00, 0x4E00}, {0x2F04, 0x4E59}, {0x2F08, 0x4EBA}, {0x2F0A, 0x5165}, {0x2F12, 0x529B},
    {0x2F26, 0x5B50}, {0x2F3F, 0x624B}, {0x2F40, 0x652F}, {0x2F42, 0x6587}, {0x2F45, 0x65B9}, {0x2F47, 0x65E5},
    {0x2F49, 0x6708}, {0x2F4A, 0x6728}, {0x2F4B, 0x6B20}, {0x2F4C, 0x6B62}, {0x2F64, 0x7528}, {0x2F70, 0x793A},
    {0x2F8F, 0x884C}, {0x2F92, 0x898B}, {0x2F94, 0x8A00}, {0x2F9C, 0x8DB3}, {0x2FAF, 0x9762},
};

// The font modes whose literal bytes are looked up in uni_map; hexCode treats modes 1, 5 and 9
// differently.
bool tableMode(int mode) { return mode == 1 || mode == 3 || mode == 5 || mode == 7 || mode == 9; }
// Anything but a hex digit counts as 0, so a lone last digit 4 before the '>' reads as 0x40.
int hexValue(unsigned char b) {
    if (isDigit(b)) return b - '0';
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    return 0;
}
bool isHexDigit(unsigned char b) { return isDigit(b) || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F'); }

// Lives for one operand. It holds references to the conversion's text and font state, so changes
// to column or spacing outlast it; m_hexNarrow is the only running state of its own.
class StringShow {
public:
    StringShow(Conversion& c, std::string_view s)
        : m_c(c), m_t(c.pdf.text), m_f(c.pdf.fonts), m_s(s), m_place(c), m_grid(c) {}

    void run() {
        if (m_s.empty()) return;
        if (!m_f.current.font_vertical && m_t.charSpacing < -80) m_t.charSpacing = -80;
        const int half = m_t.halfSize > 700 ? m_t.halfSize / 2 : m_t.halfSize;
        // A half size above 700 is halved before use: 1000 with spacing 20 and scale 50 gives (500
        // + 20) * 50 / 100 = 260. The product is formed in 64 bits and clamped, so extreme
        // operands cannot overflow the int.
        m_t.advance = static_cast<int>(std::clamp<std::int64_t>(
            (std::int64_t{half} + m_t.charSpacing) * m_t.scaleX / 100, -100000000, 100000000));
        if (m_s[0] == '(') literal(1);
        else if (m_s[0] == '<') hex(1);
        else if (m_s[0] == '[') array();
    }

private:
    // Reading past the end gives 0, which is neither a digit nor a bracket, so the parsers can
    // look ahead without checking the length each time.
    unsigned char at(std::size_t i) const { return i < m_s.size() ? static_cast<unsigned char>(m_s[i]) : 0; }
    bool simple() const { return m_f.current.font_simple != 0; }
    bool operatorDisplay() const { return m_c.settings.table_mode == kPdfOperatorDisplay; }
    bool holdsLineEnd(int col, int row) const {
        const unsigned char b = m_grid.at(col, row);
        return b == '\r' || b == '\n';
    }
    bool lastRowsLeft() const { return m_t.col < kGridColumns && m_t.row < m_c.cells.n_tbl - 3; }

    // Strings are drawn as they are met, and a number is applied only after its string has been
    // closed. Other bytes are passed over in search of the next '(' or '<'; if none comes within
    // the reach, as after the final ']', the rest of the array is left.
    void array() {
        std::size_t i = 1;
        while (i < m_s.size()) {
            const unsigned char b = at(i);
            if (b == '(') {
                i = literal(i + 1);
                if ((at(i) == '-' || isDigit(at(i))) && lastRowsLeft()) i = kernAfterLiteral(i);
            } else if (b == '<') {
                i = hex(i + 1);
                i = kernAfterHex(i);
            } else {
                std::size_t k = i + 1;
                while (k < m_s.size() && k < i + kKernReach && at(k) != '(' && at(k) != '<') ++k;
                if (at(k) != '(' && at(k) != '<') return;
                i = k;
            }
        }
    }

    int readKern(std::size_t& i) const {
        int pos = static_cast<int>(i);
        const int k = PdfParseScaledNumber(m_s, pos, false);
        // The position moves on by at least one byte even if the number parser took nothing, so a
        // caller cannot stay on the same byte.
        i = static_cast<std::size_t>(std::max(pos, static_cast<int>(i) + 1));
        return k;
    }

    std::size_t kernAfterLiteral(std::size_t i) {
        const int k = readKern(i);
        m_t.lastOperand = k;
        m_t.fineX -= k / 100;
        if (m_t.charSpacing > kSpacingColumns) m_t.col = std::clamp(m_t.col - k / 40960, 0, 500);
        // Rounded up to whole cells: a kerning of -300 is k = -30000 and skips one cell, -600
        // skips two. The negation is done in 64 bits because the lowest int has no positive
        // counterpart.
        if (k < -kWideGap) m_place.skipCells(static_cast<int>(std::min<std::int64_t>((-std::int64_t{k} + kGapPerCell - 1) / kGapPerCell, kGridColumns)));
        return i;
    }

    std::size_t kernAfterHex(std::size_t i) {
        for (int n = 0; n < 2 && (at(i) == ' ' || at(i) == '\r' || at(i) == '\n'); ++n) ++i;
        const unsigned char b = at(i);
        if (!(isDigit(b) || b == '-' || b == '.' || b == '\r' || b == '\n')) return i;
        int k = readKern(i);
        // A pull back of more than 500 is treated as almost nothing: 99 / 100 is 0, so the fine
        // position stays where it is.
        if (k > 50000) k = 99;
        m_t.lastOperand = k;
        m_t.fineX -= k / 100;
        const int mode = m_c.settings.table_mode;
        const int adv = m_t.advance;
        // These table modes move the column relative to where it stands, by a rule chosen from the
        // advance. With advance 500 and a kerning of -1000, k is -100000, k / adv is -200, and the
        // move is 200 / 150 = 1 column.
        if (mode == 0 || mode == 8 || (mode == 9 && k > -760000)) {
            int move = 0;
            if (adv > 90 && adv < 3000) move = -(k / adv) / 150;
            else if (adv <= 90 || adv == 3000) move = -k / 400;
            else move = -2 - k / 54000;
            if (m_hexNarrow > 3) ++move;
            m_t.col += move;
        } else {
            // Here the column is worked out afresh from the fine position, which is why fineX must
            // be updated first. A target equal to the column or up to five before it becomes the
            // next column: from column 20, target 17 gives 21, while 12 really goes back and 30
            // goes forward.
            const int target = static_cast<int>((m_t.fineX / 100 - m_t.originX) / 64 / 7);
            m_t.col = target <= m_t.col && target >= m_t.col - 5 ? m_t.col + 1 : target;
        }
        // At most two filled cells are stepped over, so that the next string does not start on top
        // of text already drawn.
        for (int n = 0; n < 2 && m_grid.at(m_t.col, m_t.row) > ' ' && m_grid.at(m_t.col, m_t.row) != kCellEmpty; ++n)
            ++m_t.col;
        m_t.col = std::clamp(m_t.col, 0, kGridColumns);
        m_hexNarrow = 0;
        return i;
    }

    // --- literal strings ---
    // The bytes of the literal from i (after its '('), its "\(", "\)"
    // and "\\" standing for themselves; the position after its ')'.
    std::size_t literalBytes(std::size_t i, std::string& bytes) const {
        // The opening bracket is already behind i, hence depth 1. Balanced inner brackets are kept
        // as text: "(a(b)c)" yields a(b)c. A literal that is never closed ends with the operand.
        int depth = 1;
        while (i < m_s.size()) {
            unsigned char b = at(i++);
            if (b == '\\') b = at(i++);
            else if (b == '(') ++depth;
            else if (b == ')' && --depth == 0) break;
            bytes += static_cast<char>(b);
        }
        return i;
    }

    std::size_t literal(std::size_t i) {
        std::string bytes;
        i = literalBytes(i, bytes);
        m_place.beginString(true);
        const int mode = m_t.fontModeAtSelect;
        // Once a hex string has set hexShown, literals are shown byte by byte even in a table
        // mode.
        const bool table = tableMode(mode) && !m_t.hexShown;
        const bool pair = ((mode == 1 || mode == 3) || (mode == 7 && m_f.current.font_mode == 3)) && !simple();
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            const auto b = static_cast<unsigned char>(bytes[k]);
            m_t.blankCount = b == ' ' ? std::min(m_t.blankCount + 1, kBlankCountMax) : 0;
            if (operatorDisplay()) {
                // Blanks from the 50th of a run on are dropped, so at most 49 are drawn.
                if (m_t.blankCount >= kOperatorBlanks) continue;
            } else if (holdsLineEnd(m_t.col, m_t.row)) {
                // A line end drawn from a hex code ends the line for the
                // text drawn over it.
                m_t.lineFull = true;
            }
            if (b == '\'' && mode != 3 && mode != 7) continue;
            if (!table) {
                byteChar(b, mode);
            } else if (pair && k + 1 < bytes.size()) {
                // The second byte is consumed here, so the loop goes on behind the pair; an odd
                // last byte goes through alone.
                tableChar(b, static_cast<unsigned char>(bytes[++k]), true, mode);
            } else {
                tableChar(b, 0, false, mode);
            }
        }
        m_place.endString();
        return i;
    }

    // Outside modes 3 and 7 the one-byte entry of the first byte wins, even for a pair. Otherwise
    // the whole code is looked up, and a code with no entry stands for itself: in mode 3 the pair
    // 0x30 0x42 without an entry becomes U+3042. Codes above 32767 lie outside the two-byte lookup
    // and try the first byte's entry instead.
    void tableChar(unsigned char b, unsigned char next, bool pair, int mode) {
        const std::vector<std::uint16_t>& map = m_f.uni_map;
        std::uint32_t u = 0;
        if (map[kPdfOneByteRange + b] != 0 && mode != 3 && mode != 7) {
            u = map[kPdfOneByteRange + b];
        } else {
            const int code = pair ? b << 8 | next : b;
            if (code >= 1 && code <= 32767) u = map[static_cast<std::size_t>(code)] ? map[static_cast<std::size_t>(code)] : code;
            else if (code > 32767) u = map[kPdfOneByteRange + b] ? map[kPdfOneByteRange + b] : code;
        }
        if (mode == 1 || mode == 3 || mode == 9 || (mode == 7 && !simple())) {
            unicodeChar(u, true, NarrowPath::unicode);
        } else {
            // Mode 5, and mode 7 with a simple font, keep only the low byte of the mapped value.
            lowByte(static_cast<unsigned char>(u & 0xFF), NarrowPath::unicode);
        }
    }

    // Tries the main Shift-JIS table first and the symbol table second; a character found in
    // neither is not drawn. Radicals are replaced only for literals, for instance U+2F45 by
    // U+65B9.
    void unicodeChar(std::uint32_t u, bool literal, NarrowPath path) {
        if (literal && u >= 0x2ED0 && u <= 0x2FFF)
            for (const Radical& r : kRadicals)
                if (r.radical == u) u = r.ideograph;
        if (u == 0) return;
        std::uint16_t sj = codecs::text::sjisOfCodePoint(u);
        if (sj == 0 && u != '?') {
            unsigned char a = 0, b = 0;
            if (UnicodeSymbolToSjis(u, &a, &b) == 2) sj = static_cast<std::uint16_t>(a << 8 | b);
            else sj = a;
        }
        if (sj == 0) return;
        if (sj > 0xFF) {
            m_place.wide(static_cast<unsigned char>(sj >> 8), static_cast<unsigned char>(sj & 0xFF));
            return;
        }
        // A '?' that did not come from a real question mark is a substitute; literals leave it
        // out, hex strings show it.
        if (sj == '?' && literal && u != '?') return;
        lowByte(static_cast<unsigned char>(sj), path);
    }

    // A one-byte result; control codes stand for ligatures and marks.
    void lowByte(unsigned char b, NarrowPath path) {
        if (b >= 0x20) {
            narrow(b, path);
            return;
        }
        switch (b) {
            case 1: narrow('f', path); narrow('i', path); return;
            case 2: narrow('f', path); narrow('l', path); return;
            case 0x14: narrow('-', path); return;
            case 0x19: narrow('\'', path); return;
            case 0x1C: case 0x1D: narrow('"', path); return;
            case 0: narrow('?', path); return;
            default: narrow('%', path); return;
        }
    }

    // The class draws its one-byte characters through here to keep m_hexNarrow right. Literals
    // raise the count too, but hex() sets it to 0 before kernAfterHex reads it.
    void narrow(unsigned char b, NarrowPath path) {
        if (b != ' ') ++m_hexNarrow;
        m_place.narrow(b, path);
    }

    // A byte shown as it is, or folded from the Western code page while
    // the page shows no Japanese.
    void byteChar(unsigned char b, int mode) {
        // 0xA5 is the yen sign in the Western code page, while Japanese one-byte text has it at
        // 0x5C.
        if (mode == 2 && simple() && b == 0xA5) b = 0x5C;
        if (b == 0) b = ' ';
        if (b >= 0x20 && b <= 0x7F) {
            // Fewer than five two-byte characters count as no Japanese. After that, a high byte is
            // passed on unfolded, since it may be a half-width katakana.
            oneByte(b);
        } else if (m_t.twoByteCount < 5 && !m_f.current.font_vertical) {
            folded(b, NarrowPath::byte);
        } else if (b < 0x20) {
            oneByte(b == 1 ? ' ' : b == 2 ? '.' : '%');
        } else {
            oneByte(b);
        }
    }

    void oneByte(unsigned char b) {
        if (m_c.settings.ascii_fixed) b = FoldWesternChar(b);
        narrow(b, NarrowPath::byte);
    }

    // PdfFoldWinAnsiChar rewrites b and may set a prefix, so one byte can become several
    // characters: '(' encloses the result, with 'T' completed to "(TM)", 0x0E puts "ff" before it,
    // and any other non-blank prefix is drawn ahead of it.
    void folded(unsigned char b, NarrowPath path) {
        unsigned char prefix = ' ';
        PdfFoldWinAnsiChar(b, prefix);
        if (prefix == '(') {
            narrow('(', path);
            narrow(b, path);
            if (b == 'T') narrow('M', path);
            narrow(')', path);
            return;
        }
        if (prefix == 0x0E) {
            narrow('f', path);
            narrow('f', path);
        } else if (prefix != ' ') {
            narrow(prefix, path);
        }
        narrow(b, path);
    }

    // --- hex strings ---
    std::size_t hex(std::size_t i) {
        m_place.beginString(false);
        m_t.hexShown = true;
        m_hexNarrow = 0;
        const int mode = m_f.current.font_mode;
        for (;;) {
            for (int n = 0; n < 2 && at(i) < 0x20 && i < m_s.size(); ++n) ++i;
            const unsigned char d0 = at(i), d1 = at(i + 1);
            if (d0 == '>' || i >= m_s.size() || !isHexDigit(d0)) break;
            const unsigned char d2 = at(i + 2);
            i += 2;
            const int first = hexValue(d0) << 4 | hexValue(d1);
            const int length = codeLength(d0, d1, d2, mode);
            int second = -1;
            if (length == 0) {
                narrow(' ', NarrowPath::hex);
                continue;
            }
            const bool four = length >= 2 || ((mode == 3 || mode == 9) && !simple());
            if (four && isHexDigit(at(i))) {
                second = hexValue(at(i)) << 4 | hexValue(at(i + 1));
                i += 2;
            }
            hexCode(first, second, length, mode);
            spaceHexCharacter();
        }
        if (at(i) == '>') ++i;
        m_place.endString();
        return i;
    }

    // A character spacing wider than half the font moves each character
    // of a hex string on by the spacing.
    void spaceHexCharacter() {
        // The half size is a divisor below, so zero or less must leave here. With spacing 600,
        // half size 500 and scale 100, modes 0 and 8 move 1200 / 500 + 1 = 3 columns, and the
        // others (18 + 3) / 7 = 3.
        if (m_t.charSpacing <= m_t.halfSize || m_t.halfSize <= 0) return;
        const int mode = m_c.settings.table_mode;
        const int move = mode == 0 || mode == 8 ? 2 * m_t.charSpacing / m_t.halfSize + 1
                                                : ((m_t.charSpacing / 32) * m_t.scaleX / 100 + 3) / 7;
        m_t.col = std::min(m_t.col + move, kGridColumns);
    }

    // 0 a blank, 1 a one-byte code, 2 a two-byte code, 3 a Shift-JIS pair.
    int codeLength(unsigned char d0, unsigned char d1, unsigned char d2, int mode) const {
        if (d0 == '2' && d1 == '0' && mode == 0 && d2 < 'E') return 0;
        if (!simple() || m_t.fontModeAtSelect == 0) {
            // Without a simple font, a code starting with 0 or 1 is two bytes, so 0041 is read
            // whole. Of those starting with 2, 21xx is too, but 20 and 22 need a fitting third
            // digit: 2201 is one code, while 2241 is read as 22 and then 41.
            if (d0 == '0' || d0 == '1') return 2;
            if (d0 == '2' && d1 <= '2' && (d1 == '1' || d2 < '2' || (d2 >= '8' && d2 <= '='))) return 2;
        }
        if (mode == 9) return 2;
        const bool sjisLead = d0 == '8' || d0 == '9' || d0 == 'E' || d0 == 'e' || d0 == 'F' || d0 == 'f';
        if (sjisLead && hexValue(d1) >= 4) return 3;
        return 1;
    }

    // Modes 1 and 5 take the bytes as character codes already, mode 9 takes the code as a code
    // point, and modes 3 and 7 go through uni_map, keeping the code itself where there is no
    // entry. Outside the table modes, the length found by codeLength decides.
    void hexCode(int first, int second, int length, int mode) {
        if (tableMode(mode)) {
            int code = first;
            const bool fourDigits = second >= 0 && !simple() && mode != 5 && mode != 7;
            if (fourDigits) code = first << 8 | second;
            if (mode == 1 || mode == 5) {
                if (fourDigits) wideOrBytes(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
                else oneByteResult(static_cast<unsigned char>(first));
                return;
            }
            std::uint32_t u = static_cast<std::uint32_t>(code);
            if (mode != 9 && code < static_cast<int>(m_f.uni_map.size()) && m_f.uni_map[static_cast<std::size_t>(code)] != 0)
                u = m_f.uni_map[static_cast<std::size_t>(code)];
            if (u == 0xFB01) {
                narrow('f', NarrowPath::hex);
                narrow('i', NarrowPath::hex);
                return;
            }
            unicodeChar(u, false, NarrowPath::hex);
            return;
        }
        if (length == 2 && second >= 0) {
            unsigned char hi = static_cast<unsigned char>(first), lo = static_cast<unsigned char>(second);
            // Both bytes are replaced in place; a low byte of 0 afterwards means that the result
            // is the single byte in hi.
            PdfCidToSjis(m_c, hi, lo);
            if (lo == 0) oneByteResult(hi);
            else wideOrBytes(hi, lo);
        } else if (length == 3 && second >= 0) {
            wideOrBytes(static_cast<unsigned char>(first), static_cast<unsigned char>(second));
        } else {
            oneByteResult(static_cast<unsigned char>(first));
        }
    }

    void wideOrBytes(unsigned char hi, unsigned char lo) {
        if (hi == 0) return;
        if (lo == 0 && simple()) oneByteResult(hi);
        else m_place.wide(hi, lo);
    }

    void oneByteResult(unsigned char b) {
        if (b == 0) return;
        // Some bytes are valid both ways: 0x92 is a curly apostrophe in Windows-1252 and a lead
        // byte in Shift-JIS. Until five two-byte characters have been counted, the Western reading
        // is taken.
        if ((IsSjisLeadByte(b) || b < 0x20) && m_t.twoByteCount < 5) folded(b, NarrowPath::hex);
        else narrow(b, NarrowPath::hex);
    }

    Conversion& m_c;
    PdfTextState& m_t;
    PdfFonts& m_f;
    std::string_view m_s;
    PdfPlacement m_place;
    PdfPageGrid m_grid;
    int m_hexNarrow = 0;  // non-blank one-byte characters of the hex string since it began or the last number
};

}  // namespace

// Only a view of the operand is kept, so its bytes must stay in place until the call returns.
void PdfShowString(Conversion& c, std::string_view operand) { StringShow(c, operand).run(); }

}  // namespace convert::pdf
