/*
 * Reads a PDF content stream from c.pdf.stream_buf and lays its text out in rows and columns, or
 * lists its moves in operator display. step() looks at the byte at m_i and hands over: strings and
 * arrays gather in m_str until a show operator passes them to PdfShowString, while positioning
 * operators go through position(), which updates x and y and then chooses the cell. Numbers are
 * skipped on the way and read back from the operator that follows them. Position, matrices and the
 * graphics stack live in c.pdf.text and outlast a run; PdfStartPageText sets part of them back for
 * a new page.
 */
#include "convert/pdf/pdf_content.h"

#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_font.h"
#include "convert/pdf/pdf_image_place.h"
#include "convert/pdf/pdf_object_ref.h"
#include "convert/pdf/pdf_operands.h"
#include "convert/pdf/pdf_page_grid.h"
#include "convert/pdf/pdf_page_turn.h"
#include "convert/pdf/pdf_resource_name.h"
#include "convert/pdf/pdf_show.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace convert::pdf {
namespace {

constexpr int kStringLimit = 10000;
constexpr int kInlineImageReach = 19999;
constexpr int kGraphicsLevels = 10;
constexpr int kRowOverrun = 50;   // the interpreter stops this far past n_tbl
constexpr int kMoveDivisor = 85;
constexpr int kLastColumn = 510;
constexpr int kNameLimit = 19;
// Forms drawn in one conversion at most: a form that draws itself would
// otherwise refill the walk's stack for ever.
constexpr int kFormDraws = 20000;

using Ops = std::array<int, kPdfOperandCount>;

unsigned char lower(unsigned char b) { return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b; }
bool isOctal(unsigned char b) { return b >= '0' && b <= '7'; }
// A T operator other than a show, and cm, count only before one of these bytes, so the same
// letters inside a longer word are passed over.
bool endsOperator(unsigned char b) { return b == ' ' || b == '\r' || b == '\n' || b == '[' || b == '<'; }
bool displayKeepsColumns(int mode) { return mode == 0 || mode == 8; }
std::int64_t absolute(std::int64_t v) { return v < 0 ? -v : v; }
// Text positions kept far inside their types, however many moves add up.
int clampedPosition(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -100000000, 100000000)); }
// The bound is 100 times that of clampedPosition, because fine values hold hundredths of a
// position unit: one point is 100 in x and 10000 in fineX.
std::int64_t clampedFine(std::int64_t v) { return std::clamp<std::int64_t>(v, -10000000000, 10000000000); }

enum class Move { tm, cm, td, tD, tStar };

// One pass over the buffer. m_t and m_buf are references into the conversion, so changes to the
// text state are visible at once to the called show and font code.
class ContentRun {
public:
    ContentRun(Conversion& c, int n)
        : m_c(c), m_t(c.pdf.text), m_grid(c), m_buf(c.pdf.stream_buf), m_n(std::min(n, static_cast<int>(m_buf.size()))),
          m_mode(c.settings.table_mode) {}

    void run() {
        // The loop ends only if each path through step() moves m_i forward; a new case has to keep
        // to that.
        m_str.reserve(kStringLimit + 10);
        while (m_i < m_n && m_c.pdf.walk.pendingJump == 0 && m_t.row < m_c.cells.n_tbl + kRowOverrun) step();
    }

private:
    // Yields 0 outside the buffer, so look-ahead needs no bounds check. The 0 also passes the
    // tests for a blank (below 0x21), which lets a Q as the last byte still count as an operator.
    unsigned char at(int i) const { return i >= 0 && i < m_n ? static_cast<unsigned char>(m_buf[static_cast<std::size_t>(i)]) : 0; }
    std::string_view view() const { return std::string_view(m_buf.data(), static_cast<std::size_t>(m_n)); }
    // Must be called while m_i is still on the operator, since the operands are read from the byte
    // before it. Values come in hundredths, so the matrix put in place of the 9999 pair, 100 0 0
    // 100 0 0, is the identity.
    Ops operands(int fineCount) const {
        Ops ops{};
        PdfReadOperands(view(), m_i - 1, ops.data(), fineCount > 0);
        if (ops[1] == 9999 && ops[2] == 9999) ops = {100, 0, 0, 100, 0, 0};
        return ops;
    }

