// The text decodings of the file-open dispatcher: the converted text in
// aux_buf is copied into text_buf, decoded by the text form the user chose
// (UTF-8, Base64, EUC, JIS, then UTF-16 on top), or tidied by the plain
// copy. Each decoding is one pass into a buffer grown beforehand; every
// write checks the capacity, so a text that grows (XML laid out with up to
// 100 tabs a line) is cut at text_cap, never written past it.
//
// Left out on purpose: the Western-character folding of the plain copy
// (`ascii_fixed`) waits for FoldWesternChar of the converters.

#include "doc/pkd_doc.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/encoding.h"

namespace {

constexpr int kKindXml = 34;
constexpr int kKindAudioSummary = 56;
constexpr int kMaxXmlLevel = 100;
constexpr std::size_t kUtf8Margin = 100;  // the UTF-8 pass stops this far short of the capacity
constexpr char kEsc = 0x1B;

// The output of a decoding: never written at or past cap - 1, which is
// kept for the terminating zero.
struct Sink {
    char* buf;
    std::size_t cap;
    std::size_t pos;

    bool put(char c) {
        if (pos + 1 >= cap) return false;
        buf[pos++] = c;
        return true;
    }
    bool put2(char a, char b) { return pos + 2 < cap && put(a) && put(b); }
    char blankIfZero(char c) const { return c == 0 ? ' ' : c; }
};

// The C library's JIS X 0208 to Shift-JIS conversion; 0 outside the rows.
unsigned jisToSjis(unsigned j1, unsigned j2) {
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
    unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2 = j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E);
    return (s1 << 8) | s2;
}

bool putJisPair(Sink& out, unsigned j1, unsigned j2) {
    unsigned s = jisToSjis(j1, j2);
    return out.put2(out.blankIfZero(static_cast<char>(s >> 8)), out.blankIfZero(static_cast<char>(s & 0xFF)));
}

unsigned char at(std::string_view in, std::size_t i) {
    return i < in.size() ? static_cast<unsigned char>(in[i]) : 0;
}

// The plain copy.
struct PlainCopyRules {
    int kind;
    int srcView;
};

bool zeroBecomesBlank(const PlainCopyRules& r, std::size_t i, std::size_t n) {
    if (i + 1 >= n) return r.kind == 10;  // the last bytes stay zero, except for kind 10
    if (r.srcView == 0) return true;
    return r.srcView >= 2 && (r.kind <= 4 || r.kind == 6 || r.kind == 42 || r.kind == 11);
}

void copyPlain(std::string_view in, Sink& out, const PlainCopyRules& rules) {
    const std::size_t n = in.size();
    const std::size_t first = out.pos;
    for (std::size_t i = 0; i < n; ++i) {
        char c = in[i];
        if (rules.kind == kKindAudioSummary && (c == '\n' || c == 0) && i >= 3 && i + 1 < n) {
            // The summaries of compressed audio repeat a byte around a line
            // end; the pairs are blanked so the columns stay aligned.
            char a = in[i - 3], b = in[i - 2], cc = in[i - 1], next = in[i + 1];
            std::size_t written = out.pos - first;
            if (b == next && cc == ' ' && written >= 2) {
                out.buf[out.pos - 1] = ' ';
                out.buf[out.pos - 2] = ' ';
                if (!out.put('\n')) return;
                i += 2;
                continue;
            }
            if (a == b && cc == ' ' && written >= 2) {
                out.buf[out.pos - 2] = ' ';
            } else if (b == cc && c == 0 && written >= 1) {
                out.buf[out.pos - 1] = ' ';
            }
        }
        if (c == 0 && zeroBecomesBlank(rules, i, n)) c = ' ';
        if (c == '\f') c = ' ';
        if (!out.put(c)) return;
    }
}

// Shift-JIS bytes of one code point, through the document's character
// buffer, always two bytes: a one-byte result is followed by a blank.
class CodePointWriter {
public:
    explicit CodePointWriter(unsigned char* mbBuf) : m_mb(mbBuf), m_iconv("CP932", "UTF-16LE") {}

