/*
 * Reads markup bytes forward and turns them into plain text with Shift-JIS characters. A loop
 * hands what it reads to the tag, entity, escape or text step, and these write straight to the
 * output or, while inTable is set, into the grid, which writeTable sends on later. Opening marks
 * wait for the next text, and link addresses are collected for a list after the page. A second
 * entry point, runSource, keeps the markup itself. One object serves one run, as neither entry
 * point sets the position back.
 */
#include "convert/html/markup_pass.h"

#include "convert/char_convert.h"
#include "convert/html/entities.h"

#include <algorithm>
#include <cstdio>

namespace convert::html {

namespace {

constexpr long kMaxRounds = 1000000;
constexpr std::size_t kTagBytes = 1000;
constexpr std::size_t kCommentBytes = 10000;
// Room for the longest name in the entity table with its closing mark: "hellip;" is exactly seven
// bytes, so a longer name needs a larger limit here.
constexpr std::size_t kEntityBytes = 7;
constexpr int kJisPairs = 500;
constexpr std::size_t kLinksStored = 640;
constexpr std::size_t kValueBytes = 635;
constexpr int kImageBelow = 631;
constexpr int kMarkBelow = 633;
constexpr int kValueBelow = 635;
constexpr int kRuleLength = 78;
constexpr std::string_view kAddressHeader = "\n\n--address----------------------------------\n\n";

bool isBlankOrBreak(unsigned char b) { return b == ' ' || b == '\r' || b == '\n'; }
bool isLineEndOrTab(unsigned char b) { return b == '\r' || b == '\n' || b == '\t'; }

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lowerCase);
    return out;
}

// The two characters of link n's mark: "01".."99", then "A0".."Z9", then
// "a0" on.
std::string linkMark(int n) {
    // The offsets join the ranges: 100 has tens 10, and 10 + '7' is 'A'; 359 gives "Z9"; 360 has
    // tens 36, and 36 + '=' is 'a'. Marks stay distinct up to 640, the highest number addLink
    // passes.
    const int tens = n / 10;
    const char first = static_cast<char>(n < 100 ? tens + '0' : n < 360 ? tens + '7' : tens + '=');
    return {first, static_cast<char>(n % 10 + '0')};
}

// The number after `name=` in a td tag, located as the engine always
// has: relative to the first "td" of the tag. 1 when absent.
int spanOf(const std::string& lower, std::string_view name) {
    const std::size_t td = lower.find("td");
    const std::size_t at = lower.find(name);
    if (td == std::string::npos || at == std::string::npos || at <= td) return 1;
    // With "td" at the start of the tag, diff is also the index of the name. For td colspan="3" it
    // is 3, so i becomes 3 + 7 + 1 = 11, the quote there is stepped over and the digit at 12 gives
    // 3. At most two digits are read.
    const std::size_t diff = at - td;
    if (diff > 249 || diff + 2 >= lower.size()) return 1;
    std::size_t i = diff + name.size() + 1;
    if (i < lower.size() && lower[i] == '"') ++i;
    const auto digit = [&](std::size_t k) { return k < lower.size() && lower[k] >= '0' && lower[k] <= '9'; };
    if (!digit(i)) return 1;
    int value = lower[i] - '0';
    if (digit(i + 1)) value = value * 10 + (lower[i + 1] - '0');
    return value;
}

}  // namespace

// m_in is a view of in_buf, so that buffer must not be reallocated while the pass lives; a
// negative size reads nothing. The line limit is 164 less 20 per step of txtsiz, so 3 gives 104,
// and from 5 on it is 64. The bar needs html_mode 0, the 0x08 separator does not.
MarkupPass::MarkupPass(Conversion& c, const MarkupDialect& dialect, TableGrid& grid, int htmlOpt, int size)
    : m_c(c), m_dialect(dialect), m_grid(grid),
      m_in(c.in_buf.data(), std::min(c.in_buf.size(), static_cast<std::size_t>(std::max(size, 0)))),
      m_outLimit(static_cast<std::size_t>(std::max(c.settings.outdata, 0))),
      m_lineLimit(c.settings.txtsiz < 5 ? 164 - 20 * std::max(c.settings.txtsiz, 0) : 64),
      m_separator(htmlOpt == 2 ? '\x08' : htmlOpt == 1 && c.settings.html_mode == 0 ? '|' : ' '),
      m_marks(c.settings.html_mode == 0) {}