    void step() {
        const unsigned char b = at(m_i);
        if (b == ' ' || b == '\r' || b == '\n') {
            ++m_i;
            return;
        }
        const unsigned char b1 = at(m_i + 1);
        const unsigned char l1 = lower(b1);
        switch (b) {
            case '[': openArray(b1); return;
            case '<':
                if (b1 < 0x20) m_i += 4;
                else collectHex();
                return;
            case '(': collectLiteral(); return;
            case 'q': case 'Q':
                // A lone q or Q needs a blank or the buffer's start before it and a blank or '/'
                // after it; the letter within a name or word must not touch the graphics stack.
                if ((b1 < 0x21 || b1 == '/') && (m_i == 0 || at(m_i - 1) < 0x21)) {
                    b == 'q' ? save() : restore();
                }
                ++m_i;
                return;
            case '/': name(); return;
            case 'I':
                if (b1 == 'D' && at(m_i + 2) == ' ' && at(m_i + 3) != '[') skipInlineImage();
                else ++m_i;
                return;
            case 'B':
                if (l1 == 't') beginText();
                ++m_i;
                return;
            case 'E':
                if (l1 == 't') {
                    m_t.gm = {100, 0, 0, 100, 0, 0};
                    m_t.inText = false;
                }
                ++m_i;
                return;
            case 'c':
                if (l1 == 'm' && endsOperator(at(m_i + 2))) position(Move::cm);
                ++m_i;
                return;
            case 'T': textOperator(b1); return;
            default: ++m_i; return;
        }
    }

    // Entered with m_i on the 'T'. The show operators are tested first and need no separator after
    // them; clearing m_str afterwards keeps the same text from being shown twice. The other
    // operators advance m_i last, because operands() and structureRow() work from the operator's
    // position.
    void textOperator(unsigned char b1) {
        const unsigned char l1 = lower(b1);
        if (l1 == 'j') {
            PdfShowString(m_c, m_str);
            m_str.clear();
            m_i += 2;
            return;
        }
        if (!endsOperator(at(m_i + 2))) {
            ++m_i;
            return;
        }
        switch (l1) {
            case 'd': position(b1 == 'D' ? Move::tD : Move::td); break;
            case 'm': position(Move::tm); break;
            case '*': position(Move::tStar); break;
            case 'l': setLeading(); break;
            case 'c': {
                const Ops ops = operands(0);
                m_t.charSpacing = ops[0] / 2;
                m_t.lastOperand = ops[0];
                break;
            }
            case 'w': {
                const Ops ops = operands(0);
                // An operand of 100, which is also what operands() returns first when it falls
                // back to the identity, leaves the word spacing as it was. The product is formed
                // in 64 bits before it is narrowed.
                if (ops[0] != 100) m_t.wordSpacing = static_cast<int>(std::int64_t{ops[0]} * m_t.scaleX);
                m_t.lastOperand = ops[0];
                break;
            }
            case 'f': {
                const Ops ops = operands(0);
                // Half the font size in hundredths: 12 points arrive as 1200 and give 600. Sizes
                // up to 0.30 count as one point, so the value does not drop to zero, which would
                // leave textMove() no reach for its overprint test.
                m_t.halfSize = ops[0] <= 30 ? 50 : ops[0] / 2;
                m_t.lastOperand = ops[0];
                break;
            }
            default: break;
        }
        m_i += 2;
    }

    // --- operands ---
    void openArray(unsigned char b1) {
        if (b1 == ']') {
            m_i += 2;
        } else if (b1 == ' ' && at(m_i + 2) == '1') {
            m_i += 5;
        } else if (b1 < 0x20) {
            m_i += 4;
        } else {
            collectArray();
        }
    }

    void skipInlineImage() {
        // Picture data can hold any byte, operator letters and parentheses included, so it is
        // jumped over as a block up to an "EI" followed by a blank. Without one within the reach,
        // reading resumes just past the searched range.
        const int end = std::min(m_n, m_i + kInlineImageReach);
        int k = m_i + 3;
        while (k < end && !(at(k) == 'E' && at(k + 1) == 'I' && at(k + 2) < 0x21)) ++k;
        m_i = k + 2;
    }

    // A literal string from m_i into m_str, with its escapes resolved;
    // "\(", "\)" and "\\" stay escaped so that the string's end can be
    // told. Returns the position after the closing ')'.
    int readLiteral(int i) {
        const int mode = m_c.pdf.fonts.current.font_mode;
        const bool noFont = mode == 0 && m_c.pdf.fonts.current.font_simple == 0;
        // A second backslash one to three bytes after the first points to short octal codes.
        // "(\0\44)" takes this path and becomes "<0024>": \0 is byte 00 and \44 is 4 * 8 + 4 = 36,
        // hex 24.
        if (noFont && at(i + 1) == '\\' && (at(i + 2) == '\\' || at(i + 3) == '\\' || at(i + 4) == '\\'))
            return readLiteralAsHex(i);
        m_str += '(';
        int depth = 1;
        ++i;
        while (i < m_n && m_str.size() < kStringLimit) {
            const unsigned char b = at(i);
            if (b == '(') ++depth;
            // Unescaped parentheses nest, so "(a(b)c)" ends at its last ')'. That one is not
            // copied here but added after the loop, which also closes a string cut short by the
            // buffer's end or the size limit.
            if (b == ')' && --depth == 0) break;
            if (b != '\\') {
                m_str += static_cast<char>(b);
                ++i;
                continue;
            }
            i = escape(i + 1, mode);
        }
        m_str += ')';
        return std::min(i + 1, m_n);
    }

