#include "platform/ui/rtf_reader.h"

#include "platform/encoding.h"
#include "platform/twips.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_format_map.h"
#include "platform/ui/rich_edit_picture.h"

#include <QTextBlockFormat>
#include <QStringList>
#include <QTextCursor>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::ui::rtf {
namespace {

using rich_edit::Picture;
using rich_edit::PictureKind;

constexpr int kNoColor = 0;
constexpr std::size_t kMaxDepth = 1000;
// Font sizes and offsets are in half points, 10 twips each.
constexpr int kMaxHalfPoints = twips::kMaxFontHeight / 10;

struct CharState {
    int font = -1;
    int halfPoints = 24;  // \fs, 12 pt by default
    bool bold = false, italic = false, underline = false, strike = false;
    int color = kNoColor;       // colour table index, 0 = automatic
    int background = kNoColor;  // \cb or \highlight
    int offsetHalfPoints = 0;   // \up (+) and \dn (-)
    int script = 0;             // 1 superscript, 2 subscript
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int left = 0, right = 0, first = 0;  // \li \ri \fi
    int before = 0, after = 0;           // \sb \sa
    int lineSpacing = 0;                 // \sl
    bool multiple = false;               // \slmult1
    WORD align = PFA_LEFT;
    std::vector<int> tabs;
};

enum class Dest { Text, Skip, FontTable, ColorTable, Picture };

struct Group {
    CharState chars;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct Font {
    int charset = 1;
    int pitchAndFamily = 0;
    std::string name;  // bytes in the font's code page, while read
    QString face;
};

struct Color {
    int r = 0, g = 0, b = 0;
};

// Destinations whose content is not text of the document.
const std::unordered_set<std::string_view> kSkippedDestinations = {
    "info", "stylesheet", "header", "footer", "headerl", "headerr", "headerf", "footerl",
    "footerr", "footerf", "footnote", "object", "pntext", "pntxta", "pntxtb", "listtable",
    "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
    "latentstyles", "datastore", "filetbl", "revtbl", "nonshppict", "fldinst", "bkmkstart",
    "bkmkend", "xe", "tc", "txe", "pgdsctbl", "annotation", "atnid", "atnauthor", "objdata",
    "result", "falt", "panose", "fontemb", "fontfile", "template", "userprops", "docvar",
};

// The code page bytes of a font with this charset are in.
std::string codePageOf(int charset, int ansiCodePage) {
    switch (charset) {
    case 0: return "CP1252";
    case 2: return "CP1252";
    case 77: return "MACINTOSH";
    case 128: return "CP932";
    case 129: return "CP949";
    case 134: return "CP936";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    case 255: return "CP437";
    default: return ansiCodePage > 0 ? "CP" + std::to_string(ansiCodePage) : "CP932";
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    Reader(std::string_view data, QTextCursor& cursor, const QTextCharFormat& base)
        : m_in(data), m_cursor(cursor), m_base(base) {}

    void run(bool formatLastParagraph);

private:
    void openGroup();
    void closeGroup();
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    bool readControlWord(std::string_view& word, bool& hasParam, int& param);

    void charWord(std::string_view word, bool hasParam, int param, bool& handled);
    void paraWord(std::string_view word, bool hasParam, int param, bool& handled);
    void pictureWord(std::string_view word, bool hasParam, int param);
    void destinationWord(std::string_view word);

    void addByte(char c);
    void addChar(char16_t c);
    void prepareText();
    void flushBytes();
    void flushRun();
    void endParagraph(const ParaState& para);
    void finishPicture();
    void finishFont();
    QTextCharFormat formatOf(const CharState& s) const;
    QTextBlockFormat blockFormatOf(const ParaState& p) const;
    platform::Iconv& decoder(const std::string& codePage);
    int charsetOf(int font) const;

    std::string_view m_in;
    std::size_t m_pos = 0;
    QTextCursor& m_cursor;
    QTextCharFormat m_base;

    std::vector<Group> m_stack;
    std::size_t m_tooDeep = 0;
    Group m_cur;
    bool m_star = false;       // "\*" seen: the next word names an optional destination
    int m_skipChars = 0;       // characters still to drop after \u
    int m_ansiCodePage = 0;
    int m_defaultFont = -1;
    std::optional<ParaState> m_documentEnd;

    CharState m_runState;
    std::string m_pendingBytes;
    QString m_run;

    std::map<int, Font> m_fonts;
    int m_fontNumber = -1;
    Font m_font;
    std::vector<Color> m_colors;
    Color m_color;
    bool m_colorSet = false;

    std::vector<int> m_cellEdges;  // \cellx of the current row
    int m_pendingTabs = 0;         // cells ended, their tab not yet written

    Picture m_picture;
    int m_picPixelsW = 0, m_picPixelsH = 0, m_scaleX = 100, m_scaleY = 100;
    bool m_picKnown = false;
    int m_nibble = -1;

    std::map<std::string, std::unique_ptr<platform::Iconv>> m_decoders;
};

void Reader::run(bool formatLastParagraph) {
    m_runState = m_cur.chars;
    while (m_pos < m_in.size()) {
        char c = m_in[m_pos++];
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            closeGroup();
        } else if (c == '\\') {
            if (m_pos >= m_in.size()) break;
            char next = m_in[m_pos];
            if (std::isalpha(static_cast<unsigned char>(next))) {
                std::string_view word;
                bool hasParam = false;
                int param = 0;
                if (!readControlWord(word, hasParam, param)) break;
                controlWord(word, hasParam, param);
            } else {
                ++m_pos;
                controlSymbol(next);
            }
        } else if (c == '\r' || c == '\n') {
            continue;
        } else {
            textByte(c);
        }
    }
    flushRun();
    // The last paragraph has the properties in force where the document
    // group closed, or at the end of input that never closed it.
    if (formatLastParagraph) m_cursor.setBlockFormat(blockFormatOf(m_documentEnd ? *m_documentEnd : m_cur.para));
}

// Reads the letters, the optional signed number and the optional space
// after a backslash. False when the word runs into the end of the input: a
// cut word ("\pa" of "\pard") must not act.
bool Reader::readControlWord(std::string_view& word, bool& hasParam, int& param) {
    std::size_t start = m_pos;
    while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_pos])) && m_pos - start < 32) ++m_pos;
    word = m_in.substr(start, m_pos - start);
    if (m_pos >= m_in.size()) return false;
    bool negative = false;
    if (m_in[m_pos] == '-' && m_pos + 1 < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos + 1]))) {
        negative = true;
        ++m_pos;
    }
    long long value = 0;
    std::size_t digits = 0;
    while (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
        if (digits < 10) value = value * 10 + (m_in[m_pos] - '0');
        ++digits;
        ++m_pos;
    }
    if (m_pos >= m_in.size()) return false;
    hasParam = digits > 0;
    value = std::clamp<long long>(negative ? -value : value, -2147483647LL, 2147483647LL);
    param = static_cast<int>(value);
    if (m_in[m_pos] == ' ') ++m_pos;
    return true;
}

