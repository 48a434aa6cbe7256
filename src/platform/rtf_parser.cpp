/*
 * Reads RTF in one forward pass and reports it as calls on a Sink. The state in force is m_cur; an
 * opening brace saves a copy and the closing brace brings it back. Text passes through two
 * buffers: raw bytes wait in m_pendingBytes until they can be decoded together, then join m_run,
 * which goes out when the format changes or another event is due. An event must therefore flush
 * first, or it would overtake the text before it. The font table supplies the charsets that choose
 * the decoder, so it has to come before the text that uses it.
 */
#include "platform/rtf_parser.h"
#include "platform/hex_digit.h"

#include "platform/encoding.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

namespace platform::rtf {
namespace {

// Decides what bytes and control words mean in the current group. It is part of the saved state,
// so nested groups inherit it and a closing brace ends it.
enum class Dest { Text, Skip, FontTable, ColorTable, Picture };

// What a brace pair saves and restores. Anything that must outlast a group, such as the default
// font or the tables, belongs in Parser instead.
struct Group {
    CharFormat chars;
    ParaFormat para;
    Dest dest = Dest::Text;
    int uc = 1;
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

// The decoders give UTF-16LE bytes.
void appendUtf16Le(const std::string& units, std::u16string& out) {
    // Low byte first: 0x42 0x30 becomes 0x3042. An odd byte at the end is ignored.
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(units[i]) |
                                            (static_cast<unsigned char>(units[i + 1]) << 8)));
    }
}

// The cast matters: passing a negative char to isalpha or isdigit is undefined.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads a single input; position, tables and buffers are never reset, so each parse needs a new
// object.
class Parser {
public:
    // Neither the data nor the sink is copied; both must outlive run().
    Parser(std::string_view data, Sink& sink) : m_in(data), m_sink(sink) {}

    void run();

private:
    void openGroup();
    void closeGroup();
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    bool readControlWord(std::string_view& word, bool& hasParam, int& param);

    bool charWord(std::string_view word, bool hasParam, int param);
    bool paraWord(std::string_view word, int param);
    bool specialCharWord(std::string_view word);
    void fontTableWord(std::string_view word, int param);
    void pictureWord(std::string_view word, int param);
    void destinationWord(std::string_view word);

    void addByte(char c);
    void addChar(char16_t c);
    void syncRun();
    void flushBytes();
    void flushRun();
    void endParagraph();
    void endRow();
    void finishPicture();
    void finishFont();
    Iconv& decoder(const std::string& codePage);
    int charsetOf(int font) const;

    std::string_view m_in;
    std::size_t m_pos = 0;
    Sink& m_sink;

    std::vector<Group> m_stack;
    // Open groups that have no entry in m_stack. They are the innermost ones, so closing braces
    // use them up first.
    std::size_t m_tooDeep = 0;
    Group m_cur;
    bool m_star = false;   // "\*" seen: the next word names an optional destination
    int m_skipChars = 0;   // characters still to drop after \u
    int m_ansiCodePage = 0;
    int m_defaultFont = -1;
    // Paragraph format at the close of the outermost group, taken before the brace restores the
    // format from outside it.
    std::optional<ParaFormat> m_documentEnd;

    CharFormat m_runFormat;      // the format of m_run and m_pendingBytes
    std::string m_pendingBytes;  // text bytes not yet decoded
    std::u16string m_run;

    std::map<int, int> m_charsets;  // font number -> \fcharset
    int m_fontNumber = -1;
    Font m_font;
    std::string m_fontName;  // bytes in the font's code page, while read
    std::vector<Color> m_colors;
    Color m_color;
    // Tells an entry with colour words, even \red0\green0\blue0, from an empty one.
    bool m_colorSet = false;

    std::vector<int> m_cellEdges;  // \cellx of the current row

    Picture m_picture;
    int m_picPixelsW = 0, m_picPixelsH = 0, m_scaleX = 100, m_scaleY = 100;
    // First hex digit of a picture byte whose second has not come yet, or -1.
    int m_nibble = -1;

