/*
 * Turns typed search text into the bytes and option word the search works with, in two stages run
 * one after the other. decodeSearchEscapes rewrites backslash escapes in place;
 * prepareSearchPattern then marks doubled backslashes, turns wildcards and a counter group into
 * control bytes, resolves the remaining escapes, splits off the replacement and strips the option
 * prefixes. The order matters because each step relies on backslashes that a later one removes. No
 * state is kept between calls, and the helpers step by whole Shift-JIS characters so that a trail
 * byte equal to a backslash is not mistaken for one.
 */
#include "doc/text_search_pattern.h"
#include "platform/hex_digit.h"

#include <cctype>
#include <utility>

namespace doc {
namespace {

// The marker that stands for a typed doubled backslash while the single
// backslashes are interpreted.
constexpr std::string_view kDoubleMarker = "\\0^\\0~";

// A lead byte that ends the text counts as one byte, so a caller's index never passes the end. `i`
// must be below s.size().
std::size_t charLen(std::string_view s, std::size_t i) {
    return (isSearchLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

bool startsAt(std::string_view s, std::size_t i, std::string_view what) {
    return s.compare(i, what.size(), what) == 0;
}

// Replaces each pair's first text by its second, trying the pairs in order at
// every character start; text inside a double-byte character never matches.
std::string replaceEach(std::string_view s,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        bool replaced = false;
        // The first matching pair wins, so a longer text must stand before its own prefix. The
        // replacement goes straight to `out` and is not scanned again. An empty `from` would match
        // without advancing `i`.
        for (const auto& [from, to] : pairs) {
            if (startsAt(s, i, from)) {
                out += to;
                i += from.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        std::size_t n = charLen(s, i);
        out.append(s, i, n);
        i += n;
    }
    return out;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    return replaceEach(s, {{from, to}});
}

bool hasBackslash(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); i += charLen(s, i)) {
        if (s[i] == '\\') return true;
    }
    return false;
}

// "\0x" and two hex digits become the byte. Byte 0 is not decoded: the
// pattern is a NUL-terminated text for its users, and a NUL would end it.
std::string decodeHexEscapes(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!startsAt(s, i, "\\0x")) {
            std::size_t n = charLen(s, i);
            out.append(s, i, n);
            i += n;
            continue;
        }
        int hi = i + 3 < s.size() ? platform::hexDigitValue(s[i + 3]) : -1;
        int lo = i + 4 < s.size() ? platform::hexDigitValue(s[i + 4]) : -1;
        // "\0x41" gives 4 * 16 + 1 = 65, the letter A. Only "00" makes hi | lo zero, and it stays
        // as typed.
        if (hi >= 0 && lo >= 0 && (hi | lo) != 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 5;
            continue;
        }
        // Not an escape: the search goes on four characters further.
        std::size_t end = i + 4;
        // Whole characters are copied, so `i` may end one past `end`. An escape that begins inside
        // the skipped part stays undecoded: "\0x\0x41" comes out unchanged.
        while (i < end && i < s.size()) {
            std::size_t n = charLen(s, i);
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `i` into `value`; returns the index after them.
std::size_t readNumber(std::string_view s, std::size_t i, int& value) {
    value = 0;
    while (i < s.size() && isDigit(s[i])) {
        // Further digits are consumed but ignored once the value reaches 100000, which keeps it at
        // 999999 or less and clear of overflow.
        if (value < 100000) value = value * 10 + (s[i] - '0');
        ++i;
    }
    return i;
}

struct Scanned {
    std::string text;
    int counterValue = -1;  // width * 65536 + start of the first counter group
};

// Control bytes for the wildcards and the first counter group of a pattern.
Scanned scanControls(std::string_view s, char kind) {
    const char wildcard = kind;
    Scanned r;
    std::string& out = r.text;
    // Set when the last character was a backslash, which makes the next wildcard or bracket
    // literal. A doubled backslash arrives here as a marker ending in "~", so a wildcard after it
    // still counts as one.
    bool prevBackslash = false;
    bool afterSeparator = false;
    std::size_t groupOpen = std::string::npos;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = charLen(s, i);
        if (n == 2) {
            out.append(s, i, 2);
            groupOpen = std::string::npos;
            prevBackslash = false;
            i += 2;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        ++i;
        const bool closesGroup = groupOpen != std::string::npos && c == '>' && !prevBackslash;
        // Any character other than a digit or a space cancels an open group.
        if (!closesGroup && !isDigit(static_cast<char>(c)) && c != ' ') groupOpen = std::string::npos;
        // Typed bytes 1 to 3 move out of the way of the control bytes written below; a typed 1
        // becomes 29 and cannot pass for kAnyChar.
        if (c < 4) {
            out += static_cast<char>(c + kTypedControlBase);
        } else if (c == '%' && !prevBackslash) {
            out += kAnyChar;
        } else if (c == static_cast<unsigned char>(wildcard) && !prevBackslash) {
            out += kAnyRun;
        } else if (closesGroup) {
            int start = 0;
            int digits = 0;
            for (std::size_t k = groupOpen + 1; k < out.size(); ++k) {
                if (isDigit(out[k]) && digits++ < 6) start = start * 10 + (out[k] - '0');
            }
            // The width counts spaces as well as digits. "<001>" gives width 3 and start 1, so 3 *
            // 65536 + 1 = 196609. The cap of 15 and the 16-bit start keep the result within
            // kOptValueMask; a start of 70000 wraps to 4464.
            int width = static_cast<int>(std::min<std::size_t>(out.size() - groupOpen - 1, 15));
            out.resize(groupOpen);
            out += kCounter;
            r.counterValue = width * 65536 + (start & 0xFFFF);
            groupOpen = std::string::npos;
        } else {
            // Only the first group after the rename separator is taken. A second "<" cancels the
            // open group and starts anew, so "<<01>" keeps its first bracket as text.
            if (kind != '!' && afterSeparator && r.counterValue < 0 &&
                groupOpen == std::string::npos && c == '<' && !prevBackslash) {
                groupOpen = out.size();
            }
            out += static_cast<char>(c);
            if (c == static_cast<unsigned char>(kRenameSeparator)) afterSeparator = true;
        }
        prevBackslash = (c == '\\');
    }
    return r;
}

// The escapes of a scanned pattern resolved. The doubled-backslash marker becomes
// one backslash, except at the start or after a leading ":" (a UNC name).
std::string unescapePrepared(std::string_view s, char kind) {
    std::string_view starEscape = kind == '&' ? "\\&" : "\\*";
    // These escapes can go only after scanControls, which needs the backslash to tell a literal
    // "%" or "<" from a special one.
    std::string t = replaceEach(s, {{starEscape, starEscape.substr(1)},
                                    {"\\<", "<"},
                                    {"\\>", ">"},
                                    {"\\%", "%"}});
    std::string out;
    std::size_t i = 0;
    while (i < t.size()) {
        if (startsAt(t, i, kDoubleMarker)) {
            bool leading = out.empty() || (out == ":");
            out += leading ? "\\\\" : "\\";
            i += kDoubleMarker.size();
        } else if (startsAt(t, i, "\\0~")) {
            out += '\\';
            i += 3;
        } else {
            std::size_t n = charLen(t, i);
            out.append(t, i, n);
            i += n;
        }
    }
    return out;
}

// Takes a leading ":$N", ":$P", "$N" or "$P" with n[;m][$]. Returns the flag bit set.
int takePositionPrefix(std::string& pattern, int& value) {
    // "$N3;2$abc" leaves "abc" with n = 3 and m = 2, packed as 2 * 4096 + 3 = 8195. Without a
    // digit after the letter, nothing is removed and `value` is untouched. A ";" with no digits
    // after it stays in the pattern, and m stays 1.
    std::size_t at = startsAt(pattern, 0, ":$") ? 1 : 0;
    if (!startsAt(pattern, at, "$N") && !startsAt(pattern, at, "$P")) return 0;
    std::size_t i = at + 2;
    if (i >= pattern.size() || !isDigit(pattern[i])) return 0;
    int n = 0;
    int m = 1;
    i = readNumber(pattern, i, n);
    if (i < pattern.size() && pattern[i] == ';') {
        int second = 0;
        std::size_t j = readNumber(pattern, i + 1, second);
        if (j > i + 1) {
            m = second;
            i = j;
        }
    }
    if (i < pattern.size() && pattern[i] == '$') ++i;
    // Read before the erase below, which removes the letter. The caps of 255 and 4095 make the
    // packed value at most 0xFFFFF, the whole of kOptValueMask.
    int flag = pattern[at + 1] == 'N' ? kOptPrefixN : kOptPrefixP;
    pattern.erase(0, i);
    value = (std::min(m, 255) * 4096) + std::min(n, 4095);
    return flag;
}

}  // namespace

std::string foldSearchCase(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        // The class is recognised by byte 1, so the pattern must have been through scanControls
        // before it is folded.
        if (c == '~' && i > 0 && out[i - 1] == kAnyChar) {
            ++i;  // the class letter keeps its case
            continue;
        }
        if (isSearchLeadByte(c)) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
    }
    return out;
}

int decodeSearchEscapes(std::string& text, int mode) {
    if (!hasBackslash(text)) return static_cast<int>(text.size());
    const std::string protectDouble = {kRenameSeparator, 29};
    const std::string protectZero = {kRenameSeparator, 30};
    // Hides doubled backslashes so that their second half cannot start an escape: a doubled
    // backslash before "0t" must not yield a tab. The last replacement puts them back, still
    // doubled, for prepareSearchPattern.
    std::string t = replaceEach(text, {{"\\\\", protectDouble}, {"\\0\\", protectZero}});
    t = replaceAll(t, "\\0t", "\t");
    // "\0r" yields a lone LF, while "\0n" yields CR LF.
    t = replaceAll(t, "\\0r", "\n");
    t = replaceAll(t, "\\0n", "\r\n");
    t = replaceAll(t, "\\r\\n", "\r\n");
    t = replaceAll(t, "\\_", " ");
    t = replaceAll(t, "\\\x81\x51", "\x81\x40");  // "\＿" is a full-width space
    t = replaceAll(t, "\\0~", "\\");
    // Runs after the escapes above, so a backslash made from "\0x5C" starts none of them, though
    // in mode 2 it can still begin one of those below.
    t = decodeHexEscapes(t);
    if (mode == 2) {
        // "\&D" maps to itself and stands before "\&", which would otherwise strip its backslash.
        t = replaceEach(t, {{"\\+", "+"}, {"\\*", "*"}, {"\\[", "["}, {"\\]", "]"},
                            {"\\(", "("}, {"\\)", ")"}, {"\\>", ">"}, {"\\<", "<"},
                            {"\\#", "#"}, {"\\!", "!"}, {"\\~", "~"}, {"\\=", "="},
                            {"\\;", std::string_view(&kFieldSeparator, 1)},
                            {"\\L", "\x02"}, {"\\:", ":"}, {"\\&D", "\\&D"}, {"\\&", "&"}});
    }
    text = replaceEach(t, {{protectDouble, "\\\\"}, {protectZero, "\\0\\"}});
    return static_cast<int>(text.size());
}

int prepareSearchPattern(std::string_view text, std::string& pattern,
                         std::string& replacement, char kind) {
    pattern.clear();
    replacement.clear();
    std::string t = replaceAll(text, "<$", "<");
    t = replaceAll(t, "\\\\", kDoubleMarker);
    Scanned scanned = scanControls(t, kind);
    t = unescapePrepared(scanned.text, kind);

    const char separator = kind == '!' ? kPaneSeparator : kRenameSeparator;
    std::size_t split = t.rfind(separator);
    // The last separator splits the text. One at the very start does not count, since it would
    // leave an empty pattern.
    bool hasReplacement = split != std::string::npos && split >= 1 && kind != '#';
    if (hasReplacement) {
        pattern = t.substr(0, split);
        replacement = t.substr(split + 1);
    } else {
        pattern = t;
    }

    int flags = 0;
    int value = 0;
    // Kind '!' takes no prefixes and sets no option bits, so it returns 0 unless a part is too
    // long.
    if (kind != '!') {
        if (hasReplacement) flags |= kOptReplace;
        bool caseless = false;
        if (startsAt(pattern, 0, "nc:")) {
            caseless = true;
            pattern.erase(0, 3);
        } else if (startsAt(pattern, 0, "0:")) {
            caseless = true;
            pattern.erase(0, 2);
        } else {
            flags |= kOptCaseSensitive;
            if (startsAt(pattern, 0, "1:")) pattern.erase(0, 2);
            else if (startsAt(pattern, 0, ":")) pattern.erase(0, 1);
        }
        flags |= takePositionPrefix(pattern, value);
        // Only the pattern is folded; the replacement keeps the case it was typed in.
        if (caseless) pattern = foldSearchCase(pattern);
        // kOptReplace stays set, so "NULL" asks for a replacement by nothing rather than for a
        // plain find.
        if (replacement == "NULL") replacement.clear();
        if (scanned.counterValue >= 0 && hasReplacement) {
            flags |= kOptCounter;
            // Position, counter and number share the low 20 bits, so a counter overwrites a
            // position value and "$N" below overwrites both.
            value = scanned.counterValue;
        }
        if (startsAt(replacement, 0, "$N")) {
            flags |= kOptNumbered;
            int k = 0;
            // Digits are gathered from the whole replacement, skipping other characters: "$N5"
            // gives 5, and "$N" or "$N0" gives 1.
            for (std::size_t i = 2; i < replacement.size(); ++i) {
                if (isDigit(replacement[i]) && k < 100000) k = k * 10 + (replacement[i] - '0');
            }
            value = k == 0 ? 1 : k;
        }
    }
    // Done after the prefix tests, so a pattern typed as "\:abc" keeps its colon instead of losing
    // it as an option prefix.
    pattern = replaceAll(pattern, "\\:", ":");
    replacement = replaceAll(replacement, "\\:", ":");
    // The areas include the NUL, so a pattern of 2699 bytes passes and one of 2700 is refused. The
    // option bits stop at bit 29, so a valid result is not negative and cannot equal
    // kSearchTooLong.
    if (pattern.size() >= kPatternArea || replacement.size() >= kReplacementArea) {
        pattern.clear();
        replacement.clear();
        return kSearchTooLong;
    }
    return flags | (value & kOptValueMask);
}

}  // namespace doc
