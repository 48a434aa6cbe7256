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
    for (std::size_t i = from; i + pattern.size() <= s.size(); i += charLength(s, i))
        if (s.compare(i, pattern.size(), pattern) == 0) return i;
    return npos;
}

namespace {

template <typename Map>
std::string mapSingleBytes(std::string_view s, Map map) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); i += charLength(out, i))
        out[i] = map(out[i]);
    return out;
}

}  // namespace

std::string makeLower(std::string_view s) {
    return mapSingleBytes(s, [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; });
}

std::string makeUpper(std::string_view s) {
    return mapSingleBytes(s, [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; });
}

}  // namespace platform