    std::map<std::string, std::unique_ptr<Iconv>> m_decoders;  // null: a page iconv lacks
};

void Parser::run() {
    m_runFormat = m_cur.chars;
    while (m_pos < m_in.size()) {
        char c = m_in[m_pos++];
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            closeGroup();
        } else if (c == '\\') {
            // A lone backslash at the end of the input is dropped.
            if (m_pos >= m_in.size()) break;
            char next = m_in[m_pos];
            if (isLetter(next)) {
                std::string_view word;
                bool hasParam = false;
                int param = 0;
                if (!readControlWord(word, hasParam, param)) break;
                controlWord(word, hasParam, param);
            } else {
                ++m_pos;
                controlSymbol(next);
            }
        } else if (c != '\r' && c != '\n') {
            textByte(c);
        }
    }
    flushRun();
    // Without a closed outermost group, as in cut input, the format in force at the end is used.
    m_sink.documentEnd(m_documentEnd ? *m_documentEnd : m_cur.para);
}

// Reads the letters, the optional signed number and the optional space
// after a backslash. False when the word runs into the end of the input: a
// cut word ("\pa" of "\pard", "\sl-" of "\sl-300") must not act. A number
// past the int range is held at its end.
bool Parser::readControlWord(std::string_view& word, bool& hasParam, int& param) {
    std::size_t start = m_pos;
    while (m_pos < m_in.size() && isLetter(m_in[m_pos]) && m_pos - start < 32) ++m_pos;
    // A word stops at 32 letters; letters beyond that are then read as text.
    word = m_in.substr(start, m_pos - start);
    if (m_pos >= m_in.size()) return false;
    bool negative = false;
    if (m_in[m_pos] == '-' && m_pos + 1 == m_in.size()) return false;  // a number's sign, cut
    // A minus sign without a digit after it is not part of the word and stays in the input as
    // text.
    if (m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    long long value = 0;
    std::size_t digits = 0;
    while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
        // Ten digits reach at most 9999999999, which fits long long; further digits are consumed
        // but not added, so a long number cannot overflow.
        if (digits < 10) value = value * 10 + (m_in[m_pos] - '0');
        ++digits;
        ++m_pos;
    }
    if (m_pos >= m_in.size()) return false;
    hasParam = digits > 0;
    // The range leaves out the lowest int, so a parameter can be negated without overflow.
    param = static_cast<int>(std::clamp<long long>(negative ? -value : value, -2147483647LL, 2147483647LL));
    // One space belongs to the word; a second one is text.
    if (m_in[m_pos] == ' ') ++m_pos;
    return true;
}

// Groups nested deeper than kMaxGroupDepth are only counted: hostile input
// of nothing but "{" must not make a saved state per byte.
void Parser::openGroup() {
    if (m_stack.size() >= kMaxGroupDepth) ++m_tooDeep;
    else m_stack.push_back(m_cur);
    m_skipChars = 0;
    m_star = false;
    // A group opened inside a picture keeps a half-read byte, so its hex digits may go on across
    // the brace.
    m_nibble = m_cur.dest == Dest::Picture ? m_nibble : -1;
}

void Parser::closeGroup() {
    m_skipChars = 0;
    m_star = false;
    if (m_tooDeep > 0) {
        --m_tooDeep;
        return;
    }
    if (m_stack.empty()) return;  // a stray closing brace
    // Must be read before m_cur is replaced: comparing it with the outer destination shows whether
    // the brace ended a table or picture.
    Dest ending = m_cur.dest;
    if (m_stack.size() == 1) m_documentEnd = m_cur.para;
    m_cur = m_stack.back();
    m_stack.pop_back();
    // The same destination outside means only an inner group closed. In "{\fonttbl{\f0 Arial;}}"
    // the first closing brace returns here and the second ends the table.
    if (ending == m_cur.dest) return;
    // By now m_cur is the surrounding group again, so the picture is reported with the format of
    // the text around it. A last font name without its semicolon is completed below.
    if (ending == Dest::Picture) finishPicture();
    if (ending == Dest::FontTable && !m_fontName.empty()) finishFont();
    if (ending == Dest::ColorTable) {
        flushRun();
        m_sink.colorTable(m_colors);
    }
}