// Groups nested deeper than kMaxDepth are only counted: hostile input of
// nothing but "{" must not make a saved state per byte.
void Reader::openGroup() {
    if (m_stack.size() >= kMaxDepth) ++m_tooDeep;
    else m_stack.push_back(m_cur);
    m_skipChars = 0;
    m_star = false;
    m_nibble = m_cur.dest == Dest::Picture ? m_nibble : -1;
}

void Reader::closeGroup() {
    m_skipChars = 0;
    m_star = false;
    if (m_tooDeep > 0) {
        --m_tooDeep;
        return;
    }
    if (m_stack.empty()) return;  // a stray closing brace
    Dest ending = m_cur.dest;
    if (m_stack.size() == 1) m_documentEnd = m_cur.para;
    m_cur = m_stack.back();
    m_stack.pop_back();
    if (ending == Dest::Picture && m_cur.dest != Dest::Picture) finishPicture();
    if (ending == Dest::FontTable && m_cur.dest != Dest::FontTable && !m_font.name.empty()) finishFont();
}

void Reader::controlSymbol(char c) {
    switch (c) {
    case '\'': {
        if (m_pos + 1 >= m_in.size()) {
            m_pos = m_in.size();
            return;
        }
        int hi = hexValue(m_in[m_pos]), lo = hexValue(m_in[m_pos + 1]);
        m_pos += 2;
        if (hi < 0 || lo < 0) return;
        char byte = static_cast<char>(hi * 16 + lo);
        if (m_cur.dest == Dest::FontTable) {
            m_font.name.push_back(byte);
        } else if (m_cur.dest == Dest::Text) {
            if (m_skipChars > 0) --m_skipChars;
            else addByte(byte);
        }
        return;
    }
    case '*': m_star = true; return;
    case '\\': case '{': case '}': textByte(c); return;
    case '~': if (m_cur.dest == Dest::Text) addChar(0x00A0); return;
    case '_': if (m_cur.dest == Dest::Text) addChar(0x2011); return;
    case '\r': case '\n': controlWord("par", false, 0); return;
    case '\t': controlWord("tab", false, 0); return;
    default: if (m_skipChars > 0) --m_skipChars; return;
    }
}