    bool put(Sink& out, unsigned cp) {
        std::string sjis = "?";
        if (cp < 0xD800 || (cp > 0xDFFF && cp <= 0xFFFF)) {
            char unit[2] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
            sjis = m_iconv.convert(std::string_view(unit, 2));
            if (sjis.empty()) sjis = "?";
        }
        m_mb[0] = static_cast<unsigned char>(sjis[0]);
        m_mb[1] = sjis.size() > 1 ? static_cast<unsigned char>(sjis[1]) : 0;
        return out.put2(out.blankIfZero(static_cast<char>(m_mb[0])), out.blankIfZero(static_cast<char>(m_mb[1])));
    }

private:
    unsigned char* m_mb;
    platform::Iconv m_iconv;
};

// The XML layout of kind 34 shown as source: a line break and one tab per
// level at every "><".
class XmlLayout {
public:
    void sawTagStart(std::size_t i) { m_tagStart = i; }
    // Called after '>' at `i` was written, when "<" follows.
    bool breakLine(std::string_view in, std::size_t i, Sink& out);

private:
    std::size_t m_tagStart = 0;
    int m_level = 0;
};

std::string_view tagName(std::string_view in, std::size_t lt) {
    std::size_t from = lt + 1;
    if (at(in, from) == '/') ++from;
    std::size_t to = from;
    while (to < in.size() && !std::strchr(" \t\r\n/>", in[to])) ++to;
    return in.substr(from, to - from);
}

bool XmlLayout::breakLine(std::string_view in, std::size_t i, Sink& out) {
    std::size_t lt = m_tagStart;
    unsigned char second = at(in, lt + 1);
    bool selfClosing = i >= 1 && (in[i - 1] == '/' || in[i - 1] == '?');
    bool opening = second != '/' && second != '!' && second != '?' && !selfClosing;
    bool nextCloses = at(in, i + 2) == '/';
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

void decodeUtf8(std::string_view in, Sink& out, bool layoutXml, unsigned char* mbBuf) {
    CodePointWriter writer(mbBuf);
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
            if (ok && layoutXml && b0 == '>' && at(in, i + 1) == '<') ok = layout.breakLine(in, i, out);
            ++i;
        } else if (b0 >= 0xF0) {
            // Four-byte sequences lie beyond the code page: one '?'.
            std::size_t len = b0 < 0xF8 ? 4 : 1;
            ok = out.put2('?', ' ');
            i += std::min(len, n - i);
        } else if (b0 >= 0xE0) {
            unsigned cp = (b0 & 0x0Fu) << 12 | (at(in, i + 1) & 0x3Fu) << 6 | (at(in, i + 2) & 0x3Fu);
            ok = i + 2 < n ? writer.put(out, cp) : out.put2('?', ' ');
            i += std::min<std::size_t>(3, n - i);
        } else {
            unsigned cp = (b0 & 0x3Fu) << 6 | (at(in, i + 1) & 0x3Fu);
            ok = i + 1 < n ? writer.put(out, cp) : out.put2('?', ' ');
            i += std::min<std::size_t>(2, n - i);
        }
        if (!ok) return;
    }
}

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

void decodeBase64(std::string_view in, Sink& out, bool keepZeros) {
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        unsigned group = 0;
        for (int k = 0; k < 4; ++k) {
            for (int skip = 0; skip < 2 && i < n && static_cast<unsigned char>(in[i]) < 0x20; ++skip) ++i;
            group = (group << 6) | static_cast<unsigned>(i < n ? base64Value(in[i]) : 0);
            if (i < n) ++i;
        }
        for (int k = 0; k < 3; ++k) {
            char c = static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
            if (!out.put(keepZeros ? c : out.blankIfZero(c))) return;
        }
    }
}

void decodeEuc(std::string_view in, Sink& out) {
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char b = static_cast<unsigned char>(in[i]);
        unsigned char b1 = at(in, i + 1);
        bool ok;
        if (b == 0x8E && i + 1 < n && b1 >= 0x9F && b1 <= 0xDF) {
            ok = out.put(static_cast<char>(b1 == 0x9F ? 0xDD : b1));
            i += 2;
        } else if (b == 0x8F && i + 2 < n && b1 >= 0x9F && at(in, i + 2) >= 0x9F) {
            ok = out.put2('\x81', '\xA5');
            i += 3;
        } else if (b >= 0xA1 && i + 1 < n && b1 >= 0xA0) {
            ok = putJisPair(out, b - 0x80u, b1 - 0x80u);
            i += 2;
        } else {
            ok = out.put(out.blankIfZero(static_cast<char>(b)));
            ++i;
        }
        if (!ok) return;
    }
}

