#include "convert/rtf/rtf_to_text.h"
#include "platform/hex_digit.h"

#include "codecs/text/code_point_sjis.h"
#include "convert/char_convert.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace convert::rtf {

namespace {

constexpr int kSuppressed = 1000;  // a column this far suppresses the line's text
constexpr int kColumnWrap = 500;
constexpr int kCellBounds = 20;
constexpr int kTwipsPerColumn = 88;
constexpr int kMaxColumn = 250;
constexpr std::size_t kHighlightReach = 20;

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The byte of "\'hh" at `i`, or -1.
int escapedByte(std::string_view in, std::size_t i) {
    if (i + 3 >= in.size() || in[i] != '\\' || in[i + 1] != '\'') return -1;
    const int hi = platform::hexDigitValue(static_cast<unsigned char>(in[i + 2]));
    const int lo = platform::hexDigitValue(static_cast<unsigned char>(in[i + 3]));
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

class RtfPass {
public:
    RtfPass(Conversion& c, std::size_t start)
        : m_c(c), m_in(c.in_buf.data(), std::min(c.in_buf.size(), static_cast<std::size_t>(std::max(c.read_size, 0)))),
          m_pos(start), m_outEnd(static_cast<std::size_t>(std::max(c.settings.outdata - 2, 0))) {
        for (int i = 0; i < kCellBounds; ++i) m_cellPos[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 10);
    }
    void run();
    void runSource();

private:
    unsigned char at(std::size_t i) const { return i < m_in.size() ? static_cast<unsigned char>(m_in[i]) : 0; }
    bool ended() const { return m_pos >= m_in.size() || at(m_pos) == 0 || at(m_pos) == 0x1A || m_c.out.pos >= m_outEnd; }
    void put(std::string_view s) {
        for (const char ch : s)
            if (m_c.out.pos < m_outEnd) m_c.out.buf[m_c.out.pos++] = ch;
    }
    void putText(char ch);
    void padTo(int column);
    void keyword();
    // Skips what follows a keyword's letters: its number up to a blank (eaten
    // with the line end after it), a line end, a byte of 0x80 and above, or
    // a backslash or brace.
    void skipParameter(std::size_t from);
    void skipToSemicolon(std::size_t from);
    // A \uN escape from its number at `from`: the character in Shift-JIS,
    // then its stand-in characters skipped; a character Shift-JIS lacks
    // keeps its stand-ins.
    void unicodeEscape(std::size_t from);
    int columnOfTwips(std::size_t from) const;

    Conversion& m_c;
    std::string_view m_in;
    std::size_t m_pos;
    std::size_t m_outEnd;
    int m_depth = 0;
    bool m_show = false;
    // The depth of the table or destination group being read (fonts,
    // styles, colours, lists, document information, "\*" groups), whose
    // words never show; 0 outside one.
    int m_hiddenFrom = 0;
    void hideGroup() {
        if (m_hiddenFrom == 0 || m_depth < m_hiddenFrom) m_hiddenFrom = std::max(m_depth, 1);
        m_show = false;
    }
    bool m_inRow = false;
    std::uint8_t m_cellxCount = 0;  // boundaries defined for the row plus one; 0 no row
    std::uint8_t m_cellIdx = 0;
    int m_column = 0;
    std::array<std::uint8_t, kCellBounds> m_cellPos{};
    int m_sjis = 0;  // 1 after a byte above 0x80, 2 on the byte after it
    int m_standIns = 1;  // characters after a \u escape for readers without Unicode (\ucN)
};

void RtfPass::putText(char ch) {
    if (!m_show || m_hiddenFrom > 0 || m_column >= kSuppressed) return;
    put(std::string_view(&ch, 1));
    if (m_cellxCount > 0 && ++m_column > kColumnWrap) m_column = 0;
}

// Blanks up to `column`, the last one a rule under vertical rules.
void RtfPass::padTo(int column) {
    for (int col = m_column; col < column; ++col) put(col + 1 == column && m_c.settings.vrule ? "|" : " ");
    m_column = column;
}

int RtfPass::columnOfTwips(std::size_t from) const {
    if (at(from) == '-' || !isDigit(at(from)) || !isDigit(at(from + 1))) return 0;
    long twips = 0;
    for (std::size_t i = from; isDigit(at(i)) && twips < 1000000; ++i) twips = twips * 10 + (at(i) - '0');
    return static_cast<int>(std::min<long>(twips / kTwipsPerColumn + 1, kMaxColumn));
}

void RtfPass::skipParameter(std::size_t from) {
    std::size_t i = from;
    while (i < m_in.size()) {
        const unsigned char b = at(i);
        if (b >= 0x80 || b == '\\' || b == '{' || b == '}') break;
        if (b == ' ') {
            ++i;
            if (at(i) == '\r') ++i;
            if (at(i) == '\n') ++i;
            break;
        }
        if (b == '\r' || b == '\n') {
            i += b == '\r' && at(i + 1) == '\n' ? 2 : 1;
            break;
        }
        ++i;
    }
    m_pos = i;
}

void RtfPass::skipToSemicolon(std::size_t from) {
    std::size_t i = from;
    while (i < m_in.size() && at(i) != ';' && at(i) != '\\' && at(i) != '{' && at(i) != '}') ++i;
    m_pos = at(i) == ';' ? i + 1 : i;
}

void RtfPass::unicodeEscape(std::size_t from) {
    std::size_t i = from + (at(from) == '-' ? 1 : 0);
    long value = 0;
    while (isDigit(at(i)) && value < 1000000) value = value * 10 + (at(i++) - '0');
    if (at(from) == '-') value = 65536 - value;
    if (at(i) == ' ') ++i;
    m_pos = i;
    const std::uint16_t sjis = value > 0 && value < 65536 ? codecs::text::sjisOfCodePoint(static_cast<std::uint32_t>(value)) : 0;
    if (sjis == 0) return;
    if (m_show) {
        if (sjis > 0xFF) putText(static_cast<char>(sjis >> 8));
        putText(static_cast<char>(sjis & 0xFF));
    }
    for (int n = 0; n < m_standIns && !ended(); ++n) {
        if (escapedByte(m_in, m_pos) >= 0) m_pos += 4;
        else if (at(m_pos) != '\\' && at(m_pos) != '{' && at(m_pos) != '}') ++m_pos;
        else break;
    }
}

// The keyword at m_pos (a backslash and a letter or a quote).
void RtfPass::keyword() {
    const std::size_t start = m_pos + 1;
    if (at(start) == '\'') {
        const int byte = escapedByte(m_in, m_pos);
        m_pos += 4;
        if (byte < 0 || !m_show) return;
        putText(static_cast<char>(byte));
        const unsigned char next = at(m_pos);
        if (next > ' ' && next != '\\' && next != '{' && next != '}') {
            putText(static_cast<char>(next));
            ++m_pos;
        }
        return;
    }
    std::size_t end = start;
    while (isLetter(at(end))) ++end;
    const std::string_view word = m_in.substr(start, end - start);
    const unsigned char after = at(end);

    if (word == "par") {
        if (!m_inRow) put("\r\n");
        m_column = 0;
    } else if (word == "tab") {
        put("\t");
    } else if (word == "page") {
        put("\r\n<page>\r\n");
    } else if (word == "sect") {
        put("\r\n<Section>\r\n");
        m_inRow = false;
    } else if (word == "trowd") {
        m_cellPos[0] = 0;
        m_inRow = true;
        m_cellxCount = m_cellIdx = 1;
        m_column = 0;
    } else if (word == "trleft") {
        m_cellPos[0] = static_cast<std::uint8_t>(columnOfTwips(end));
    } else if (word == "cellx") {
        if (m_cellxCount >= 1 && m_cellxCount < kCellBounds) m_cellPos[m_cellxCount] = static_cast<std::uint8_t>(columnOfTwips(end));
        ++m_cellxCount;
    } else if (word == "intbl") {
        if (m_cellxCount == 1) m_cellxCount = 2;
        const int indent = m_cellPos[0];
        if (m_cellxCount > 0 && indent > 1 && indent > m_column) {
            m_column = 0;
            padTo(indent);
        }
        m_inRow = true;
    } else if (word == "cell") {
        if (m_cellxCount == 0 && m_column < kSuppressed) {
            put("\t");
        } else {
            const int bound = m_cellIdx < kCellBounds ? m_cellPos[m_cellIdx] : 0;
            ++m_cellIdx;
            if (bound > m_column) padTo(bound);
        }
    } else if (word == "row") {
        if (m_column < kSuppressed) put("\r\n");
        m_cellIdx = 1;
        m_inRow = false;
        m_column = 0;
        m_cellxCount = m_cellxCount > 1 ? 1 : 0;
    } else if (word == "rdblquote") {
        put("\"");
        if (m_cellxCount > 0) ++m_column;
    } else if (word == "pict" && after == '\\') {
        put("\x81\xA0");
    } else if ((word == "fs" && isDigit(after)) || word == "insrsid" || word == "charrsid") {
        m_show = true;
    } else if (word == "u" && (isDigit(after) || after == '-')) {
        return unicodeEscape(end);
    } else if ((word == "f" || word == "cf" || word == "af" || word == "uc") && isDigit(after)) {
        if (word == "uc") m_standIns = at(end) - '0';
        if (m_pos == 0 || at(m_pos - 1) != '{') m_show = true;
    } else if (word == "fonttbl" || word == "stylesheet" || word == "colortbl" || word == "listtable" ||
               word == "listoverridetable" || word == "info" || word == "listtext") {
        hideGroup();
    } else if (word.starts_with("lchar")) {
        m_show = false;
    } else if ((word == "dbch" || word == "loch" || word == "hich" || word == "rtlch" || word == "ltrch") && m_pos > 0 &&
               at(m_pos - 1) == '{') {
        // A group of one run of text, as office suites write them.
        m_show = true;
    } else if (word == "plain") {
        m_depth = 1;
    } else if (word == "snext" || word == "sbasedon" || word == "sautoupd" || word.starts_with("level")) {
        return skipToSemicolon(end);
    } else if (word == "sl" && after == '-') {
        const bool oneDigit = at(end + 1) >= '0' && at(end + 1) <= '3' && at(end + 2) == '\\';
        const bool twoDigits = at(end + 1) >= '0' && at(end + 1) <= '3' && isDigit(at(end + 2)) && !isDigit(at(end + 3));
        if (oneDigit || twoDigits) {
            if (m_column >= 1 && m_column <= 49) m_c.out.pos -= std::min<std::size_t>(static_cast<std::size_t>(m_column), m_c.out.pos);
            if (m_column < 50) m_column = kSuppressed;
        }
    }
    skipParameter(end);
}

void RtfPass::run() {
    while (!ended()) {
        const unsigned char b = at(m_pos);
        m_sjis = m_sjis == 1 ? 2 : b > 0x80 ? 1 : 0;
        if (m_sjis == 2) {
            // The second byte of a character is text, also when it is a
            // brace or a backslash.
            if (b == '{') m_c.in_buf[m_pos] = ' ';
            putText(static_cast<char>(b));
            ++m_pos;
            continue;
        }
        const unsigned char next = at(m_pos + 1);
        if (b == '{') {
            if (++m_depth > 1) m_show = false;
        } else if (b == '}') {
            m_depth = std::max(m_depth - 1, 0);
            m_show = m_depth < 2;
            if (m_depth < m_hiddenFrom) m_hiddenFrom = 0;
        } else if (b == 0xFF) {
            ++m_pos;
        } else if (b == '\\' && (next == '\\' || next == '{' || next == '}')) {
            // An escaped backslash or brace is the character itself.
            putText(static_cast<char>(next));
            ++m_pos;
        } else if (b == '\\' && next == '*') {
            hideGroup();
            ++m_pos;
        } else if (b == '\\' && (isLetter(next) || next == '\'')) {
            keyword();
            continue;
        } else if (b != '\r' && b != '\n') {
            putText(static_cast<char>(b));
        }
        ++m_pos;
    }
    m_c.out.buf[std::min(m_c.out.pos, m_c.out.cap - 1)] = 0;
}

// The source as it stands; under vertical rules the escapes of Japanese
// characters become their bytes, and with Shift held the highlighted runs
// of a marked-up text start their own lines.
void RtfPass::runSource() {
    std::size_t highlightAt = std::string_view::npos;
    bool trailNext = false;
    while (!ended()) {
        const std::string_view rest = m_in.substr(m_pos);
        if (m_c.settings.vrule && m_c.settings.shift_down) {
            const bool highlight = rest.substr(0, 11) == "\\highlight1" && at(m_pos + 11) == '\\';
            const bool anyHighlight = rest.substr(0, 10) == "\\highlight" && (at(m_pos + 10) == '0' || at(m_pos + 10) == '1');
            const bool nearHighlight = highlightAt != std::string_view::npos && m_pos - highlightAt <= kHighlightReach;
            if (highlight || (rest.substr(0, 5) == "\\fs2 " && !nearHighlight)) put("\r\n");
            if (anyHighlight) highlightAt = m_pos;
        }
        const int byte = m_c.settings.vrule ? escapedByte(m_in, m_pos) : -1;
        // A lead byte whose trail is written as an escaped backslash stays
        // source, so that the pair is not split.
        const bool lead = byte >= 0 && IsSjisLeadByte(static_cast<unsigned char>(byte));
        const bool japanese = (lead && m_in.substr(m_pos + 4, 2) != "\\\\") || (byte >= 0xA0 && byte <= 0xDF);
        if (byte >= 0 && (trailNext || japanese)) {
            const char ch = static_cast<char>(byte);
            put(std::string_view(&ch, 1));
            trailNext = !trailNext && lead;
            m_pos += 4;
            continue;
        }
        trailNext = false;
        put(m_in.substr(m_pos, 1));
        ++m_pos;
    }
    m_c.out.buf[std::min(m_c.out.pos, m_c.out.cap - 1)] = 0;
}

}  // namespace

void convertRtf(Conversion& c, std::size_t start) {
    if (c.out.cap == 0) return;
    RtfPass pass(c, start);
    if (c.settings.src_view >= 2) {
        if (c.settings.src_view == 2 || c.settings.src_view >= 4) appendText(c.out, "*\r\n");
        pass.runSource();
    } else {
        pass.run();
    }
}

void convertRtfFile(Conversion& c) {
    c.read_pos = 0;
    convertRtf(c, 0);
}

}  // namespace convert::rtf
