// The text decodings of the file-open dispatcher: the converted text in
// aux_buf is copied into text_buf, decoded by the text form the user chose
// (UTF-8, Base64, EUC, JIS, then UTF-16 on top), or tidied by the plain
// copy. The decodings themselves are those of codecs/text; each is one
// pass into a buffer grown beforehand, and every write checks the
// capacity, so a text that grows (XML laid out with up to 100 tabs a line)
// is cut at text_cap, never written past it.
//
// The PDF hex-string pass turns the "<...>" strings of a PDF shown as
// source into Shift-JIS text, in place: each four hex digits (one
// character identifier) become at most two bytes, so the output never
// overtakes the input.
//
// In the single-byte text mode (`ascii_fixed`) the plain copy folds each
// byte from 0x80 on to plain ASCII, as a Western code page would read it,
// and blanks what has no plain form.

#include "doc/pkd_doc.h"

#include "codecs/text/base64_decode.h"
#include "codecs/text/jis_decode.h"
#include "codecs/text/text_sink.h"
#include "codecs/text/utf16_decode.h"
#include "codecs/text/utf8_decode.h"
#include "convert/char_convert.h"
#include "convert/file_kind.h"

#include <algorithm>
#include <string_view>

namespace {

using codecs::text::TextSink;

// The plain copy.
struct PlainCopyRules {
    int kind;
    int srcView;
    bool foldWestern;
};

bool zeroBecomesBlank(const PlainCopyRules& r, std::size_t i, std::size_t n) {
    using namespace convert;
    if (i + 1 >= n) return r.kind == kKindFormattedText;  // the last bytes stay zero, except for formatted text
    if (r.srcView == 0) return true;
    return r.srcView >= 2 &&
           (r.kind <= kKindRichText || r.kind == kKindHtml || r.kind == kKindRichTextWord || r.kind == kKindPdf);
}

void copyPlain(std::string_view in, TextSink& out, const PlainCopyRules& rules) {
    const std::size_t n = in.size();
    const std::size_t first = out.pos;
    for (std::size_t i = 0; i < n; ++i) {
        char c = in[i];
        if (rules.kind == convert::kKindAudioSummary && (c == '\n' || c == 0) && i >= 3 && i + 1 < n) {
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
        if (rules.foldWestern && static_cast<unsigned char>(c) >= 0x80) {
            const unsigned char folded = convert::FoldWesternChar(static_cast<unsigned char>(c));
            c = folded >= 0x80 ? ' ' : static_cast<char>(folded);
        }
        if (!out.put(c)) return;
    }
}

// A hex digit's value; anything but 0-9 and a-f counts as 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

void CPkdDoc::ConvertPdfHexStrings() {
    shift_down = 0;
    BuildCidToSjisTable();
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(text_len, 0)), aux_buf.size());
    char* buf = aux_buf.data();
    std::size_t out = 0;
    for (std::size_t i = 0; i < n;) {
        if (buf[i] == '<' && i + 1 < n && buf[i + 1] == '<') {
            buf[out++] = buf[i++];
            buf[out++] = buf[i++];
            continue;
        }
        if (buf[i] != '<' || i + 1 >= n || buf[i + 1] < '0' || buf[i + 1] > 'f') {
            buf[out++] = buf[i++];
            continue;
        }
        ++i;
        unsigned char pair[2];
        int bytes = 0, digits = 0, value = 0;
        for (; i < n && buf[i] != '>'; ++i) {
            if (buf[i] == '\r' || buf[i] == '\n') {
                buf[out++] = buf[i];
                continue;
            }
            value = value * 16 + hexValue(buf[i]);
            if (++digits < 2) continue;
            pair[bytes++] = static_cast<unsigned char>(value);
            digits = value = 0;
            if (bytes < 2) continue;
            CidToSjis(&pair[0], &pair[1]);
            for (unsigned char b : pair)
                if (b != 0) buf[out++] = static_cast<char>(b);
            bytes = 0;
        }
        if (i < n) ++i;  // the closing '>'
    }
    if (out < aux_buf.size()) aux_buf[out] = 0;
    text_len = static_cast<int>(out);
}

int CPkdDoc::CopyConvertedText(int start) {
    const std::size_t cap = std::min<std::size_t>(static_cast<std::size_t>(std::max(text_cap, 0)), text_buf.size());
    const std::size_t from = static_cast<std::size_t>(std::max(start, 0));
    if (cap == 0 || from >= cap) return text_len;
    std::size_t inLen = std::min<std::size_t>(static_cast<std::size_t>(std::max(text_len, 0)), aux_buf.size());
    std::string_view in(aux_buf.data(), inLen);
    TextSink out{text_buf.data(), cap, from};

    const int form = text_form % 10;
    const bool utf16 = text_form >= 10;
    const bool xmlSource = doc_kind == convert::kKindXml && src_view == 2;
    if (form == 1 || (form == 0 && xmlSource)) {
        codecs::text::decodeUtf8(in, out, xmlSource && vrule, mb_buf);
    } else if (form == 2) {
        codecs::text::decodeBase64(in, out, utf16);
    } else if (form == 3) {
        codecs::text::decodeEuc(in, out);
    } else if (form == 4) {
        codecs::text::decodeJis(in, out);
    } else if (form != 0 || utf16) {
        // A UTF-16 text keeps its zero bytes for the UTF-16 step.
        for (char c : in) {
            if (!out.put(c)) break;
        }
    } else {
        copyPlain(in, out, PlainCopyRules{doc_kind, src_view, ascii_fixed != 0});
    }
    std::size_t end = out.pos;
    if (utf16) end = codecs::text::utf16ToSjisInPlace(text_buf.data(), from, end);
    text_buf[end] = 0;
    text_len = static_cast<int>(end);
    return text_len;
}