void Reader::textByte(char c) {
    switch (m_cur.dest) {
    case Dest::Text:
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (c == '\t') addChar(u'\t');
        else addByte(c);
        return;
    case Dest::FontTable:
        if (c == ';') finishFont();
        else m_font.name.push_back(c);
        return;
    case Dest::ColorTable:
        if (c == ';') {
            m_colors.push_back(m_colorSet ? m_color : Color{});
            m_color = {};
            m_colorSet = false;
        }
        return;
    case Dest::Picture: {
        int v = hexValue(c);
        if (v < 0) return;
        if (m_nibble < 0) {
            m_nibble = v;
        } else {
            m_picture.data.append(static_cast<char>(m_nibble * 16 + v));
            m_nibble = -1;
        }
        return;
    }
    case Dest::Skip: return;
    }
}

void Reader::controlWord(std::string_view word, bool hasParam, int param) {
    if (word == "bin") {
        // Raw bytes follow; in a picture they are its data.
        std::size_t n = std::min<std::size_t>(hasParam && param > 0 ? param : 0, m_in.size() - m_pos);
        if (m_cur.dest == Dest::Picture) m_picture.data.append(m_in.data() + m_pos, static_cast<qsizetype>(n));
        m_pos += n;
        return;
    }
    if (m_cur.dest == Dest::Skip) return;
    if (m_star) {
        // An optional destination: skipped unless it is the picture wrapper.
        m_star = false;
        if (word != "shppict") m_cur.dest = Dest::Skip;
        return;
    }
    if (m_cur.dest == Dest::Picture) {
        pictureWord(word, hasParam, param);
        return;
    }
    if (m_cur.dest == Dest::ColorTable) {
        int v = std::clamp(param, 0, 255);
        if (word == "red") m_color.r = v, m_colorSet = true;
        else if (word == "green") m_color.g = v, m_colorSet = true;
        else if (word == "blue") m_color.b = v, m_colorSet = true;
        return;
    }
    if (m_cur.dest == Dest::FontTable) {
        if (word == "f") {
            if (!m_font.name.empty()) finishFont();
            m_fontNumber = param;
            m_font = Font{};
        } else if (word == "fcharset") {
            m_font.charset = param;
        } else if (word == "fprq") {
            m_font.pitchAndFamily = (m_font.pitchAndFamily & 0xF0) | (param & 0x03);
        } else {
            static constexpr std::string_view kFamilies[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
            for (int i = 0; i < 6; ++i) {
                if (word == kFamilies[i]) m_font.pitchAndFamily = (m_font.pitchAndFamily & 0x0F) | (i << 4);
            }
        }
        return;
    }
    bool handled = false;
    charWord(word, hasParam, param, handled);
    if (!handled) paraWord(word, hasParam, param, handled);
    if (!handled) destinationWord(word);
}

void Reader::charWord(std::string_view word, bool hasParam, int param, bool& handled) {
    CharState& s = m_cur.chars;
    bool on = !hasParam || param != 0;
    handled = true;
    if (word == "b") s.bold = on;
    else if (word == "i") s.italic = on;
    else if (word == "ul") s.underline = on;
    else if (word == "ulnone") s.underline = false;
    else if (word == "strike") s.strike = on;
    else if (word == "f") s.font = param;
    else if (word == "fs") s.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 24;
    else if (word == "cf") s.color = std::max(param, 0);
    else if (word == "cb" || word == "highlight") s.background = std::max(param, 0);
    else if (word == "up") s.offsetHalfPoints = hasParam ? std::clamp(param, -kMaxHalfPoints, kMaxHalfPoints) : 6;
    else if (word == "dn") s.offsetHalfPoints = -(hasParam ? std::clamp(param, -kMaxHalfPoints, kMaxHalfPoints) : 6);
    else if (word == "super") s.script = 1;
    else if (word == "sub") s.script = 2;
    else if (word == "nosupersub") s.script = 0;
    else if (word == "plain") s = CharState{m_defaultFont};
    else if (word == "uc") m_cur.uc = std::clamp(param, 0, 10);
    else if (word == "u") {
        if (m_cur.dest == Dest::Text) addChar(static_cast<char16_t>(param < 0 ? param + 65536 : param));
        m_skipChars = m_cur.uc;
    } else if (word == "deff") m_defaultFont = param, s.font = s.font < 0 ? param : s.font;
    else if (word == "ansicpg") m_ansiCodePage = param;
    else handled = false;
}

void Reader::paraWord(std::string_view word, bool hasParam, int param, bool& handled) {
    ParaState& p = m_cur.para;
    handled = true;
    if (word == "par") endParagraph(p);
    else if (word == "pard") p = ParaState{};
    else if (word == "li") p.left = twips::clampLength(param);
    else if (word == "ri") p.right = twips::clampLength(param);
    else if (word == "fi") p.first = twips::clampLength(param);
    else if (word == "sb") p.before = twips::clampExtent(param);
    else if (word == "sa") p.after = twips::clampExtent(param);
    else if (word == "sl") p.lineSpacing = twips::clampLength(param);
    else if (word == "slmult") p.multiple = param != 0;
    else if (word == "ql") p.align = PFA_LEFT;
    else if (word == "qr") p.align = PFA_RIGHT;
    else if (word == "qc") p.align = PFA_CENTER;
    else if (word == "qj") p.align = PFA_JUSTIFY;
    else if (word == "tx" || word == "tb") {
        if (p.tabs.size() < MAX_TAB_STOPS) p.tabs.push_back(twips::clampLength(param));
    } else if (word == "line") addChar(0x2028);
    else if (word == "tab") addChar(u'\t');
    else if (word == "trowd") m_cellEdges.clear(), m_pendingTabs = 0;
    else if (word == "cellx") {
        if (m_cellEdges.size() < MAX_TAB_STOPS) m_cellEdges.push_back(twips::clampLength(param));
    } else if (word == "cell") ++m_pendingTabs;
    else if (word == "row") {
        ParaState row = p;
        row.tabs.assign(m_cellEdges.begin(), m_cellEdges.end() - (m_cellEdges.empty() ? 0 : 1));
        // n cells are n - 1 tabs: the last cell's end writes none.
        if (m_pendingTabs > 1 && m_cur.dest == Dest::Text) {
            --m_pendingTabs;
            prepareText();
        }
        m_pendingTabs = 0;
        endParagraph(row);
    } else if (word == "emdash") addChar(0x2014);
    else if (word == "endash") addChar(0x2013);
    else if (word == "bullet") addChar(0x2022);
    else if (word == "lquote") addChar(0x2018);
    else if (word == "rquote") addChar(0x2019);
    else if (word == "ldblquote") addChar(0x201C);
    else if (word == "rdblquote") addChar(0x201D);
    else handled = false;
    (void)hasParam;
}

void Reader::destinationWord(std::string_view word) {
    if (word == "fonttbl") m_cur.dest = Dest::FontTable;
    else if (word == "colortbl") m_cur.dest = Dest::ColorTable, m_colors.clear();
    else if (word == "pict") {
        m_cur.dest = Dest::Picture;
        m_picture = Picture{};
        m_picPixelsW = m_picPixelsH = 0;
        m_scaleX = m_scaleY = 100;
        m_picKnown = false;
        m_nibble = -1;
    } else if (kSkippedDestinations.count(word)) {
        m_cur.dest = Dest::Skip;
    }
}

void Reader::pictureWord(std::string_view word, bool hasParam, int param) {
    (void)hasParam;
    if (word == "pngblip") m_picture.kind = PictureKind::Png, m_picKnown = true;
    else if (word == "jpegblip") m_picture.kind = PictureKind::Jpeg, m_picKnown = true;
    else if (word == "dibitmap") m_picture.kind = PictureKind::Dib, m_picKnown = true;
    else if (word == "picw") m_picPixelsW = twips::clampExtent(param);
    else if (word == "pich") m_picPixelsH = twips::clampExtent(param);
    else if (word == "picwgoal") m_picture.goalWidth = twips::clampExtent(param);
    else if (word == "pichgoal") m_picture.goalHeight = twips::clampExtent(param);
    else if (word == "picscalex") m_scaleX = twips::clampScale(param);
    else if (word == "picscaley") m_scaleY = twips::clampScale(param);
    else if (word == "wmetafile" || word == "emfblip" || word == "macpict" || word == "wbitmap") m_picKnown = false;
}

void Reader::finishPicture() {
    if (!m_picKnown || m_picture.data.isEmpty()) return;
    // Pixels count 15 twips each (96 dpi).
    auto scaled = [](int goal, int pixels, int scale) {
        long long size = goal > 0 ? goal : 15LL * pixels;
        return twips::clampExtent(size * scale / 100);
    };
    m_picture.goalWidth = scaled(m_picture.goalWidth, m_picPixelsW, m_scaleX);
    m_picture.goalHeight = scaled(m_picture.goalHeight, m_picPixelsH, m_scaleY);
    // The picture takes the format of the text around its group.
    prepareText();
    flushRun();
    m_cursor.setCharFormat(formatOf(m_cur.chars));
    rich_edit::insertPicture(m_cursor, m_picture);
    m_picture = Picture{};
}

void Reader::finishFont() {
    std::string name = m_font.name;
    while (!name.empty() && (name.back() == ' ' || name.back() == ';')) name.pop_back();
    std::size_t lead = name.find_first_not_of(' ');
    name = lead == std::string::npos ? std::string() : name.substr(lead);
    std::string units = decoder(codePageOf(m_font.charset, m_ansiCodePage)).convert(name);
    m_font.face = QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size() / 2));
    m_font.name.clear();
    if (m_fontNumber >= 0) m_fonts[m_fontNumber] = m_font;
    m_font = Font{};
}

