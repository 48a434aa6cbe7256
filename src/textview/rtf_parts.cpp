/*
 * Cuts RTF text by scanning its bytes and builds the strings a cut piece needs to be read on its
 * own. For a part ending at a given offset, partStart picks the start, formatInForce collects the
 * formatting that was set before that start, and partText copies the bytes between. The functions
 * keep no state and pass offsets into the same text. Both backward scans stop at headerEnd, so
 * they never search the header.
 */
#include "textview/rtf_parts.h"

#include <algorithm>
#include <cctype>

namespace textview {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A control word `word` at i followed by 1 to `maxDigits` digits (after an
// optional minus sign when `minus`) and then a non-digit; its end or 0.
std::size_t numberedWordEnd(std::string_view text, std::size_t i, std::string_view word, int maxDigits, bool minus) {
    if (text.substr(i, word.size()) != word) return 0;
    std::size_t j = i + word.size();
    if (minus) {
        // With `minus` the sign is required: "\sl-240" matches, "\sl240" gives 0.
        if (j >= text.size() || text[j] != '-') return 0;
        ++j;
    }
    const std::size_t digits = j;
    while (j < text.size() && isDigit(text[j]) && j - digits < static_cast<std::size_t>(maxDigits)) ++j;
    // A number longer than maxDigits is refused, not cut short: "\fs240" with two digits gives 0.
    // A match ends past the word, so 0 is free to mean failure.
    if (j == digits || (j < text.size() && isDigit(text[j]))) return 0;
    return j;
}

// One control word at i ("\word", an optional number, one delimiting
// blank); its end, or i when none starts there.
std::size_t controlWordEnd(std::string_view text, std::size_t i) {
    if (i + 1 >= text.size() || text[i] != '\\' || !isAsciiLetter(text[i + 1])) return i;
    std::size_t j = i + 1;
    while (j < text.size() && isAsciiLetter(text[j])) ++j;
    if (j < text.size() && text[j] == '-') ++j;
    while (j < text.size() && isDigit(text[j])) ++j;
    // The one blank that ends a control word belongs to it; a second blank is text and stops
    // resetWords.
    if (j < text.size() && text[j] == ' ') ++j;
    return j;
}

// The reset's control words from the pard at i: up to an escaped
// character, a blank that is text, a font size or a tab.
std::string_view resetWords(std::string_view text, std::size_t i) {
    std::size_t j = i;
    for (;;) {
        if (j >= text.size() || text[j] != '\\') break;
        if (numberedWordEnd(text, j, "\\fs", 2, false) || text.substr(j, 4) == "\\tab") break;
        const std::size_t end = controlWordEnd(text, j);
        // No progress means an escape such as "\'" or "\{", which is content; without this exit
        // the loop would not end.
        if (end == j) break;
        j = end;
    }
    return text.substr(i, j - i);
}

}  // namespace

bool isParagraphMark(std::string_view text, std::size_t i) {
    if (text.substr(i, 4) != "\\par") return false;
    return i + 4 >= text.size() || text[i + 4] != 'd';
}

int firstPartEnd(std::string_view text, bool wholeText, bool fromArchive) {
    const int len = static_cast<int>(text.size());
    int end = len + 1;
    if (!wholeText) {
        if (len <= kWholeRestreamMax) {
            end = kFirstPartBytes;
        } else {
            int marks = 0;
            for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
                if (text[i] != '\\' || !isParagraphMark(text, i)) continue;
                if (++marks == kFirstPartParagraphs) {
                    end = static_cast<int>(i) + 4;
                    break;
                }
            }
        }
    }
    // The result is a limit that may lie past the text: 300,000 archived bytes first get 205,000
    // and then 310,000.
    if (fromArchive && len > end) end = len + 10000;
    return end;
}

std::string_view rtfHeader(std::string_view text) {
    std::size_t limit = text.size();
    for (std::size_t i = 0; i + 4 <= text.size(); ++i)
        if (text[i] == '\\' && isParagraphMark(text, i)) {
            limit = i;
            break;
        }
    // In RTF the font and colour tables are brace groups, so the last '}' before the first
    // paragraph closes such a table; loose control words after it are left out.
    const std::size_t brace = text.substr(0, limit).rfind('}');
    return brace == std::string_view::npos ? text.substr(0, limit) : text.substr(0, brace + 1);
}