    // One to three octal digits from i, which moves past them.
    unsigned char readOctal(int& i) const {
        int value = 0;
        for (int k = 0; k < 3 && isOctal(at(i)); ++k, ++i) value = value * 8 + (at(i) - '0');
        // Three digits can exceed a byte; only the low eight bits stay, so \777 (511) gives 255.
        return static_cast<unsigned char>(value & 0xFF);
    }

    // Takes the position after the backslash and returns the one after the escape. A backslash
    // before a line end joins the two lines: nothing is added, and a CR LF pair is passed as one.
    int escape(int i, int mode) {
        const unsigned char b = at(i);
        if (b == '\r' || b == '\n') {
            ++i;
            if (at(i) == '\r' || at(i) == '\n') ++i;
            return i;
        }
        if (isOctal(b)) {
            const unsigned char value = readOctal(i);
            // readOctal() has already moved i, so at(i) is the byte after the digits; it tells
            // putOctal whether another escape follows directly.
            putOctal(value, mode, at(i) == '\\');
            return i;
        }
        switch (b) {
            case 'r': m_str += '\r'; break;
            case 'f': m_str += '\f'; break;
            case 'n': m_str += '\n'; break;
            case 't': m_str += '\t'; break;
            case 'b': m_str += '\b'; break;
            case '(': case ')': case '\\': m_str += '\\'; m_str += static_cast<char>(b); break;
            default: m_str += static_cast<char>(b); break;
        }
        return i + 1;
    }

    // Without a font mode, a code standing apart from other escapes has four values replaced,
    // unless five or more two-byte codes were counted. In modes 5 and 7 the byte goes through
    // uni_map, where a zero entry leaves it unchanged and just the low byte of an entry fits into
    // m_str.
    void putOctal(unsigned char v, int mode, bool backslashFollows) {
        if (mode == 0 && m_t.twoByteCount < 5 && !backslashFollows) {
            switch (v) {
                case 0xB2: v = '"'; break;
                case 0xB1: v = '-'; break;
                case 0xAE: v = 0x0C; break;
                case 0xAF: v = 0x0D; break;
                default: break;
            }
        } else if (mode == 5 || mode == 7) {
            const std::uint16_t mapped = m_c.pdf.fonts.uni_map[v];
            if (mapped != 0) v = static_cast<unsigned char>(mapped & 0xFF);
        }
        // This test has to follow the mapping, since the mapped byte may itself be a parenthesis
        // or backslash and would otherwise be taken for the string's end.
        if (v == '(' || v == ')' || v == '\\') m_str += '\\';
        m_str += static_cast<char>(v);
    }

    // A literal of octal codes in a stream without a font, kept as the
    // hex string of its bytes.
    int readLiteralAsHex(int i) {
        static constexpr char kHex[] = "0123456789abcdef";
        // The raw bytes are first appended to m_str and then taken off again from this mark, so
        // that array content gathered before the literal stays in place.
        const std::size_t start = m_str.size();
        const int end = readLiteralBytes(i);
        const std::string bytes = m_str.substr(start);
        m_str.resize(start);
        m_str += '<';
        for (const char ch : bytes) {
            const auto v = static_cast<unsigned char>(ch);
            m_str += kHex[v >> 4];
            m_str += kHex[v & 15];
        }
        m_str += '>';
        return end;
    }

    // The bytes of a literal, escapes resolved to their bytes, appended
    // to m_str; the position after the closing ')'.
    int readLiteralBytes(int i) {
        int depth = 1;
        ++i;
        // Half the usual limit, because each byte later takes two hex digits: 5000 bytes become
        // 10000 characters.
        while (i < m_n && m_str.size() < kStringLimit / 2) {
            unsigned char b = at(i);
            if (b == '(') ++depth;
            if (b == ')' && --depth == 0) break;
            ++i;
            if (b == '\\') {
                // The byte after a backslash is consumed here, so an escaped parenthesis never
                // reaches the depth count above.
                b = at(i);
                if (isOctal(b)) {
                    b = readOctal(i);
                } else {
                    ++i;
                }
            }
            m_str += static_cast<char>(b);
        }
        return std::min(i + 1, m_n);
    }

    // Clearing first means that a new string replaces one that no operator has shown. The quote
    // operator has no case in step(), so it is picked up here, directly behind the ')'.
    void collectLiteral() {
        m_str.clear();
        m_i = readLiteral(m_i);
        if (at(m_i) == '\'') quoteShow();
    }

