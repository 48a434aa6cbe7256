/*
 * Turns a document range into RTF in two passes over the same blocks. The first pass numbers the
 * fonts and colours in use; the second writes the body, whose control words name them by number.
 * Formats pass through CHARFORMAT2 and PARAFORMAT2 records, and their values are then put into RTF
 * units. The header is built after the body but stands before it in the result. Controls are
 * written only where a format changes, so text relies on what came before it.
 */
#include "platform/ui/rtf_writer.h"

#include "platform/encoding.h"
#include "platform/sjis.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_format_map.h"
#include "platform/ui/rich_edit_picture.h"

#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace platform::ui::rtf {
namespace {

using rich_edit::Picture;
using rich_edit::PictureKind;

// One entry of the font table. The same face with another character set or pitch is a separate
// entry. The defaulted comparison gives the order std::map needs.
struct FontKey {
    std::string face;  // Shift-JIS
    int charset = 128;
    int pitchAndFamily = 0;
    auto operator<=>(const FontKey&) const = default;
};

// One piece of a block inside the range, with its format.
struct Piece {
    QString text;
    QTextCharFormat format;
};

class Writer {
public:
    Writer(const QTextDocument& doc, int from, int to, const QTextCharFormat& base)
        : m_doc(doc), m_from(from), m_to(to), m_base(base) {}

    std::string run();

private:
    std::vector<Piece> piecesOf(const QTextBlock& block) const;
    CHARFORMAT2 recordOf(const QTextCharFormat& fmt) const;
    void collectTables();
    int fontIndex(const CHARFORMAT2& cf);
    int colorIndex(COLORREF c);
    void writeHeader(std::string& out) const;
    void writePara(const QTextBlockFormat& fmt, std::string& out) const;
    void writeChars(const CHARFORMAT2& cf, std::string& out);
    void writeText(const QString& text, int charset, std::string& out);
    void writePicture(const QTextCharFormat& fmt, std::string& out) const;

    const QTextDocument& m_doc;
    int m_from, m_to;
    QTextCharFormat m_base;
    std::map<FontKey, int> m_fonts;
    std::vector<FontKey> m_fontOrder;
    std::map<COLORREF, int> m_colors;
    std::vector<COLORREF> m_colorOrder;
    platform::Iconv m_toSjis{"CP932", "UTF-16LE"};
};

// Adds a control word and its number with no delimiter. A digit that followed directly would be
// read as part of the number, so a space, line break or other control must come before text.
void appendWord(std::string& out, const char* word, long value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "\\%s%ld", word, value);
    out += buf;
}

// Cuts each fragment down to the range. A fragment at 10 with length 5 and the range [12, 20) give
// start 12 and end 15, so mid(2, 3) is kept.
std::vector<Piece> Writer::piecesOf(const QTextBlock& block) const {
    std::vector<Piece> pieces;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment frag = it.fragment();
        int start = std::max(frag.position(), m_from);
        int end = std::min(frag.position() + frag.length(), m_to);
        if (start >= end) continue;
        pieces.push_back({frag.text().mid(start - frag.position(), end - start), frag.charFormat()});
    }
    return pieces;
}

// What `fmt` sets wins over the base. Both passes get their records here, so they look up the same
// fonts and colours.
CHARFORMAT2 Writer::recordOf(const QTextCharFormat& fmt) const {
    QTextCharFormat full = m_base;
    full.merge(fmt);
    CHARFORMAT2 cf;
    rich_edit::fromQt(full, cf);
    return cf;
}

// The index is the size before the push, which is the position a new key then takes in
// m_fontOrder. strnlen is used because the face name may fill its array with no null.
int Writer::fontIndex(const CHARFORMAT2& cf) {
    FontKey key{std::string(cf.szFaceName, strnlen(cf.szFaceName, LF_FACESIZE)), cf.bCharSet, cf.bPitchAndFamily};
    auto [it, added] = m_fonts.try_emplace(key, static_cast<int>(m_fontOrder.size()));
    if (added) m_fontOrder.push_back(key);
    return it->second;
}

// Numbers start at 1 because entry 0 of the written table is the automatic colour: the first
// colour added is \cf1.
int Writer::colorIndex(COLORREF c) {
    auto [it, added] = m_colors.try_emplace(c, static_cast<int>(m_colorOrder.size()) + 1);
    if (added) m_colorOrder.push_back(c);
    return it->second;
}

// The tables come first in the file, so a first pass gathers them.
void Writer::collectTables() {
    // The base font goes first so that it gets index 0, the one \deff0 names; the table then has
    // an entry even for an empty range.
    fontIndex(recordOf(QTextCharFormat()));
    for (QTextBlock b = m_doc.findBlock(m_from); b.isValid() && b.position() <= m_to; b = b.next()) {
        for (const Piece& piece : piecesOf(b)) {
            CHARFORMAT2 cf = recordOf(piece.format);
            fontIndex(cf);
            if (!(cf.dwEffects & CFE_AUTOCOLOR)) colorIndex(cf.crTextColor);
            if (!(cf.dwEffects & CFE_AUTOBACKCOLOR)) colorIndex(cf.crBackColor);
        }
    }
}