void MarkupPass::run() {
    m_c.out.put('\n');
    if (at(0) == 0xEF) m_pos = 3;
    const bool keepLineEnds = m_c.settings.vrule;
    for (long rounds = 0; m_pos < m_in.size() && rounds < kMaxRounds && !outFull(); ++rounds) {
        if (m_grid.full) writeTable(true);
        unsigned char ch = at(m_pos++);
        if (ch == '\t') {
            if (m_pos >= m_in.size()) break;
            ch = at(m_pos++);
        }
        // Outside "pre", list items and the vertical rule setting, a run of line ends and TABs is
        // dropped with the blanks after it, and ch becomes the first byte beyond: A, CR, LF, two
        // blanks, B is written as AB.
        if (isLineEndOrTab(ch) && !m_pre && !m_listItem && !keepLineEnds) {
            while (m_pos < m_in.size() && isLineEndOrTab(at(m_pos))) ++m_pos;
            while (m_pos < m_in.size() && (at(m_pos) == ' ' || at(m_pos) == '\t')) ++m_pos;
            if (m_pos >= m_in.size()) break;
            ch = at(m_pos++);
        }
        if (m_grid.inTable && m_grid.atEnd()) {
            if (m_grid.rowLine > 2) m_grid.rowLine -= 2;
            writeTable(true);
        }
        if (ch == '<') readTag();
        else if (ch == '&') entity();
        else if (ch == 0x1B) escape();
        else if (ch == '\t' && m_grid.inTable) emitText("    ");
        else if (!m_style) textByte(ch);
        if (ch == 0xFF) break;
    }
    // A page that breaks off inside a table still shows the table.
    writeTable(false);
    writeAddressList();
}

void MarkupPass::writeTable(bool keepWidths) { m_grid.writeOut(m_c.out, m_outLimit, m_separator, keepWidths); }

// A 0 in m_code means undecided. ch stands just before m_pos, so m_pos + 2 is the byte after a
// three-byte character: E3 81 82 E3 gives 5, handled as UTF-8, while 82 A0 gives 6, Shift-JIS. The
// guess then holds until readTag clears it.
int MarkupPass::guessCode(unsigned char ch) {
    if (m_code == 0) {
        const unsigned char later = at(m_pos + 2);
        m_code = ch >= 0xE0 && (later >= 0xE0 || later == '<' || later == '"') ? 5 : 6;
    }
    return m_code;
}

void MarkupPass::textByte(unsigned char ch) {
    if (ch == '\r') {
        if (!m_grid.inTable && at(m_pos) != '\r' && at(m_pos) != '\n') lineBreak();
        return;
    }
    if (ch == '\n') return lineBreak();
    if (ch >= 0x80 && !m_noConvert && m_c.settings.text_format == 0) {
        const int code = guessCode(ch);
        if (ch >= 0xF0 && (code == 1 || code == 5)) {
            // Four-byte UTF-8 lies outside what CP932 holds.
            m_pos = std::min(m_pos + 3, m_in.size());
            return emitText("?");
        }
        unsigned char mb[2] = {0, 0};
        if (const int used = ConvertCharToSjis(ch, at(m_pos), at(m_pos + 1), code, m_unconverted, false, mb); used > 0) {
            m_pos = std::min(m_pos + static_cast<std::size_t>(used), m_in.size());
            if (mb[0] == 0) return;
            return emitText(std::string_view(reinterpret_cast<const char*>(mb), mb[1] == 0 ? 1 : 2));
        }
    }
    if (ch >= 0x80) ++m_unconverted;
    if (ch == 0xFF) return;
    const char byte = static_cast<char>(ch);
    emitText(std::string_view(&byte, 1));
}

