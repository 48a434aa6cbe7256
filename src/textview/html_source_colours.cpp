#include "textview/html_source_colours.h"

#include "textview/column_geometry.h"

namespace textview {

namespace {

// Byte offsets of the text's characters turned into control positions as
// the scan goes; only forward steps are asked for.
class PositionCounter {
public:
    explicit PositionCounter(std::string_view text) : m_text(text) {}
    long at(std::size_t offset) {
        while (m_offset < offset && m_offset < m_text.size()) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_offset]);
            if (c == '\r' && m_offset + 1 < m_text.size() && m_text[m_offset + 1] == '\n') m_offset += 2;
            else m_offset += isLeadByte(c) && m_offset + 1 < m_text.size() ? 2 : 1;
            ++m_position;
        }
        return m_position;
    }

private:
    std::string_view m_text;
    std::size_t m_offset = 0;
    long m_position = 0;
};

// A forward scan that knows whether the byte under it is a trail byte.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}
    // Moves to the next `what` outside a double-byte character; npos when
    // none is left.
    std::size_t find(std::string_view what) {
        for (; m_at < m_text.size(); step())
            if (m_lead == 0 && m_text.compare(m_at, what.size(), what) == 0) return m_at;
        return std::string_view::npos;
    }
    void skip(std::size_t n) {
        while (n-- > 0 && m_at < m_text.size()) step();
    }
    std::size_t at() const { return m_at; }

private:
    void step() { TrackLeadByte(static_cast<unsigned char>(m_text[m_at++]), &m_lead); }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_lead = 0;  // 1: the byte at m_at is a trail byte
};

}  // namespace

std::vector<ColouredRange> htmlSourceRanges(std::string_view text) {
    std::vector<ColouredRange> ranges;
    PositionCounter positions(text);
    Scanner scan(text);
    for (;;) {
        const std::size_t open = scan.find("<");
        if (open == std::string_view::npos) break;
        const std::string_view head = text.substr(open, 4);
        COLORREF colour = 0;
        std::string_view closer = ">";
        if (head == "<!--") {
            colour = kHtmlCommentColour;
            closer = "-->";
        } else if (head.substr(0, 2) == "<!") {
            colour = kHtmlDeclarationColour;
        } else if (head == "<img" || head == "<IMG") {
            colour = kHtmlImageColour;
        }
        scan.skip(1);
        if (colour == 0) continue;
        if (scan.find(closer) == std::string_view::npos) break;
        scan.skip(closer.size());
        const long first = positions.at(open);
        ranges.push_back({first, positions.at(scan.at()), colour});
    }
    return ranges;
}

}  // namespace textview