void Reader::prepareText() {
    if (!(m_cur.chars == m_runState)) {
        flushRun();
        m_runState = m_cur.chars;
    }
    for (; m_pendingTabs > 0; --m_pendingTabs) {
        flushBytes();
        m_run.append(QChar(u'\t'));
    }
}

void Reader::addByte(char c) {
    prepareText();
    m_pendingBytes.push_back(c);
}

void Reader::addChar(char16_t c) {
    if (m_cur.dest != Dest::Text) return;
    prepareText();
    flushBytes();
    m_run.append(QChar(c));
}

int Reader::charsetOf(int font) const {
    auto it = m_fonts.find(font);
    return it == m_fonts.end() ? 1 : it->second.charset;
}

platform::Iconv& Reader::decoder(const std::string& codePage) {
    auto& slot = m_decoders[codePage];
    if (!slot) {
        slot = std::make_unique<platform::Iconv>("UTF-16LE", codePage.c_str(), std::string_view("?\0", 2));
        if (!slot->valid()) slot = std::make_unique<platform::Iconv>("UTF-16LE", "CP1252", std::string_view("?\0", 2));
    }
    return *slot;
}

void Reader::flushBytes() {
    if (m_pendingBytes.empty()) return;
    std::string units = decoder(codePageOf(charsetOf(m_runState.font), m_ansiCodePage)).convert(m_pendingBytes);
    m_pendingBytes.clear();
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        m_run.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(units[i]) |
                                                 (static_cast<unsigned char>(units[i + 1]) << 8))));
    }
}