    // (text)' : the string is shown on the next line at its start.
    void quoteShow() {
        ++m_i;
        // Row and y change together: y grows upwards while rows count downwards, and setCell()
        // later derives the row from y again.
        ++m_t.row;
        m_t.y -= kRowHeight;
        m_t.col = m_t.lineStartCol;
        PdfShowString(m_c, m_str);
        m_str.clear();
    }

    int readHex(int i) {
        const std::size_t start = m_str.size();
        while (i < m_n && m_str.size() - start < kStringLimit) {
            const unsigned char b = at(i);
            m_str += static_cast<char>(b);
            ++i;
            if (b == '>') break;
        }
        return i;
    }

    void collectHex() {
        m_str.clear();
        m_i = readHex(m_i);
    }

    // The '[' in front marks the operand as an array; strings keep their delimiters and the
    // numbers between them are copied as they stand. Strings are consumed whole, so a ']' inside
    // one does not end the array. The closing ']' is not stored.
    void collectArray() {
        m_str.clear();
        m_str += '[';
        int i = m_i + 1;
        while (i < m_n && m_str.size() < kStringLimit) {
            const unsigned char b = at(i);
            if (b == ']') {
                m_i = i + 1;
                return;
            }
            if (b == '(') i = readLiteral(i);
            else if (b == '<') i = readHex(i);
            else {
                m_str += static_cast<char>(b);
                ++i;
            }
        }
        m_i = i;
        // The buffer ended inside the array, so no show operator can follow in this run; the text
        // gathered so far is shown now instead of being lost.
        if (i >= m_n) {
            PdfShowString(m_c, m_str);
            m_str.clear();
        }
    }

    // --- the graphics stack ---
    void save() {
        PdfSavedGraphics& g = m_t.gstack[static_cast<std::size_t>(std::min(m_t.gdepth, kGraphicsLevels - 1))];
        g.orientation = m_t.orientation;
        g.font_mode = m_c.pdf.fonts.current.font_mode;
        g.font_simple = m_c.pdf.fonts.current.font_simple;
        g.gm = m_t.gm;
        m_t.gdepth = std::min(m_t.gdepth + 1, kGraphicsLevels - 1);
    }

    void restore() {
        m_t.gdepth = std::max(m_t.gdepth - 1, 0);
        const PdfSavedGraphics& g = m_t.gstack[static_cast<std::size_t>(m_t.gdepth)];
        m_t.orientation = g.orientation;
        m_c.pdf.fonts.current.font_mode = g.font_mode;
        m_c.pdf.fonts.current.font_simple = g.font_simple;
        m_t.gm = g.gm;
        // With the mark gone, the next BT starts from y = 0 instead of keeping the height a cm had
        // set.
        m_t.cmMark = false;
    }

    // --- names ---
    void name() {
        const int p = m_i + 1;
        if (lower(at(p)) == 'p' && at(p + 1) == 'a' && at(p + 2) == 'g' && at(p + 3) == 'e' &&
            lower(at(p + 4)) == 'o' && at(p + 5) == 'r' && at(p + 6) == 'i') {
            pageOrigin(p);
            return;
        }
        if (at(p) == 'p' && at(p + 1) == 'a' && at(p + 2) == 'r') {
            m_i += 5;
            return;
        }
        int length = 1;
        int firstDigit = 0;
        while (length < kNameLimit + 1 && isNameByte(at(p + length))) {
            if (firstDigit == 0 && isDigit(at(p + length))) firstDigit = length;
            ++length;
        }
        // Set before the checks below, so that a rejected name has been passed as well and is not
        // scanned again.
        m_i = p + length;
        const unsigned char after = at(p + length);
        if (!isNameByte(at(p)) || length > kNameLimit || (after != ' ' && after >= 0x20)) return;
        // Resource names are told from other names by their shape: at most two characters, or a
        // digit after one to five others. "F1" and "Im3" pass, "DeviceRGB" does not.
        if (firstDigit == 0 && length > 2) return;
        int k = p + length;
        // Passes the numbers between the name and its operator: in "/F1 12 Tf" k ends on the 'T',
        // in "/Im3 Do" on the 'D'.
        while (k < m_n) {
            const unsigned char b = at(k);
            if (!isDigit(b) && b != ' ' && b != '.' && b != '_' && b != '\r' && b != '\n') break;
            ++k;
        }
        const unsigned char op = at(k);
        if (op != 'D' && op != 'd' && op != 'R' && op != 'T') return;
        if (firstDigit > 5 || (firstDigit == 0 && length > 2)) return;
        resource(p, op, at(p + length + 1) == 'g' && at(p + length + 2) == 's');
    }

