// The fake control's RTF streams: in through the system's RTF parser, out
// as the text alone.
#include "platform/encoding.h"
#include "platform/rtf_parser.h"
#include "textview/pane/fake_text_control.h"

#include <cstdio>

namespace test {

namespace {

// Turns an RTF stream into positions with formats, and the positions back into RTF. StreamInRtf
// collects the whole input first; plain text goes the way of ordinary text, while RTF is parsed by
// ReadRtf into a ContentSink and then becomes the whole text through Load or replaces the
// selection through Replace. RTF gives character heights in half points, so 24 of them become 240
// twips here.
constexpr int kTwipsPerHalfPoint = 10;

// Builds the positions and paragraphs the parser reports, as the control's
// reader does: the cells of a row ended before text write their TABs in
// front of it, a row's last cell none.
class ContentSink : public platform::rtf::Sink {
public:
    // The base supplies what the RTF does not set, such as the colour of text without a valid
    // colour table entry.
    explicit ContentSink(const FakeTextControl::Char& base) : m_base(base) {}
    FakeTextControl::Content content;

    void colorTable(const std::vector<platform::rtf::Color>& colors) override { m_colors = colors; }
    void text(std::u16string_view text, const platform::rtf::CharFormat& format) override {
        Put(platform::utf16ToSjis(text), format);
    }
    void tab(const platform::rtf::CharFormat& format) override { Put("\t", format); }
    void lineBreak(const platform::rtf::CharFormat& format) override { Put("\x0B", format); }
    void picture(const platform::rtf::Picture& picture, const platform::rtf::CharFormat& format) override {
        using platform::rtf::PictureKind;
        if (picture.kind == PictureKind::Dib || picture.kind == PictureKind::Png || picture.kind == PictureKind::Jpeg)
            Put("?", format);
    }
    void rowStart() override { m_pendingTabs = 0; }
    // A TAB waits until more text or the row's end follows. The cells "a" and "b" give a, TAB, b:
    // the TAB due after "b" is still pending at the row's end and is dropped there.
    void cellEnd() override { ++m_pendingTabs; }
    void rowEnd(const platform::rtf::ParaFormat& para, const std::vector<int>& cellEdges,
                const platform::rtf::CharFormat& next) override {
        platform::rtf::ParaFormat row = para;
        // The last edge is the row's right border and no tab stop. The check for an empty list
        // keeps the end iterator from moving before the beginning.
        row.tabs.assign(cellEdges.begin(), cellEdges.end() - (cellEdges.empty() ? 0 : 1));
        // Empty cells at the row's end still need their TABs. "a" followed by two empty cells
        // leaves three pending, of which two are written.
        if (m_pendingTabs > 1) {
            --m_pendingTabs;
            Put("", next);
        }
        paragraphEnd(row, next);
    }
    void paragraphEnd(const platform::rtf::ParaFormat& para, const platform::rtf::CharFormat& next) override {
        // Cleared before Put, which would otherwise write the pending TABs in front of the
        // paragraph end.
        m_pendingTabs = 0;
        Put("\r", next);
        content.paragraphs.push_back({para.tabs, 0, 0});
    }
    // The text after the last paragraph end is a paragraph too, which makes the formats one more
    // than the CRs.
    void documentEnd(const platform::rtf::ParaFormat& para) override { content.paragraphs.push_back({para.tabs, 0, 0}); }

private:
    void Put(const std::string& sjis, const platform::rtf::CharFormat& format) {
        FakeTextControl::Char c = m_base;
        c.heightTwips = format.halfPoints * kTwipsPerHalfPoint;
        c.underline = format.underline;
        // Colour 0 and an index outside the table leave the base colour in place.
        if (format.color > 0 && static_cast<std::size_t>(format.color) < m_colors.size()) {
            const platform::rtf::Color& rgb = m_colors[static_cast<std::size_t>(format.color)];
            c.color = RGB(rgb.red, rgb.green, rgb.blue);
        }
        std::string bytes(static_cast<std::size_t>(m_pendingTabs), '\t');
        m_pendingTabs = 0;
        bytes += sjis;
        for (const FakeTextControl::Char& put : FakeTextControl::CharsOf(bytes, c)) content.chars.push_back(put);
    }

    FakeTextControl::Char m_base;
    std::vector<platform::rtf::Color> m_colors;
    int m_pendingTabs = 0;
};

}  // namespace

FakeTextControl::Content FakeTextControl::ReadRtf(std::string_view rtf) const {
    ContentSink sink(m_presetChar);
    platform::rtf::parse(rtf, sink);
    // A member is not moved implicitly on return, so without std::move the whole content would be
    // copied.
    return std::move(sink.content);
}

void FakeTextControl::StreamInRtf(const textview::StreamSource& source, bool selection) {
    std::string data;
    char chunk[4096];
    for (long got = 0; (got = source(chunk, sizeof chunk)) > 0;) data.append(chunk, static_cast<std::size_t>(got));
    // Without a NUL, find gives npos, and the smaller value is the full size.
    data.resize(std::min(data.size(), data.find('\0')));
    if (!platform::rtf::looksLikeRtf(data)) {
        if (selection) ReplaceSel(data, true);
        else SetWindowText(data);
        return;
    }
    Content content = ReadRtf(data);
    if (!selection) {
        Load(std::move(content));
        return;
    }
    long from = 0, to = 0;
    GetSel(from, to);
    // Only the characters go in; the paragraph formats read from the RTF are not used for a
    // selection.
    Replace(from, to, std::move(content.chars));
}

std::string FakeTextControl::StreamOutRtf() const {
    // The space after the height ends the control word, so that a digit at the start of the text
    // is not read as part of the number.
    std::string rtf = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 " + m_font.face + ";}}\\f0\\fs" +
                      std::to_string(m_font.heightTwips / kTwipsPerHalfPoint) + " ";
    for (const Char& c : m_chars) {
        if (c.code == '\r') rtf += "\\par\r\n";
        else if (c.code == 0x0B) rtf += "\\line ";
        else if (c.code == '\t') rtf += "\\tab ";
        else if (c.code == '\\' || c.code == '{' || c.code == '}') rtf += {'\\', static_cast<char>(c.code)};
        else if (c.code < 0x80) rtf += static_cast<char>(c.code);
        else {
            // The longest form, such as \'95\'5c for a double-byte character, takes 8 characters
            // and the closing NUL.
            char hex[12];
            if (c.code > 0xFF) std::snprintf(hex, sizeof hex, "\\'%02x\\'%02x", c.code >> 8, c.code & 0xFF);
            else std::snprintf(hex, sizeof hex, "\\'%02x", c.code);
            rtf += hex;
        }
    }
    return rtf + "}";
}

}  // namespace test