// Only one opening mark can wait, and a later one replaces it. A list mark (4) is dropped when the
// table it was meant for has ended. The bytes go to store and not to storeText, so a cell line is
// not wrapped inside a mark.
void MarkupPass::flushPendingMarker() {
    static constexpr std::string_view kMarkers[] = {"", " [", "<<", " <", " *"};
    const int marker = m_pendingMarker;
    m_pendingMarker = 0;
    if (marker == 0 || (marker == 4 && !m_grid.inTable)) return;
    for (const char b : kMarkers[marker]) m_grid.inTable ? static_cast<void>(m_grid.store(static_cast<unsigned char>(b))) : static_cast<void>(m_c.out.put(b));
}

// Clearing m_justBroke lets the next "dt", "dd" or "li" start a line again: directly after "/dt>"
// a "dd" adds no second break, but with text between the two it does.
void MarkupPass::emitText(std::string_view bytes) {
    flushPendingMarker();
    for (const char b : bytes) {
        if (m_grid.inTable) storeText(static_cast<unsigned char>(b));
        else m_c.out.put(b);
    }
    m_justBroke = false;
}

// Markers bypass the line wrap of storeText, so their length is bounded here: one that starts
// below its own limit is cut off once planeIndex reaches 635. A pending opening mark is not
// written first, as emitText would do.
void MarkupPass::emitMarker(std::string_view bytes, int belowPlane) {
    if (!m_grid.inTable) {
        for (const char b : bytes) m_c.out.put(b);
    } else if (m_grid.planeIndex < belowPlane) {
        for (const char b : bytes)
            if (m_grid.planeIndex < kValueBelow) m_grid.store(static_cast<unsigned char>(b));
    }
    m_justBroke = false;
}

// A text byte in the current cell line: a full line continues on the
// next (never between the two bytes of a character), and a line near its
// end breaks before a word that would not fit.
void MarkupPass::storeText(unsigned char b) {
    if (m_grid.atEnd()) return;
    if (m_grid.planeIndex >= m_lineLimit && !m_grid.trailPending()) m_grid.nextCellLine();
    if (!m_grid.store(b)) return;
    wrapAfter(b);
}

// With a limit of 104 and 98 bytes stored, the next 7 input bytes are searched: unless one is a
// blank, stop, comma or high byte, the word is taken not to fit and the cell line ends here. width
// then grows by the 6 places left unused.
void MarkupPass::wrapAfter(unsigned char b) {
    const int stored = m_grid.planeIndex;
    if (stored < m_lineLimit - 8 || (b != ' ' && b != '.' && b != ',') || at(m_pos) == ' ') return;
    const std::size_t look = static_cast<std::size_t>(std::max(m_lineLimit - stored + 1, 0));
    for (std::size_t i = 0; i < look && m_pos + i < m_in.size(); ++i) {
        const unsigned char next = at(m_pos + i);
        if (next == ' ' || next == '.' || next == ',' || next >= 0x80) return;
    }
    m_grid.width += m_lineLimit - stored;
    m_grid.nextCellLine();
}

void MarkupPass::lineBreak() {
    if (m_grid.inTable) m_grid.nextCellLine();
    else m_c.out.put('\n');
}

void MarkupPass::blockBreak() {
    lineBreak();
    m_justBroke = true;
}

