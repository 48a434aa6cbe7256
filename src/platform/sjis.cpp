#include "platform/sjis.h"

namespace platform {

bool isCharStart(std::string_view s, std::size_t i) {
    std::size_t p = 0;
    while (p < i) p += charLength(s, p);
    return p == i;
}

std::size_t findChar(std::string_view s, char c, std::size_t from) {
    for (std::size_t i = from; i < s.size(); i += charLength(s, i))
        if (s[i] == c) return i;
    return npos;
}

std::size_t findLastChar(std::string_view s, char c) {
    std::size_t found = npos;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i))
        if (s[i] == c) found = i;
    return found;
}

std::size_t findText(std::string_view s, std::string_view pattern, std::size_t from) {
    if (pattern.empty()) return from <= s.size() ? from : npos;
    // The byte search finds the candidates; the character walk, which
    // never goes back, says whether one starts a character.
    std::size_t charStart = from;
    for (std::size_t at = s.find(pattern, from); at != npos; at = s.find(pattern, at + 1)) {
        while (charStart < at) charStart += charLength(s, charStart);
        if (charStart == at) return at;
    }
    return npos;
}

namespace {

template <typename Map>
void mapSingleBytes(std::string& s, Map map) {
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) s[i] = map(s[i]);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

}  // namespace

void makeLowerInPlace(std::string& s) { mapSingleBytes(s, lowerAscii); }

std::string makeLower(std::string_view s) {
    std::string out(s);
    makeLowerInPlace(out);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Folding keeps every lead byte, so names equal once folded have their
    // characters at the same places: a's characters walk both.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        if (charLength(a, i) == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            i += 2;
        } else {
            if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
            ++i;
        }
    }
    return true;
}

std::string makeUpper(std::string_view s) {
    std::string out(s);
    mapSingleBytes(out, [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; });
    return out;
}

}  // namespace platform