int partStart(std::string_view text, int pos, int headerEnd) {
    pos = std::clamp(pos, 0, static_cast<int>(text.size()));
    // A remainder of 110,000 bytes or less goes as one part: 110,000 - 100,000 gives 0, while
    // 110,001 starts the scan at offset 10,001.
    if (pos - kPartBytes <= 10000) return 0;
    int depth = 0;
    for (int i = pos - kPartBytes; i >= headerEnd && i >= 0; --i) {
        const char c = text[static_cast<std::size_t>(i)];
        const bool escaped = i > 0 && text[static_cast<std::size_t>(i) - 1] == '\\';
        // Walking backwards, '}' enters a group and '{' leaves it. The floor of 0 below absorbs
        // the '{' of a group that closes beyond the scan's first byte.
        if (c == '}' && !escaped) ++depth;
        else if (c == '{' && !escaped) depth = std::max(0, depth - 1);
        else if (c == '\\' && depth == 0 && isParagraphMark(text, static_cast<std::size_t>(i))) {
            std::size_t start = static_cast<std::size_t>(i) + 4;
            // The unsigned cast keeps Shift-JIS bytes from 0x80 up from looking negative, and so
            // below 0x20, where char is signed.
            for (int n = 0; n < 2 && start < text.size() && static_cast<unsigned char>(text[start]) < 0x20; ++n) ++start;
            return static_cast<int>(start);
        }
    }
    return headerEnd;
}

PartFormat formatInForce(std::string_view text, int start, int headerEnd) {
    std::string_view size, font, spacing, reset;
    int i = std::min(start, static_cast<int>(text.size())) - 1;
    // Going backwards, the first hit of each kind is the one nearest to `start`, so the empty()
    // tests keep it and ignore older ones. The nearest pard ends the scan.
    for (; i >= headerEnd && i >= 0; --i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (text[at] != '\\') continue;
        if (text.substr(at, 5) == "\\pard") {
            reset = resetWords(text, at);
            break;
        }
        if (std::size_t e = numberedWordEnd(text, at, "\\fs", 2, false); e && size.empty()) size = text.substr(at, e - at);
        else if (std::size_t f = numberedWordEnd(text, at, "\\f", 2, false); f && font.empty()) font = text.substr(at, f - at);
        else if (std::size_t s = numberedWordEnd(text, at, "\\sl", 3, true); s && spacing.empty())
            spacing = text.substr(at, s - at);
    }
    PartFormat r;
    // Without a pard the loop leaves i just below headerEnd, hence the max.
    r.foundAt = std::max(i, headerEnd);
    // The reset comes first because pard would undo the line spacing, and its own font must yield
    // to a later one: "\pard\f0\fs20 a\f1 b" gives "\pard\f0\f1\fs20 ". The closing blank keeps
    // the part's first letter or digit out of the last control word.
    r.rtf.append(reset).append(spacing).append(font).append(size);
    r.rtf += ' ';
    return r;
}

std::string partText(std::string_view text, int start, int pos, bool finalPart, bool keepEnd) {
    start = std::clamp(start, 0, static_cast<int>(text.size()));
    pos = std::clamp(pos, start, static_cast<int>(text.size()));
    std::string_view part = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(pos - start));
    // A NUL at offset 0 or 1 leaves nothing, as going back two bytes would wrap.
    if (const std::size_t nul = part.find('\0'); nul != std::string_view::npos) part = part.substr(0, nul >= 2 ? nul - 2 : 0);
    std::string out(part);
    if (finalPart && !keepEnd) {
        // Two paragraph marks in the last 18 bytes: the text ends in an
        // empty paragraph, which the inserted part would show as a blank line.
        const std::size_t tail = out.size() > 18 ? out.size() - 18 : 0;
        std::size_t marks = 0;
        std::size_t last = std::string::npos;
        for (std::size_t i = tail; i + 4 <= out.size(); ++i)
            if (out[i] == '\\' && isParagraphMark(out, i)) {
                ++marks;
                last = i;
            }
        // An ending of "\par", CR LF, "\par", CR LF, "}" keeps its first mark, and the second with
        // all after it becomes CR LF and "}", so the closing brace survives.
        if (marks >= 2) out.replace(last, std::string::npos, "\r\n}");
    }
    out += "\r\n";
    return out;
}

}  // namespace textview