void Reader::flushRun() {
    flushBytes();
    if (m_run.isEmpty()) return;
    m_cursor.insertText(m_run, formatOf(m_runState));
    m_run.clear();
}

QTextCharFormat Reader::formatOf(const CharState& s) const {
    CHARFORMAT2 cf;
    DWORD mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR |
                 CFM_BACKCOLOR | CFM_OFFSET | CFM_SUBSCRIPT;
    cf.dwEffects = (s.bold ? CFE_BOLD : 0) | (s.italic ? CFE_ITALIC : 0) | (s.underline ? CFE_UNDERLINE : 0) |
                   (s.strike ? CFE_STRIKEOUT : 0) | (s.script == 1 ? CFE_SUPERSCRIPT : 0) |
                   (s.script == 2 ? CFE_SUBSCRIPT : 0);
    cf.yHeight = s.halfPoints * 10;
    cf.yOffset = s.offsetHalfPoints * 10;
    auto color = [this](int index, COLORREF& out) {
        if (index <= 0 || index >= static_cast<int>(m_colors.size())) return false;
        const Color& c = m_colors[static_cast<std::size_t>(index)];
        out = RGB(c.r, c.g, c.b);
        return true;
    };
    if (!color(s.color, cf.crTextColor)) cf.dwEffects |= CFE_AUTOCOLOR;
    if (!color(s.background, cf.crBackColor)) cf.dwEffects |= CFE_AUTOBACKCOLOR;
    auto font = m_fonts.find(s.font);
    if (font != m_fonts.end()) {
        mask |= CFM_CHARSET;
        cf.bCharSet = static_cast<BYTE>(font->second.charset);
        cf.bPitchAndFamily = static_cast<BYTE>(font->second.pitchAndFamily);
    }
    QTextCharFormat fmt = m_base;
    fmt.merge(rich_edit::toQt(cf, mask));
    if (font != m_fonts.end() && !font->second.face.isEmpty()) fmt.setFontFamilies(QStringList{font->second.face});
    return fmt;
}