void Writer::writeHeader(std::string& out) const {
    out += "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041{\\fonttbl";
    static constexpr const char* kFamilies[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
    for (std::size_t i = 0; i < m_fontOrder.size(); ++i) {
        const FontKey& f = m_fontOrder[i];
        out += "{";
        appendWord(out, "f", static_cast<long>(i));
        out += "\\";
        // The family is in the high four bits, the pitch in the low two: 0x31 gives \fmodern and
        // \fprq1. Families above 5 are held to the last name, inside the array.
        out += kFamilies[std::min((f.pitchAndFamily >> 4) & 0x0F, 5)];
        if (f.pitchAndFamily & 0x03) appendWord(out, "fprq", f.pitchAndFamily & 0x03);
        appendWord(out, "fcharset", f.charset);
        out += " ";
        for (char c : f.face) {
            unsigned char u = static_cast<unsigned char>(c);
            // A semicolon would end the entry, so it is written in hex too. The test is per byte
            // because the second byte of a Shift-JIS character may be a backslash: 83 5C becomes
            // \'83\'5c.
            if (u >= 0x80 || c == '\\' || c == '{' || c == '}' || c == ';') {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\'%02x", u);
                out += buf;
            } else {
                out += c;
            }
        }
        out += ";}";
    }
    out += "}\r\n";
    if (!m_colorOrder.empty()) {
        out += "{\\colortbl ;";
        for (COLORREF c : m_colorOrder) {
            appendWord(out, "red", GetRValue(c));
            appendWord(out, "green", GetGValue(c));
            appendWord(out, "blue", GetBValue(c));
            out += ";";
        }
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1";
}

// Sums and negations are made in long, so that no record value can
// overflow them.
void Writer::writePara(const QTextBlockFormat& fmt, std::string& out) const {
    PARAFORMAT2 pf;
    rich_edit::fromQt(fmt, pf);
    out += "\\pard";
    // The record holds the first line's indent and the offset of later lines from it; RTF wants
    // the later lines' indent and the first line's offset from that. Start 200 and offset 300
    // become \li500\fi-300. Zeros are left out because \pard has reset them.
    long left = static_cast<long>(pf.dxStartIndent) + pf.dxOffset;
    if (left != 0) appendWord(out, "li", left);
    if (pf.dxOffset != 0) appendWord(out, "fi", -static_cast<long>(pf.dxOffset));
    if (pf.dxRightIndent != 0) appendWord(out, "ri", pf.dxRightIndent);
    if (pf.wAlignment == PFA_RIGHT) out += "\\qr";
    if (pf.wAlignment == PFA_CENTER) out += "\\qc";
    if (pf.wAlignment == PFA_JUSTIFY) out += "\\qj";
    for (int i = 0; i < pf.cTabCount; ++i) appendWord(out, "tx", pf.rgxTabs[i]);
    if (pf.dySpaceBefore != 0) appendWord(out, "sb", pf.dySpaceBefore);
    if (pf.dySpaceAfter != 0) appendWord(out, "sa", pf.dySpaceAfter);
    // Rule 3 (at least) takes a positive \sl, rule 4 (exactly) a negative one. Rule 5 counts
    // twentieths of a line and \slmult1 counts 240ths, hence the 12: 25 is 1.25 lines and becomes
    // \sl300.
    switch (pf.bLineSpacingRule) {
    case 1: out += "\\sl360\\slmult1"; break;
    case 2: out += "\\sl480\\slmult1"; break;
    case 3: appendWord(out, "sl", pf.dyLineSpacing); out += "\\slmult0"; break;
    case 4: appendWord(out, "sl", -static_cast<long>(pf.dyLineSpacing)); out += "\\slmult0"; break;
    case 5: appendWord(out, "sl", pf.dyLineSpacing * 12L); out += "\\slmult1"; break;
    default: break;
    }
}

// \plain clears the earlier attributes, so only those that are set need a word. The final space
// ends the last control word and is not text.
void Writer::writeChars(const CHARFORMAT2& cf, std::string& out) {
    out += "\\plain";
    appendWord(out, "f", fontIndex(cf));
    // Twips to half-points, rounded: 210 twips are 10.5 points and give \fs21.
    appendWord(out, "fs", (static_cast<long>(cf.yHeight) + 5) / 10);
    if (cf.dwEffects & CFE_BOLD) out += "\\b";
    if (cf.dwEffects & CFE_ITALIC) out += "\\i";
    if (cf.dwEffects & CFE_UNDERLINE) out += "\\ul";
    if (cf.dwEffects & CFE_STRIKEOUT) out += "\\strike";
    if (!(cf.dwEffects & CFE_AUTOCOLOR)) appendWord(out, "cf", colorIndex(cf.crTextColor));
    if (!(cf.dwEffects & CFE_AUTOBACKCOLOR)) appendWord(out, "highlight", colorIndex(cf.crBackColor));
    if (cf.yOffset > 0) appendWord(out, "up", cf.yOffset / 10);
    if (cf.yOffset < 0) appendWord(out, "dn", -static_cast<long>(cf.yOffset) / 10);
    if (cf.dwEffects & CFE_SUPERSCRIPT) out += "\\super";
    if (cf.dwEffects & CFE_SUBSCRIPT) out += "\\sub";
    out += " ";
}

// Writes plain characters; the special ones (tab, soft break, picture) are
// split off by the caller.
void Writer::writeText(const QString& text, int charset, std::string& out) {
    char buf[16];
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c < 0x80) {
            if (c == '\\' || c == '{' || c == '}') out += '\\';
            if (c >= 0x20) out += static_cast<char>(c);
            continue;
        }
        bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        std::u16string unit(1, c);
        if (pair) unit += text[i + 1].unicode();
        if (charset == 128) {
            std::string bytes = m_toSjis.convert(
                std::string_view(reinterpret_cast<const char*>(unit.data()), unit.size() * 2));
            if (m_toSjis.lossless() && !bytes.empty()) {
                for (unsigned char b : bytes) {
                    std::snprintf(buf, sizeof buf, "\\'%02x", b);
                    out += buf;
                }
                i += pair ? 1 : 0;
                continue;
            }
        }
        for (char16_t u : unit) {
            std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(u)));
            out += buf;
        }
        i += pair ? 1 : 0;
    }
}