void Parser::controlSymbol(char c) {
    switch (c) {
    case '\'': {
        // An escape cut off by the end of the input yields nothing and ends the parse.
        if (m_pos + 1 >= m_in.size()) {
            m_pos = m_in.size();
            return;
        }
        int hi = platform::hexDigitValue(m_in[m_pos]), lo = platform::hexDigitValue(m_in[m_pos + 1]);
        m_pos += 2;
        // Both characters are already consumed, so a malformed escape disappears without leaving
        // its digits as text.
        if (hi < 0 || lo < 0) return;
        char byte = static_cast<char>(hi * 16 + lo);
        if (m_cur.dest == Dest::FontTable) {
            m_fontName.push_back(byte);
        } else if (m_cur.dest == Dest::Text) {
            if (m_skipChars > 0) --m_skipChars;
            else addByte(byte);
        }
        return;
    }
    case '*': m_star = true; return;
    // Goes through textByte so that an escaped brace or backslash follows the destination and the
    // fallback count like plain text.
    case '\\': case '{': case '}': textByte(c); return;
    case '~': addChar(0x00A0); return;
    case '_': addChar(0x2011); return;
    // Reusing controlWord applies the destination checks, so an escaped line end in a skipped
    // group makes no paragraph.
    case '\r': case '\n': controlWord("par", false, 0); return;
    case '\t': controlWord("tab", false, 0); return;
    // An unknown symbol gives no text but still counts as a fallback character.
    default: if (m_skipChars > 0) --m_skipChars; return;
    }
}

void Parser::textByte(char c) {
    switch (m_cur.dest) {
    case Dest::Text:
        if (m_skipChars > 0) {
            --m_skipChars;
        } else if (c == '\t') {
            // A raw tab is an event of its own, not a character of the run, just as \tab is.
            flushRun();
            m_sink.tab(m_cur.chars);
        } else {
            addByte(c);
        }
        return;
    case Dest::FontTable:
        if (c == ';') finishFont();
        else m_fontName.push_back(c);
        return;
    case Dest::ColorTable:
        if (c == ';') {
            // An empty entry still takes a place, because \cf and \cb refer to colours by
            // position: in "\colortbl;\red255;" the red one is number 1.
            m_colors.push_back(m_colorSet ? m_color : Color{});
            m_color = {};
            m_colorSet = false;
        }
        return;
    case Dest::Picture: {
        int v = platform::hexDigitValue(c);
        // Blanks and other characters that are not hex digits are passed over without breaking a
        // pair.
        if (v < 0) return;
        if (m_nibble < 0) {
            m_nibble = v;
        } else {
            m_picture.data.push_back(static_cast<char>(m_nibble * 16 + v));
            m_nibble = -1;
        }
        return;
    }
    case Dest::Skip: return;
    }
}