void decodeJis(std::string_view in, Sink& out) {
    const std::size_t n = in.size();
    bool twoByte = false;
    for (std::size_t i = 0; i < n;) {
        if (in[i] == kEsc && i + 2 < n) {
            std::string_view seq = in.substr(i + 1, 2);
            if (seq == "$B" || seq == "(J" || seq == "(B") {
                twoByte = seq == "$B";
                i += 3;
                continue;
            }
        }
        unsigned char b = static_cast<unsigned char>(in[i]);
        unsigned char b1 = at(in, i + 1);
        bool ok;
        if (twoByte && i + 1 < n && b > 0x1F && b1 > 0x1F) {
            ok = putJisPair(out, b, b1);
            i += 2;
        } else {
            ok = out.put(out.blankIfZero(static_cast<char>(b)));
            ++i;
        }
        if (!ok) return;
    }
}

// Reads buf[from, end) as UTF-16 little-endian in place; the Shift-JIS text
// is never longer than the units it comes from. Returns the new end.
std::size_t readUtf16InPlace(char* buf, std::size_t start, std::size_t end) {
    std::size_t from = start;
    if (from < end && buf[from] == 0) ++from;
    if (end - from >= 2 && static_cast<unsigned char>(buf[from]) == 0xFF &&
        static_cast<unsigned char>(buf[from + 1]) == 0xFE) {
        from += 2;  // the byte-order mark
    }
    std::size_t units = (end - from) / 2;
    platform::Iconv iconv("CP932", "UTF-16LE");
    std::size_t o = start;
    // Unit by unit keeps each result within the two bytes it came from;
    // a surrogate pair is taken together.
    for (std::size_t u = 0; u < units;) {
        std::size_t take = 1;
        unsigned unit = static_cast<unsigned char>(buf[from + 2 * u]) |
                        static_cast<unsigned char>(buf[from + 2 * u + 1]) << 8;
        if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) take = 2;
        std::string sjis = iconv.convert(std::string_view(buf + from + 2 * u, 2 * take));
        if (sjis.empty()) sjis = "?";
        sjis.resize(std::min(sjis.size(), 2 * take));
        for (char c : sjis) buf[o++] = c == 0 ? ' ' : c;
        u += take;
    }
    return o;
}

}  // namespace

int CPkdDoc::CopyConvertedText(int start) {
    const std::size_t cap = std::min<std::size_t>(static_cast<std::size_t>(std::max(text_cap, 0)), text_buf.size());
    const std::size_t from = static_cast<std::size_t>(std::max(start, 0));
    if (cap == 0 || from >= cap) return text_len;
    std::size_t inLen = std::min<std::size_t>(static_cast<std::size_t>(std::max(text_len, 0)), aux_buf.size());
    std::string_view in(aux_buf.data(), inLen);
    Sink out{text_buf.data(), cap, from};

    const int form = text_form % 10;
    const bool utf16 = text_form >= 10;
    const bool xmlSource = doc_kind == kKindXml && src_view == 2;
    if (form == 1 || (form == 0 && xmlSource)) {
        decodeUtf8(in, out, xmlSource && vrule, mb_buf);
    } else if (form == 2) {
        decodeBase64(in, out, utf16);
    } else if (form == 3) {
        decodeEuc(in, out);
    } else if (form == 4) {
        decodeJis(in, out);
    } else if (form != 0 || utf16) {
        // A UTF-16 text keeps its zero bytes for the UTF-16 step.
        for (char c : in) {
            if (!out.put(c)) break;
        }
    } else {
        copyPlain(in, out, PlainCopyRules{doc_kind, src_view});
    }
    std::size_t end = out.pos;
    if (utf16) end = readUtf16InPlace(text_buf.data(), from, end);
    text_buf[end] = 0;
    text_len = static_cast<int>(end);
    return text_len;
}