    void resource(int p, unsigned char op, bool gsFollows) {
        int pos = p;
        int kind = kNameNone;
        const int id = PdfParseResourceName(m_c.pdf.fonts, view(), pos, kind, kNameBare);
        if (id <= 0) return;
        m_t.cmMark = false;
        if (kind == kNameForm && (op == 'D' || op == 'd')) {
            drawForm(id);
        } else if (kind == kNameImage && (op == 'D' || op == 'd')) {
            PdfLabelDrawnImage(m_c, m_grid, id);
        } else if (kind > kNameForm) {
            PdfSelectFont(m_c, id, gsFollows);
            // Read after the selection, so it holds the mode that call leaves behind; a later Q
            // changes font_mode but not this copy.
            m_t.fontModeAtSelect = m_c.pdf.fonts.current.font_mode;
            m_t.hexShown = false;
        }
    }

    // Nothing is drawn here: the form's offset is put on the walk's stack, and this run goes on
    // with the rest of its own stream. The checks stand before the first change, so a refused form
    // leaves the walk state untouched.
    void drawForm(int id) {
        if (id >= kPdfResourceSlots) return;
        const int obj = m_c.pdf.fonts.slot_obj[static_cast<std::size_t>(id)];
        if (obj < 1 || obj >= kPdfMaxObjects) return;
        PdfWalkState& w = m_c.pdf.walk;
        if (w.depth + 1 >= static_cast<int>(w.stackPos.size()) || w.formDraws >= kFormDraws) return;
        ++w.formDraws;
        ++w.depth;
        w.stackPos[static_cast<std::size_t>(w.depth)] = m_c.pdf.obj_offset[static_cast<std::size_t>(obj)];
        w.stackObj[static_cast<std::size_t>(w.depth)] = 0;
    }

    // /pageOrigin-like names: the origin X and Y after their '['.
    void pageOrigin(int p) {
        int open = p + 20;
        for (int k = p + 10; k < p + 20; ++k)
            if (at(k) == '[') {
                open = k;
                break;
            }
        m_t.originX = PdfParseFixed100(m_buf.data(), open + 1, m_n);
        int k = open + 1;
        while (k < p + 40 && at(k) != ' ') ++k;
        m_t.originY = PdfParseFixed100(m_buf.data(), k + 1, m_n);
        m_i = p + 1;
    }

    // --- text state and positioning ---
    void beginText() {
        m_t.scaleX = m_t.scaleY = 100;
        m_t.x = 0;
        m_t.fineX = 0;
        m_t.col = 0;
        m_t.charSpacing = 0;
        m_t.turned = m_t.smallMove = false;
        m_t.correction = 0;
        m_t.inText = true;
        // Operator display does not place text by y, so until the last usable row is reached the
        // height and the full-line mark are left alone.
        if (m_mode == kPdfOperatorDisplay && m_t.row < m_c.cells.n_tbl - 3) return;
        m_t.lineFull = false;
        if (!m_t.cmMark) {
            m_t.y = 0;
            m_t.fineY = 0;
        }
    }

    void setLeading() {
        const Ops ops = operands(0);
        // Negative because nextLine() adds it to fineY and down is minus. At scale 100, 12 points
        // give -1200 * 100 = -120000; leadings outside 1 to 15 points keep the earlier value.
        const std::int64_t v = -std::int64_t{ops[0]} * m_t.scaleY;
        if (v > -150000 && v < -10000) m_t.leading = static_cast<int>(v);
        m_t.col = m_t.lineStartCol;
        if (ops[0] > 500 || ops[0] < -500) {
            // One row height is added in advance because T* takes one off y again: after a leading
            // of 12 points at scale 100, the next T* leaves y 1200 below the old fineY / 100.
            m_t.y = clampedPosition(m_t.fineY / 100 - std::int64_t{ops[0]} * m_t.scaleY / 100 + kRowHeight);
            m_t.fineY = std::int64_t{m_t.y} * 100;
        }
        m_t.lastOperand = ops[0];
    }

    // The move runs first, then the check for a tiny step against prevX and prevY, and only then
    // are these renewed; the cell comes last because it uses the result. A matrix that reports no
    // change clears the flags but keeps the current cell.
    void position(Move move) {
        m_t.lineFull = m_t.smallMove = m_t.tinyRepos = false;
        std::int64_t dy = 0;
        bool changed = true;
        switch (move) {
            case Move::tm: changed = textMatrix(); break;
            case Move::cm: changed = concatMatrix(); break;
            case Move::td: case Move::tD: dy = textMove(move == Move::tD); break;
            case Move::tStar: nextLine(); break;
        }
        if (!changed) return;
        if (move != Move::cm && move != Move::tStar) tinyReposition();
        m_t.prevX = m_t.x;
        m_t.prevY = m_t.y;
        if (m_mode != kPdfOperatorDisplay) setCell(move == Move::td || move == Move::tD, dy);
        else structureRow(move);
    }