void Writer::writePicture(const QTextCharFormat& fmt, std::string& out) const {
    std::optional<Picture> picture = rich_edit::pictureOf(fmt);
    if (!picture) return;
    out += "{\\pict";
    out += picture->kind == PictureKind::Png ? "\\pngblip" : picture->kind == PictureKind::Jpeg ? "\\jpegblip" : "\\dibitmap0";
    QImage image = rich_edit::decodePicture(*picture);
    appendWord(out, "picw", image.width());
    appendWord(out, "pich", image.height());
    appendWord(out, "picwgoal", picture->goalWidth);
    appendWord(out, "pichgoal", picture->goalHeight);
    static constexpr char kHex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < picture->data.size(); ++i) {
        // The break before the first byte also ends \pichgoal, whose number would otherwise take
        // in leading digits of the data.
        if (i % 64 == 0) out += "\r\n";
        unsigned char b = static_cast<unsigned char>(picture->data[i]);
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    out += "}";
}

std::string Writer::run() {
    collectTables();
    std::string body;
    bool first = true;
    QTextBlockFormat lastPara;
    std::optional<CHARFORMAT2> lastChars;
    for (QTextBlock b = m_doc.findBlock(m_from); b.isValid() && b.position() <= m_to; b = b.next()) {
        // Paragraph settings outlast \par, so an equal format needs no new \pard. After a new one,
        // the reset makes the next piece write its character controls, whose final space keeps the
        // text apart from the paragraph's last number.
        if (first || b.blockFormat() != lastPara) {
            writePara(b.blockFormat(), body);
            lastPara = b.blockFormat();
            lastChars.reset();
            first = false;
        }
        for (const Piece& piece : piecesOf(b)) {
            CHARFORMAT2 cf = recordOf(piece.format);
            if (!lastChars || rich_edit::charDifference(cf, *lastChars) != 0) {
                writeChars(cf, body);
                lastChars = cf;
            }
            qsizetype start = 0;
            // Runs one step past the end, with c as 0, to write the text after the last special
            // character. For a, b, tab, c: at i = 2 the text ab and \tab go out, at i = 4 the c.
            for (qsizetype i = 0; i <= piece.text.size(); ++i) {
                char16_t c = i < piece.text.size() ? piece.text[i].unicode() : 0;
                bool special = c == u'\t' || c == 0x2028 || c == 0xFFFC || c == 0x00A0;
                if (i < piece.text.size() && !special) continue;
                writeText(piece.text.mid(start, i - start), cf.bCharSet, body);
                start = i + 1;
                if (c == u'\t') body += "\\tab ";
                else if (c == 0x2028) body += "\\line ";
                else if (c == 0x00A0) body += "\\~";
                else if (c == 0xFFFC) writePicture(piece.format, body);
            }
        }
        // The position of the block's separator. A block at 0 with five characters has it at 5: a
        // range ending at 5 leaves \par out, one ending at 6 writes it.
        int paragraphEnd = b.position() + b.length() - 1;
        if (paragraphEnd < m_to && b.next().isValid()) body += "\\par\r\n";
    }
    std::string out;
    writeHeader(out);
    out += body;
    out += "}\r\n";
    return out;
}

}  // namespace

std::string writeRtf(const QTextDocument& doc, int from, int to, const QTextCharFormat& base) {
    return Writer(doc, from, to, base).run();
}

}  // namespace platform::ui::rtf
