#include "codecs/text/utf8_decode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "codecs/text/code_point_sjis.h"

namespace codecs::text {
namespace {

constexpr int kMaxXmlLevel = 100;

// Shift-JIS bytes of one code point through the caller's character
// buffer, always two bytes: a one-byte result is followed by a blank.
class CodePointWriter {
public:
    explicit CodePointWriter(unsigned char* lastChar) : m_last(lastChar) {}

    bool put(TextSink& out, unsigned cp) {
        const std::uint16_t code = sjisOfCodePoint(cp);
        m_last[0] = code > 0xFF ? static_cast<unsigned char>(code >> 8) : code != 0 || cp == 0 ? static_cast<unsigned char>(code) : '?';
        m_last[1] = code > 0xFF ? static_cast<unsigned char>(code & 0xFF) : 0;
        return out.put2(blankIfZero(static_cast<char>(m_last[0])), blankIfZero(static_cast<char>(m_last[1])));
    }

private:
    unsigned char* m_last;
};

// The XML layout: a line break and one tab per level at every "><".
class XmlLayout {
public:
    void sawTagStart(std::size_t i) { m_tagStart = i; }
    // Called after '>' at `i` was written, when "<" follows.
    bool breakLine(std::string_view in, std::size_t i, TextSink& out);

private:
    std::size_t m_tagStart = 0;
    int m_level = 0;
};

std::string_view tagName(std::string_view in, std::size_t lt) {
    std::size_t from = lt + 1;
    if (byteAt(in, from) == '/') ++from;
    std::size_t to = from;
    while (to < in.size() && !std::strchr(" \t\r\n/>", in[to])) ++to;
    return in.substr(from, to - from);
}

bool XmlLayout::breakLine(std::string_view in, std::size_t i, TextSink& out) {
    std::size_t lt = m_tagStart;
    unsigned char second = byteAt(in, lt + 1);
    bool selfClosing = i >= 1 && (in[i - 1] == '/' || in[i - 1] == '?');
    bool opening = second != '/' && second != '!' && second != '?' && !selfClosing;
    bool nextCloses = byteAt(in, i + 2) == '/';
    if (opening && nextCloses) {
        std::string_view name = tagName(in, lt);
        if (!name.empty() && (name.back() == 't' || name.back() == 'v') && tagName(in, i + 1) == name) {
            return true;  // a short empty element stays on one line
        }
    }
    if (opening) ++m_level;
    if (nextCloses) --m_level;
    m_level = std::clamp(m_level, 0, kMaxXmlLevel);
    if (!out.put2('\r', '\n')) return false;
    for (int t = 0; t < m_level; ++t) {
        if (!out.put('\t')) return false;
    }
    return true;
}

}  // namespace

void decodeUtf8(std::string_view in, TextSink& out, bool layoutXml, unsigned char* lastChar) {
    CodePointWriter writer(lastChar);
    XmlLayout layout;
    const std::size_t n = in.size();
    bool jis = false;  // a "JIS" charset mark: the bytes from it on are copied
    const std::size_t stop = out.cap > kUtf8Margin ? out.cap - kUtf8Margin : 0;
    for (std::size_t i = 0; i < n && out.pos < stop;) {
        if (i < 80 && in.substr(i, 3) == "JIS") jis = true;
        unsigned char b0 = static_cast<unsigned char>(in[i]);
        bool ok = true;
        if (jis || b0 < 0xC0) {
            if (layoutXml && b0 == '<') layout.sawTagStart(i);
            ok = out.put(b0 == 0 && !jis ? '?' : static_cast<char>(b0));
            if (ok && layoutXml && b0 == '>' && byteAt(in, i + 1) == '<') ok = layout.breakLine(in, i, out);
            ++i;
        } else if (b0 >= 0xF0) {
            // Four-byte sequences lie beyond the code page: one '?'.
            std::size_t len = b0 < 0xF8 ? 4 : 1;
            ok = out.put2('?', ' ');
            i += std::min(len, n - i);
        } else if (b0 >= 0xE0) {
            unsigned cp = (b0 & 0x0Fu) << 12 | (byteAt(in, i + 1) & 0x3Fu) << 6 | (byteAt(in, i + 2) & 0x3Fu);
            ok = i + 2 < n ? writer.put(out, cp) : out.put2('?', ' ');
            i += std::min<std::size_t>(3, n - i);
        } else {
            unsigned cp = (b0 & 0x3Fu) << 6 | (byteAt(in, i + 1) & 0x3Fu);
            ok = i + 1 < n ? writer.put(out, cp) : out.put2('?', ' ');
            i += std::min<std::size_t>(2, n - i);
        }
        if (!ok) return;
    }
}

}  // namespace codecs::text