    // The point (e, f) carried through the graphics matrix and the page
    // rotation into X and Y.
    void placeAt(std::int64_t e, std::int64_t f) {
        const auto& g = m_t.gm;
        // Factors and coordinates are both in hundredths, hence the division. With e = 7200, f =
        // 0, g[0] = 50 and g[4] = 1000, x is 3600 + 1000 = 4600 before the page turn.
        const std::int64_t x = (e * g[0] + f * g[2]) / 100 + g[4];
        const std::int64_t y = (e * g[1] + f * g[3]) / 100 + g[5];
        const PdfPoint turned = PdfTurnByPage(m_c, x, y);
        m_t.x = clampedPosition(turned.x);
        m_t.y = clampedPosition(turned.y);
        m_t.fineX = std::int64_t{m_t.x} * 100;
        m_t.fineY = std::int64_t{m_t.y} * 100;
        // Keeps the leftmost start seen between 1 and 200 points, with 0 for none yet. textMove()
        // returns to it after a very large move to the left.
        if (m_t.fineX > 10000 && m_t.fineX < 2000000 && (m_t.lineStartX == 0 || m_t.fineX < m_t.lineStartX))
            m_t.lineStartX = m_t.fineX;
    }

    void clearForMatrix() {
        m_t.correction = m_t.wordSpacing = m_t.charCount = m_t.pendingCols = 0;
        m_t.overprint = false;
    }

    bool textMatrix() {
        const Ops ops = operands(0);
        std::copy(ops.begin(), ops.end(), m_t.tm.begin());
        const int a = ops[0], b = ops[1], c = ops[2], d = ops[3];
        if ((a == 0 && b >= 800) || (a > 0 && a < b)) {
            // For a turned or steeply slanted matrix the scales come from c and b: b = 1180 and c
            // = -1000 give scaleX 1250 and scaleY 1000.
            m_t.scaleX = static_cast<int>(std::abs(std::int64_t{c}) * 125 / 100);
            m_t.scaleY = static_cast<int>(std::abs(std::int64_t{b}) * 100 / 118);
        } else if (a == 0) {
            m_t.scaleX = std::abs(c);
            m_t.scaleY = std::abs(b);
        } else {
            m_t.scaleX = std::abs(a);
            m_t.scaleY = std::abs(d);
        }
        // A quarter turn: a and d are zero, and b and c nearly cancel, as 1000 and -1000 do. While
        // it holds, line steps move x instead of y.
        m_t.turned = a == 0 && d == 0 && (b < 0 || c < 0) && std::abs(b + c) < 8 && m_c.pdf.walk.rotation == 0;
        clearForMatrix();
        m_t.cmMark = false;
        m_t.lastOperand = ops[4];
        if (a == 100 && d == 100 && ops[4] == 0 && ops[5] == 0) return false;
        placeAt(ops[4], ops[5]);
        return true;
    }