void Parser::controlWord(std::string_view word, bool hasParam, int param) {
    // Comes before the destination checks because raw bytes may contain braces or backslashes:
    // even in a skipped group they must be stepped over, or they would be parsed. The count is
    // held to what is left of the input.
    if (word == "bin") {
        // Raw bytes follow; in a picture they are its data.
        std::size_t n = std::min<std::size_t>(hasParam && param > 0 ? static_cast<std::size_t>(param) : 0,
                                              m_in.size() - m_pos);
        if (m_cur.dest == Dest::Picture) m_picture.data.append(m_in.substr(m_pos, n));
        m_pos += n;
        return;
    }
    // Words in a skipped group have no effect, so a nested \pict or \fonttbl cannot switch reading
    // back on.
    if (m_cur.dest == Dest::Skip) return;
    if (m_star) {
        // An optional destination: skipped unless it is the picture wrapper.
        m_star = false;
        // For \shppict the destination stays as it was, so the \pict inside it is still read.
        if (word != "shppict") m_cur.dest = Dest::Skip;
        return;
    }
    // Tables and pictures see their words first because the same word differs by place: \f selects
    // a font in text but starts an entry in the font table.
    switch (m_cur.dest) {
    case Dest::Picture: pictureWord(word, param); return;
    case Dest::FontTable: fontTableWord(word, param); return;
    case Dest::ColorTable: {
        int v = std::clamp(param, 0, 255);
        if (word == "red") m_color.red = v, m_colorSet = true;
        else if (word == "green") m_color.green = v, m_colorSet = true;
        else if (word == "blue") m_color.blue = v, m_colorSet = true;
        return;
    }
    default: break;
    }
    // Each handler returns false for a word it does not know, which passes it on. A word unknown
    // to the last one is ignored and its group's text is kept.
    if (!charWord(word, hasParam, param) && !paraWord(word, param) && !specialCharWord(word)) destinationWord(word);
}

bool Parser::charWord(std::string_view word, bool hasParam, int param) {
    CharFormat& s = m_cur.chars;
    bool on = !hasParam || param != 0;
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
    else if (word == "super") s.script = Script::Super;
    else if (word == "sub") s.script = Script::Sub;
    else if (word == "nosupersub") s.script = Script::Normal;
    else if (word == "plain") s = CharFormat{m_defaultFont};
    else if (word == "uc") m_cur.uc = std::clamp(param, 0, 10);
    else if (word == "u") {
        addChar(static_cast<char16_t>(param < 0 ? param + 65536 : param));
        m_skipChars = m_cur.uc;
    } else if (word == "deff") m_defaultFont = param, s.font = s.font < 0 ? param : s.font;
    else if (word == "ansicpg") m_ansiCodePage = param;
    else return false;
    return true;
}

// Changes only the current format, which reaches the sink at the end of the paragraph or row.
// Calling \pard therefore affects the paragraph still being gathered.
bool Parser::paraWord(std::string_view word, int param) {
    ParaFormat& p = m_cur.para;
    if (word == "par") endParagraph();
    else if (word == "pard") p = ParaFormat{};
    else if (word == "li") p.left = twips::clampLength(param);
    else if (word == "ri") p.right = twips::clampLength(param);
    else if (word == "fi") p.first = twips::clampLength(param);
    else if (word == "sb") p.before = twips::clampExtent(param);
    else if (word == "sa") p.after = twips::clampExtent(param);
    else if (word == "sl") p.lineSpacing = twips::clampLength(param);
    else if (word == "slmult") p.multiple = param != 0;
    else if (word == "ql") p.align = Align::Left;
    else if (word == "qr") p.align = Align::Right;
    else if (word == "qc") p.align = Align::Center;
    else if (word == "qj") p.align = Align::Justify;
    else if (word == "tx" || word == "tb") {
        // Stops beyond the limit are dropped, so repeated words cannot grow the list, which each
        // saved group copies.
        if (p.tabs.size() < kMaxTabStops) p.tabs.push_back(twips::clampLength(param));
    } else if (word == "trowd") {
        flushRun();
        // A row definition starts over here; the \cellx words after it add the right edges one by
        // one.
        m_cellEdges.clear();
        m_sink.rowStart();
    } else if (word == "cellx") {
        if (m_cellEdges.size() < kMaxTabStops) m_cellEdges.push_back(twips::clampLength(param));
    } else if (word == "cell") {
        flushRun();
        m_sink.cellEnd();
    } else if (word == "row") endRow();
    else return false;
    return true;
}

// Words that stand for one character or a break.
bool Parser::specialCharWord(std::string_view word) {
    if (word == "line") {
        flushRun();
        m_sink.lineBreak(m_cur.chars);
        return true;
    }
    if (word == "tab") {
        flushRun();
        m_sink.tab(m_cur.chars);
        return true;
    }
    static constexpr std::pair<std::string_view, char16_t> kChars[] = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
    };
    for (const auto& [name, c] : kChars) {
        if (word == name) {
            addChar(c);
            return true;
        }
    }
    return false;
}