QTextBlockFormat Reader::blockFormatOf(const ParaState& p) const {
    PARAFORMAT2 pf;
    pf.dwMask = rich_edit::kParaMaskAll;
    pf.dxStartIndent = p.left + p.first;
    pf.dxOffset = -p.first;
    pf.dxRightIndent = p.right;
    pf.wAlignment = p.align;
    pf.cTabCount = static_cast<std::int16_t>(p.tabs.size());
    std::copy(p.tabs.begin(), p.tabs.end(), pf.rgxTabs);
    pf.dySpaceBefore = p.before;
    pf.dySpaceAfter = p.after;
    if (p.lineSpacing == 0) {
        pf.bLineSpacingRule = 0;
    } else if (p.multiple && p.lineSpacing > 0) {
        pf.bLineSpacingRule = p.lineSpacing == 360 ? 1 : p.lineSpacing == 480 ? 2 : 5;
        pf.dyLineSpacing = pf.bLineSpacingRule == 5 ? p.lineSpacing / 12 : 0;
        if (p.lineSpacing == 240) pf.bLineSpacingRule = 0;
    } else {
        pf.bLineSpacingRule = p.lineSpacing < 0 ? 4 : 3;
        pf.dyLineSpacing = std::abs(p.lineSpacing);
    }
    QTextBlockFormat fmt;
    rich_edit::mergeInto(fmt, pf);
    return fmt;
}

void Reader::endParagraph(const ParaState& para) {
    if (m_cur.dest != Dest::Text) return;
    m_pendingTabs = 0;
    flushRun();
    m_cursor.setBlockFormat(blockFormatOf(para));
    m_cursor.insertBlock(blockFormatOf(para), formatOf(m_cur.chars));
}

}  // namespace

bool looksLikeRtf(std::string_view data) {
    std::size_t i = data.find_first_not_of(" \t\r\n");
    return i != std::string_view::npos && data.substr(i, 5) == "{\\rtf";
}

void readRtf(std::string_view data, QTextCursor& cursor, const QTextCharFormat& base, bool formatLastParagraph) {
    cursor.beginEditBlock();
    Reader(data, cursor, base).run(formatLastParagraph);
    cursor.endEditBlock();
}

}  // namespace platform::ui::rtf