// ends maps each name byte to the input position after it, because line ends within a name are
// skipped. For nbsp followed by abc, reading goes on at ends[3], so abc becomes text; with a
// closing ";" everything up to it is consumed. An unknown name writes "&" and leaves m_pos, so its
// bytes follow as text.
void MarkupPass::entity() {
    std::string name;
    std::vector<std::size_t> ends;  // the input position after each name byte
    std::size_t p = m_pos;
    while (name.size() < kEntityBytes && p < m_in.size()) {
        const unsigned char b = at(p++);
        if (b == '\r' || b == '\n') continue;
        name.push_back(static_cast<char>(b));
        ends.push_back(p);
        if (b == ';') break;
    }
    const EntityMatch match = matchEntity(name, !m_c.settings.ascii_fixed, m_dialect.withEnsp);
    if (match.nameLength == 0) return emitText("&");
    const bool closed = !name.empty() && name.back() == ';';
    m_pos = closed ? ends.back() : ends[match.nameLength - 1];
    emitText(match.text);
}

void MarkupPass::escape() {
    const unsigned char b1 = at(m_pos);
    const unsigned char b2 = at(m_pos + 1);
    if (b1 == '$' && (b2 == 'B' || b2 == 'b')) {
        m_pos += 2;
        for (int pairs = 0; pairs < kJisPairs && m_pos < m_in.size(); ++pairs) {
            const unsigned char j1 = at(m_pos);
            const unsigned char j2 = at(m_pos + 1);
            m_pos += 2;
            // A control byte ends the two-byte run, normally that of ESC ( B: its first two bytes
            // were taken as the pair, so one more step passes the B.
            if (j1 < 0x20 || j2 < 0x20) {
                ++m_pos;
                break;
            }
            unsigned char mb[2] = {0, 0};
            ConvertCharToSjis(j1, j2, 0, 2, 0, false, mb);
            if (mb[0] != 0) emitText(std::string_view(reinterpret_cast<const char*>(mb), 2));
        }
        m_pos = std::min(m_pos, m_in.size());
    } else if (b1 == '(' && (b2 == 'B' || b2 == 'J' || b2 == 'b' || b2 == 'j')) {
        m_pos += 2;
    }
}

void MarkupPass::readTag() {
    if (m_in.substr(m_pos, 3) == "!--") {
        // m_pos stops on the "-->" itself, which the loop below then reads as a tag that matches
        // no row in onTag. When no end is found within 10,000 bytes, that stretch is skipped.
        const std::size_t end = m_in.substr(m_pos, kCommentBytes).find("-->");
        m_pos = end == std::string_view::npos ? std::min(m_pos + kCommentBytes, m_in.size()) : m_pos + end;
    }
    std::string& tag = m_tag;
    tag.clear();
    bool inEscape = false;
    while (m_pos < m_in.size() && tag.size() < kTagBytes) {
        const char b = m_in[m_pos++];
        if (b == '\r' || b == '\n') continue;
        // Inside a JIS escape the byte of ">" can be half of a character, so it does not end the
        // tag; the next ESC or a blank leaves that state.
        if (b == '\x1B') inEscape = !inEscape;
        else if (b == ' ') inEscape = false;
        tag.push_back(b);
        if (b == '>' && !inEscape) break;
    }
    if (!m_pre)
        while (m_pos < m_in.size() && isBlankOrBreak(at(m_pos))) ++m_pos;
    // Guessed codes last only up to the next tag, so the text after it is judged anew; code 1, set
    // by a UTF-8 charset, is kept.
    if (m_code >= 5) m_code = 0;
    m_lower.assign(tag);
    std::transform(m_lower.begin(), m_lower.end(), m_lower.begin(), lowerCase);
    onTag(tag, m_lower);
}

// The rows gathered so far go out before the newline, which keeps an outer table's text ahead of
// an inner one. Both cases leave inTable false, and the next row or cell tag starts the rows
// again; an outer table resumes in the same way.
bool MarkupPass::openOrCloseTable(const std::string& lower) {
    const bool open = lower.starts_with(m_dialect.table);
    if (!open && !lower.starts_with(m_dialect.endTable)) return false;
    writeTable(false);
    if (open) {
        m_c.out.put('\n');
        ++m_nesting;
        m_grid.clearRowspans();
    } else {
        if (m_nesting != 1) m_c.out.put('\n');
        m_nesting = std::max(m_nesting - 1, 0);
    }
    m_grid.inTable = m_grid.cellOpen = false;
    return true;
}