void Parser::fontTableWord(std::string_view word, int param) {
    if (word == "f") {
        // A name not closed by a semicolon is completed before the next \f overwrites its number
        // and charset.
        if (!m_fontName.empty()) finishFont();
        m_fontNumber = param;
        m_font = Font{};
    } else if (word == "fcharset") {
        m_font.charset = param;
    } else if (word == "fprq") {
        // Pitch is in the low two bits and family in the high four. Each word replaces only its
        // own part, so their order does not matter.
        m_font.pitchAndFamily = (m_font.pitchAndFamily & 0xF0) | (param & 0x03);
    } else {
        static constexpr std::string_view kFamilies[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
        for (int i = 0; i < 6; ++i) {
            // The index is the family value: "fswiss" is number 2 and gives 0x20.
            if (word == kFamilies[i]) m_font.pitchAndFamily = (m_font.pitchAndFamily & 0x0F) | (i << 4);
        }
    }
}

void Parser::destinationWord(std::string_view word) {
    if (word == "fonttbl") {
        m_cur.dest = Dest::FontTable;
    } else if (word == "colortbl") {
        m_cur.dest = Dest::ColorTable;
        m_colors.clear();
    } else if (word == "pict") {
        m_cur.dest = Dest::Picture;
        // Size, scale and half-read byte are reset with the picture; otherwise values from the one
        // before would carry over.
        m_picture = Picture{};
        m_picPixelsW = m_picPixelsH = 0;
        m_scaleX = m_scaleY = 100;
        m_nibble = -1;
    } else if (kSkippedDestinations.count(word)) {
        m_cur.dest = Dest::Skip;
    }
}

void Parser::pictureWord(std::string_view word, int param) {
    if (word == "pngblip") m_picture.kind = PictureKind::Png;
    else if (word == "jpegblip") m_picture.kind = PictureKind::Jpeg;
    else if (word == "dibitmap") m_picture.kind = PictureKind::Dib;
    else if (word == "emfblip") m_picture.kind = PictureKind::Emf;
    else if (word == "wmetafile") m_picture.kind = PictureKind::Wmf;
    else if (word == "macpict" || word == "wbitmap") m_picture.kind = PictureKind::Other;
    else if (word == "picw") m_picPixelsW = twips::clampExtent(param);
    else if (word == "pich") m_picPixelsH = twips::clampExtent(param);
    else if (word == "picwgoal") m_picture.goalWidth = twips::clampExtent(param);
    else if (word == "pichgoal") m_picture.goalHeight = twips::clampExtent(param);
    else if (word == "picscalex") m_scaleX = twips::clampScale(param);
    else if (word == "picscaley") m_scaleY = twips::clampScale(param);
}

void Parser::finishPicture() {
    // A picture without data is not reported.
    if (m_picture.data.empty()) return;
    // Pixels count 15 twips each (96 dpi).
    auto scaled = [](int goal, int pixels, int scale) {
        // A stated goal size wins over the pixel count. With no goal, 100 pixels at 50 percent
        // give 1500 * 50 / 100 = 750 twips.
        long long size = goal > 0 ? goal : 15LL * pixels;
        return twips::clampExtent(size * scale / 100);
    };
    m_picture.goalWidth = scaled(m_picture.goalWidth, m_picPixelsW, m_scaleX);
    m_picture.goalHeight = scaled(m_picture.goalHeight, m_picPixelsH, m_scaleY);
    flushRun();
    m_sink.picture(m_picture, m_cur.chars);
    m_picture = Picture{};
}

void Parser::finishFont() {
    std::string name = m_fontName;
    // Cleared at once, because a non-empty name is what tells closeGroup and the next \f that a
    // font is still open.
    m_fontName.clear();
    while (!name.empty() && (name.back() == ' ' || name.back() == ';')) name.pop_back();
    std::size_t lead = name.find_first_not_of(' ');
    name = lead == std::string::npos ? std::string() : name.substr(lead);
    // The name is decoded only now, as \fcharset decides its code page and has to be read first.
    appendUtf16Le(decoder(charsetCodePage(m_font.charset, m_ansiCodePage)).convert(name), m_font.name);
    // An entry without a font number cannot be referred to and is dropped.
    if (m_fontNumber >= 0) {
        m_font.number = m_fontNumber;
        m_charsets[m_fontNumber] = m_font.charset;
        flushRun();
        m_sink.font(m_font);
    }
    m_font = Font{};
}

// A character comes in the format now in force: text gathered in another
// goes out first.
void Parser::syncRun() {
    if (m_cur.chars == m_runFormat) return;
    // Has to run before the assignment, since flushRun decodes and reports the old text with
    // m_runFormat.
    flushRun();
    m_runFormat = m_cur.chars;
}

void Parser::addByte(char c) {
    syncRun();
    // Kept raw because one character may take two bytes, as in \'82\'a0; decoding them singly
    // would break it.
    m_pendingBytes.push_back(c);
}

void Parser::addChar(char16_t c) {
    if (m_cur.dest != Dest::Text) return;
    syncRun();
    // Earlier bytes are decoded into m_run first, so the new character lands after them.
    flushBytes();
    m_run.push_back(c);
}

int Parser::charsetOf(int font) const {
    auto it = m_charsets.find(font);
    // Covers text before any font table and font numbers the table lacks.
    return it == m_charsets.end() ? 1 : it->second;
}

// A code page iconv does not know (\ansicpg takes any number) reads as
// CP1252, through the one decoder of that page.
Iconv& Parser::decoder(const std::string& codePage) {
    static constexpr const char* kFallback = "CP1252";
    // The entry stays null when a page cannot be opened, so later calls go straight to the
    // fallback without trying it again.
    auto [it, added] = m_decoders.try_emplace(codePage);
    if (added) {
        // The replacement is "?" in UTF-16LE; its length is given because the second byte is zero.
        auto made = std::make_unique<Iconv>("UTF-16LE", codePage.c_str(), std::string_view("?\0", 2));
        // The fallback is stored even if it is not valid, which stops the recursion below from
        // running forever.
        if (made->valid() || codePage == kFallback) it->second = std::move(made);
    }
    return it->second ? *it->second : decoder(kFallback);
}

void Parser::flushBytes() {
    if (m_pendingBytes.empty()) return;
    // Uses the font of m_runFormat, not m_cur, which may have moved on to another format since the
    // bytes came in.
    appendUtf16Le(decoder(charsetCodePage(charsetOf(m_runFormat.font), m_ansiCodePage)).convert(m_pendingBytes), m_run);
    m_pendingBytes.clear();
}

void Parser::flushRun() {
    flushBytes();
    if (m_run.empty()) return;
    m_sink.text(m_run, m_runFormat);
    m_run.clear();
}

void Parser::endParagraph() {
    flushRun();
    // The format goes out as it stands at the end of the paragraph, so words anywhere before \par
    // apply to the whole of it.
    m_sink.paragraphEnd(m_cur.para, m_cur.chars);
}

void Parser::endRow() {
    flushRun();
    // The edges are not cleared here: a following row without its own \trowd reports the same
    // ones.
    m_sink.rowEnd(m_cur.para, m_cellEdges, m_cur.chars);
}

}  // namespace

bool looksLikeRtf(std::string_view data) {
    std::size_t i = data.find_first_not_of(" \t\r\n");
    // substr shortens itself near the end, so input of fewer than five characters simply does not
    // match.
    return i != std::string_view::npos && data.substr(i, 5) == "{\\rtf";
}

void parse(std::string_view data, Sink& sink) { Parser(data, sink).run(); }

}  // namespace platform::rtf