    bool concatMatrix() {
        const Ops ops = operands(0);
        m_t.turned = false;
        clearForMatrix();
        m_t.lastOperand = ops[4];
        m_t.inText = false;
        m_t.cmMark = true;
        if (ops[0] == 100 && ops[3] == 100 && ops[4] == 0 && ops[5] == 0) return false;
        const auto g = m_t.gm;
        const std::int64_t a = ops[0], b = ops[1], c = ops[2], d = ops[3];
        // The bound keeps the next product in range: an int times 1000000000 stays below 2.2e18,
        // so the sum of two such products fits into 64 bits.
        auto cut = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1000000000, 1000000000)); };
        // The new matrix is multiplied in front of the current one, from the copy g, so entries
        // already written do not affect later ones. "1 0 0 1 72 720 cm" on the identity gives
        // next[4] = 7200 and next[5] = 72000.
        std::array<int, 6> next = g;
        next[0] = cut((a * g[0] + b * g[2]) / 100);
        next[1] = cut((a * g[1] + b * g[3]) / 100);
        next[2] = cut((c * g[0] + d * g[2]) / 100);
        next[3] = cut((c * g[1] + d * g[3]) / 100);
        next[4] = cut((std::int64_t{ops[4]} * g[0] + std::int64_t{ops[5]} * g[2]) / 100 + g[4]);
        next[5] = cut((std::int64_t{ops[4]} * g[1] + std::int64_t{ops[5]} * g[3]) / 100 + g[5]);
        m_t.gm = next;
        m_t.tm = {100, 0, 0, 100, 0, 0};
        placeAt(0, 0);
        return true;
    }

    // Td and TD; the vertical move in 1/10000 point.
    std::int64_t textMove(bool capital) {
        // Both operands are read in the finer unit, 1/10000 point: "0 -12 Td" at scale 100 gives
        // dy = -120000, which lowers y by 1200 and fineY by 120000.
        const Ops ops = operands(2);
        const std::int64_t tx = ops[0], ty = ops[1];
        std::int64_t dx = m_t.scaleX * tx / 100;
        std::int64_t dy = m_t.scaleY * ty / 100;
        m_t.lastOperand = ops[0];
        if (dx < 3000) m_t.smallMove = true;
        if (dx < -10000) m_t.correction = 0;
        if (tx < -8000 || tx > 10000) m_t.farMove = 9;
        if (absolute(ty) > 1400) m_t.charCount = m_t.pendingCols = 0;
        m_t.overprint = false;
        // An eighth of the font size: halfSize 600 (12 points) gives 15000, or 1.5 points. A
        // shorter move that is level or close to diagonal marks overprint.
        const std::int64_t small = 25LL * m_t.halfSize;
        if (absolute(tx) < small && absolute(ty) < small && (tx != 0 || ty != 0) &&
            (absolute(tx - ty) < 20 || absolute(tx + ty) < 20 || ty == 0))
            m_t.overprint = true;
        if (m_c.pdf.fonts.current.font_vertical && dy > 0 && dy < 150000) dy = dy * 2 / 5;
        if (m_t.turned && dx == 0) {
            m_t.x = clampedPosition(m_t.x - dy / 70);
        } else {
            m_t.x = clampedPosition(m_t.x + dx / 100);
            m_t.y = clampedPosition(m_t.y + dy / 100);
            m_t.fineX = clampedFine(m_t.fineX + dx);
            m_t.fineY = clampedFine(m_t.fineY + dy);
        }
        if (dx < -9500000) m_t.x = clampedPosition(m_t.lineStartX / 100);
        if (dx > 9500000 || m_mode == 9) m_t.x = clampedPosition(m_t.fineX / 100);
        // setCell() snaps y to its row while fineY keeps the exact sum of the moves. After more
        // than 15 points, or in modes above 7, y is taken from fineY again, so the snapping does
        // not add up.
        if ((absolute(dy) > 150000 || m_mode > 7) && m_t.fineY != 0) m_t.y = clampedPosition(m_t.fineY / 100);
        if (absolute(dy) > 500000 && m_t.y != 0) m_t.smallMove = true;
        if (capital && dy > -150000 && dy < -10000) m_t.leading = static_cast<int>(dy);
        pendingColumns(tx, dx);
        // Cleared only now, because pendingColumns() still needs the count of the text before the
        // move.
        m_t.charCount = 0;
        return dy;
    }

    void pendingColumns(std::int64_t tx, std::int64_t dx) {
        if (!displayKeepsColumns(m_mode) || m_t.scaleX <= 200 || m_t.charCount <= 0 || tx <= 1000 || m_t.x <= 1000)
            return;
        // n is the columns the move spans, m an estimate of those the shown characters took. With
        // n = 40, scaleX 1200 and 21 characters, m is 42, s is 48000 and v = 1 + 2 - 21 + 40 = 22.
        // An odd v is lowered to the next even number.
        const std::int64_t n = dx / kMoveDivisor / kColumnDivisor / 100;
        const std::int64_t m = std::int64_t{m_t.charCount} * m_t.scaleX / 600;
        if (!(m > n && n > 1)) return;
        const std::int64_t s = m_t.scaleX * n;
        std::int64_t v = (s >> 15) + (s >> 14) - m_t.charCount + n;
        v &= ~std::int64_t{1};
        if (v > 0) m_t.pendingCols = static_cast<int>(std::min<std::int64_t>(m_t.pendingCols + v, kLastColumn));
    }

    void nextLine() {
        m_t.correction = m_t.charCount = m_t.pendingCols = 0;
        m_t.overprint = false;
        if (m_t.turned) {
            m_t.x = clampedPosition(m_t.x + 1000);
        } else {
            m_t.y = clampedPosition(m_t.y - kRowHeight);
            m_t.fineY = clampedFine(m_t.fineY + m_t.leading);
        }
        if (m_mode > 7) {
            // y has dropped by one row and fineY by the real leading; the lower of the two wins,
            // and both are set to it so that they start the next line equal.
            const int low = static_cast<int>(std::min<std::int64_t>(m_t.y, m_t.fineY / 100));
            m_t.y = low;
            m_t.fineY = std::int64_t{low} * 100;
        }
    }

    void tinyReposition() {
        // A step below a third of the last advance and below 1.5 points in both directions is
        // undone and the text returns to the line's start column. An advance of 300 gives a reach
        // of 100; an advance of 0 turns the check off.
        const int reach = std::min(m_t.advance / 3, 150);
        if (std::abs(m_t.x - m_t.prevX) < reach && std::abs(m_t.y - m_t.prevY) < reach && m_t.x != m_t.prevX) {
            m_t.tinyRepos = true;
            m_t.x = m_t.prevX;
            m_t.y = m_t.prevY;
            m_t.smallMove = false;
            m_t.col = m_t.lineStartCol;
        }
    }

    // Display mode 2 shows the operators instead of the layout: T* starts
    // a row marked '*' whose text begins at column 22, a Td before a
    // literal that begins with a digit leaves a tab cell, and any other
    // move starts a row with the 21 stream bytes that end with its
    // operator and a ':'.
    void structureRow(Move move) {
        const int lastRow = m_c.cells.n_tbl - 3;
        if (move == Move::td) {
            int k = m_i + 2;
            while (at(k) == ' ' || at(k) == '\r' || at(k) == '\n') ++k;
            if (at(k) == '(' && isDigit(at(k + 1))) {
                m_grid.put(m_t.col++, m_t.row, '\t');
                return;
            }
        }
        // At the last usable row the number stays, so later operators clear and overwrite that
        // row.
        if (m_t.row < lastRow) ++m_t.row;
        m_t.maxRow = std::max(m_t.maxRow, m_t.row);
        m_grid.clearRows(m_t.row, m_t.row + 1);
        if (move == Move::tStar) {
            m_grid.put(0, m_t.row, '*');
            for (int col = 1; col <= 20; ++col) m_grid.put(col, m_t.row, ' ');
        } else {
            for (int k = 0; k < 21; ++k) {
                // The last of the 21 bytes, k = 20, is at m_i + 1, the operator's second letter.
                // Positions before the buffer read as 0 and show as spaces.
                const unsigned char b = at(m_i + 2 - 21 + k);
                m_grid.put(k, m_t.row, b < 0x20 ? ' ' : b);
            }
        }
        m_grid.put(21, m_t.row, ':');
        m_t.col = 22;
        m_t.lineStartCol = 22;
    }

    void setCell(bool afterTd, std::int64_t dy) {
        const int newCol = std::max((m_t.x - m_t.originX) / kCellWidth / kColumnDivisor, 1);
        if (m_t.tinyRepos) {
            m_t.col = m_t.lineStartCol;
            m_t.fineX = std::int64_t{m_t.x} * 100;
        } else if (afterTd && newCol > m_t.col - 1 && newCol < m_t.col + 3 && dy > -30000 && m_t.twoByteCount > 5) {
            if (displayKeepsColumns(m_mode) && !m_t.smallMove) m_t.fineX = std::int64_t{m_t.x} * 100;
        } else {
            m_t.col = newCol;
        }
        m_t.rowOffset = std::clamp(kRowsPerPage - (m_t.y - m_t.originY) / kRowHeight, 0, kRowsPerPage);
        m_t.row = std::min(m_t.pageBase + m_t.rowOffset, m_c.cells.n_tbl - 3);
        m_t.maxRow = std::max(m_t.maxRow, m_t.row);
        // Taken before the correction is added, so a return to the line's start goes to the
        // uncorrected column.
        m_t.lineStartCol = std::clamp(m_t.col, 0, kLastColumn);
        // Puts y at a fixed height of 500 within its row, so texts on nearly the same baseline
        // continue from one value. fineY is not touched and keeps the exact height.
        m_t.y = m_t.originY + 500 + kRowHeight * (kRowsPerPage - m_t.rowOffset);
        if (displayKeepsColumns(m_mode) && !m_c.pdf.fonts.current.font_vertical) {
            m_t.col += m_t.correction;
            m_t.correction = 0;
        }
        if (m_t.col < 0) {
            m_t.col = 0;
            m_t.x = m_t.originX;
        }
        // Tested before the column is cut to the limit on the next line.
        if (m_t.col >= kLastColumn) m_t.lineFull = true;
        m_t.col = std::min(m_t.col, kLastColumn);
    }

    Conversion& m_c;
    PdfTextState& m_t;
    PdfPageGrid m_grid;
    const std::string& m_buf;
    int m_n;
    int m_mode;
    int m_i = 0;
    // The pending operand with its opening mark, '(' '<' or '[', kept from step to step until a
    // show operator uses it or a new string replaces it.
    std::string m_str;
};

}  // namespace

void PdfStartPageText(PdfTextState& t, int pageBase) {
    t.pageBase = pageBase;
    t.gm = {100, 0, 0, 100, 0, 0};
    std::fill(t.tm.begin(), t.tm.end(), 0);
    t.tm[0] = t.tm[3] = 100;
    // y and fineY have to be set as a pair, fineY at 100 times y. The depth of 0 below drops any q
    // the previous page left open.
    t.y = 210000;
    t.fineY = 21000000;
    t.rowOffset = 0;
    t.orientation = 0;
    t.gdepth = 0;
    t.turned = false;
    t.twoByteCount = 0;
    t.charCount = 0;
    t.pendingCols = 0;
    t.overprint = false;
    t.besideVertical = false;  // a vertical column ends with its page
}

void PdfRunContent(Conversion& c, int n) { ContentRun(c, n).run(); }

}  // namespace convert::pdf