void MarkupPass::openCell(const std::string& lower) {
    if (!m_grid.inTable) {
        m_c.out.put('\n');
        m_grid.startRows();
    }
    const bool td = lower.find("td") != std::string::npos;
    m_grid.openCell(td ? spanOf(lower, "colspan") : 1, td ? spanOf(lower, "rowspan") : 1);
}

// The tag rows in their order: of those down to "ol"/"ul" the first that
// matches acts; "br", "/div", "li" and "hr" are tested for every tag.
void MarkupPass::onTag(const std::string& tag, const std::string& lower) {
    // Tests are by prefix, so some names carry a ">" or a blank to keep longer tags out: "b>"
    // excludes "body" and "br", "p " excludes "pre", "li>" excludes "link". Check a new row
    // against the prefixes above it.
    const auto is = [&](std::string_view name) { return !name.empty() && lower.starts_with(name); };
    const MarkupDialect& d = m_dialect;
    if (openOrCloseTable(lower)) {
    } else if ((is(d.row) && m_grid.inTable) || is(d.endRow)) {
        m_grid.closeRow();
    } else if (is(d.row)) {
        m_grid.startRows();
    } else if (is(d.cell) || is(d.headCell)) {
        openCell(lower);
    } else if (is(d.endCell) || is(d.endHeadCell)) {
        m_grid.closeCell();
    } else if (is("dt") || is("dd")) {
        if (!m_justBroke) lineBreak();
    } else if (is("/dt>") || is("/dd>") || is("/h1>") || is("/h2>") || is("/h3>") || is("/tit")) {
        blockBreak();
    } else if (is("/pre")) {
        m_pre = false;
    } else if (is("/span") || is("span")) {
    } else if (is("/li>")) {
        m_listItem = false;
        m_justBroke = true;
    } else if (is("/ol>") || is("/ul>")) {
        blockBreak();
    } else if (is("/p>")) {
    } else if (is("p>") || is("p ")) {
        if (!m_grid.inTable) m_c.out.put('\n');
    } else if (is("pre")) {
        m_pre = true;
        lineBreak();
    } else if (is("b>") || is("u>") || is("i>")) {
        if (m_marks) m_pendingMarker = is("b>") ? 1 : is("u>") ? 2 : 3;
    } else if (is("/b>") || is("/u>") || is("/i>")) {
        if (m_marks) emitMarker(is("/b>") ? "] " : is("/u>") ? ">>" : "> ", kValueBelow);
    } else if (is("a") || is("img") || is("area") || is("meta") || is("frame") || is("input")) {
        linksAndPictures(tag, lower);
    } else if (is("/a>")) {
        m_link = false;
    } else if (is("option")) {
        emitMarker("|", kValueBelow);
    } else if (is("style")) {
        m_style = true;
    } else if (is("/style")) {
        m_style = false;
    } else if (is("h1") || is("h2") || is("h3")) {
        emitMarker(is("h1") ? "$:" : is("h2") ? "#:" : ">:", kValueBelow);
    } else if (is("ol") || is("ul")) {
        lineBreak();
    }
    if (is("br")) {
        m_listItem = false;
        lineBreak();
    }
    if (is("/div")) lineBreak();
    if (is("li>") || is("li ")) {
        m_listItem = true;
        if (m_grid.inTable && m_grid.cellOpen) {
            m_grid.nextCellLine();
            m_pendingMarker = 4;
        } else {
            if (!m_justBroke) lineBreak();
            emitMarker("   \x81\x45", kValueBelow);
        }
    }
    if (is("hr")) {
        lineBreak();
        emitMarker(std::string(kRuleLength, '-'), kValueBelow);
        lineBreak();
    }
}

// takeCharset comes before the attribute reads, so values of the same tag already follow the
// declared code. A meta address can lie inside a quoted value, as in content="0;url=a.htm", so it
// is taken from after its "=".
void MarkupPass::linksAndPictures(const std::string& tag, const std::string& lower) {
    const auto is = [&](std::string_view name) { return lower.starts_with(name); };
    const bool meta = is("meta");
    if (is("img")) emitMarker(m_link && !m_grid.inTable ? "<a-img>" : "<image>", kImageBelow);
    if (is("input")) emitMarker("<input>", kImageBelow);
    if (is("a") && !is("area")) m_link = true;
    if (meta && lower.find("charset=") != std::string::npos) takeCharset(lower);
    if (lower.find("nohref") == std::string::npos) {
        std::string address = attributeValue(tag, lower, "href", meta);
        if (address.empty() && is("frame")) address = attributeValue(tag, lower, "src", false);
        if (address.empty() && meta) address = attributeValue(tag, lower, "url", true);
        if (!address.empty()) addLink(address);
    }
    if (const std::string alt = attributeValue(tag, lower, "alt", meta); !alt.empty())
        emitMarker("<<" + alt + ">>", kValueBelow);
    else if (const std::string name = attributeValue(tag, lower, "name", meta); !name.empty())
        emitMarker(" <" + name + "> ", kValueBelow);
}

// The caller must make sure that "charset=" is present, as the result of find is not tested.
// Shift-JIS switches conversion off and the bytes pass as they are; UTF-8 sets code 1. Other names
// leave the guessing in place.
void MarkupPass::takeCharset(const std::string& lower) {
    std::string value = lower.substr(lower.find("charset=") + 8);
    if (!value.empty() && (value[0] == '"' || value[0] == '\'')) value.erase(0, 1);
    std::replace(value.begin(), value.end(), '-', '_');
    if (value.starts_with("utf_8")) {
        m_code = 1;
        m_noConvert = false;
    } else if (value.starts_with("shift_jis") || value.starts_with("x_jis")) {
        m_noConvert = true;
        m_code = 6;
    }
}

std::string MarkupPass::attributeValue(const std::string& tag, const std::string& lower, std::string_view name,
                                       bool afterEquals) {
    // lower has the same length as tag, so an index found in one serves the other and the value
    // keeps its case. In href=x.htm class="q" the quote is 13 bytes past the name, not under 7, so
    // the value starts after "=" and ends at the blank: x.htm.
    const std::size_t at = lower.find(name);
    if (at == std::string::npos) return {};
    const std::size_t after = at + name.size();
    std::size_t start = std::string::npos;
    const std::size_t quote = lower.find('"', after);
    if (!afterEquals && quote != std::string::npos && quote - after < 7) start = quote + 1;
    else if (const std::size_t equals = lower.find('=', after); equals != std::string::npos) start = equals + 1;
    if (start == std::string::npos) return {};
    // The tag text's own closing ">" ends an unquoted value too.
    const std::size_t tagEnd = !tag.empty() && tag.back() == '>' ? tag.size() - 1 : tag.size();
    std::size_t end = start;
    while (end < tagEnd && tag[end] != '"' && tag[end] != ' ') ++end;
    return end > start ? convertedValue(std::string_view(tag).substr(start, end - start)) : std::string();
}

// An attribute's bytes as text: JIS escapes switch to two-byte pairs, and
// high bytes are converted by the page's code.
std::string MarkupPass::convertedValue(std::string_view raw) {
    std::string value;
    bool jis = false;
    int code = m_code;
    const bool convert = !m_noConvert && m_c.settings.text_format == 0;
    for (std::size_t i = 0; i < raw.size() && value.size() + 2 <= kValueBytes;) {
        const unsigned char b = static_cast<unsigned char>(raw[i]);
        const auto next = [&](std::size_t k) { return i + k < raw.size() ? static_cast<unsigned char>(raw[i + k]) : 0; };
        unsigned char mb[2] = {0, 0};
        if (b == 0x1B) {
            jis = next(1) == '$';
            i += 3;
            continue;
        }
        int used = 0;
        if (jis) used = ConvertCharToSjis(b, next(1), 0, 2, 0, false, mb);
        else if (b >= 0x80 && convert) {
            if (code == 0) code = b >= 0xE0 && next(3) >= 0xE0 ? 5 : 6;
            used = ConvertCharToSjis(b, next(1), next(2), code, 0, false, mb);
        }
        if (used > 0) {
            if (mb[0] != 0) value.push_back(static_cast<char>(mb[0]));
            if (mb[1] != 0) value.push_back(static_cast<char>(mb[1]));
            i += 1 + static_cast<std::size_t>(used);
        } else {
            value.push_back(static_cast<char>(b));
            ++i;
        }
    }
    return value;
}

// An address is counted even when a table has no room for its mark, so marks and list numbers stay
// in step. From the 641st on, links share the mark of number 640 and are not listed.
void MarkupPass::addLink(const std::string& address) {
    ++m_linkCount;
    if (m_links.size() < kLinksStored) m_links.push_back(address);
    emitMarker(" @" + linkMark(std::min(m_linkCount, static_cast<int>(kLinksStored))) + ":", kMarkBelow);
}

void MarkupPass::writeAddressList() {
    for (const char b : kAddressHeader) m_c.out.put(b);
    for (std::size_t i = 0; i < m_links.size() && !outFull(); ++i) {
        const std::string line = "@" + linkMark(static_cast<int>(i + 1)) + " " + m_links[i] + "\n";
        for (const char b : line) m_c.out.put(b);
    }
}

// The markup as it stands; under vertical rules its characters are
// converted and the lines inside tables are indented one TAB per level.
void MarkupPass::runSource() {
    int depth = 0;
    int code = 0;
    const bool ruled = m_c.settings.vrule;
    const bool convert = m_c.settings.text_format == 0;
    while (m_pos < m_in.size() && !outFull()) {
        const unsigned char b = at(m_pos++);
        if (!ruled) {
            m_c.out.put(static_cast<char>(b));
            if (b == 0xFF) break;
            continue;
        }
        if (b == '<') {
            const std::string look = lowered(m_in.substr(m_pos, 4));
            if (look == "tabl") ++depth;
            else if (look == "/tab") depth = std::max(depth - 1, 0);
            else if (look.starts_with("pre")) m_pre = true;
            else if (look == "/pre") m_pre = false;
        }
        // The code is guessed afresh after each ">" or quote. The test looks at the byte after a
        // possible three-byte character and, unlike guessCode, also accepts a line end or
        // printable ASCII there: E3 81 82 and a blank gives 5.
        if (b == '>' || b == '"') code = 0;
        if (b >= 0x80 && convert) {
            if (code == 0) {
                const unsigned char later = at(m_pos + 2);
                code = b >= 0xE0 && (later >= 0xE0 || later == '\r' || later == '\n' || (later >= 0x20 && later < 0x7F)) ? 5 : 6;
            }
            unsigned char mb[2] = {0, 0};
            if (const int used = ConvertCharToSjis(b, at(m_pos), at(m_pos + 1), code, m_unconverted, false, mb); used > 0) {
                m_pos = std::min(m_pos + static_cast<std::size_t>(used), m_in.size());
                if (mb[0] != 0) m_c.out.put(static_cast<char>(mb[0]));
                if (mb[1] != 0) m_c.out.put(static_cast<char>(mb[1]));
                continue;
            }
            ++m_unconverted;
        }
        m_c.out.put(static_cast<char>(b));
        if (b == 0xFF) break;
        // A new line gets one TAB per open table, so two inside a nested one, unless it already
        // begins with a TAB or stands in "pre".
        if (b == '\n' && at(m_pos) != '\t' && !m_pre)
            for (int i = 0; i < depth && !outFull(); ++i) m_c.out.put('\t');
    }
}

}  // namespace convert::html
