#pragma once
// What the search's general walk (text_search.cpp) and its road for plain
// literals (text_search_literal.cpp) share: how often they poll Esc, and
// their two character tests.

#include "doc/text_search_pattern.h"

#include <string_view>

namespace doc::search_detail {

// Steps of matching between two Esc polls: a poll lets the window system
// run, so it is kept rare next to the steps (about a million a few ms).
constexpr int kEscPollSteps = 1 << 22;

inline unsigned char lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Whether `pos` starts a character of `t`, given one that starts at
// `known` (at or before it): a run of k lead-range bytes right before
// `pos` pairs off back to a character start (the byte after a non-lead
// byte, or `known`), so `pos` starts a character exactly when k is even.
inline bool startsCharacter(const unsigned char* t, int pos, int known) {
    int k = 0;
    for (int i = pos - 1; i >= known && isSearchLeadByte(t[i]); --i) ++k;
    return k % 2 == 0;
}

// Whether t[pos, end) begins with `s`, its ASCII capitals lowered when
// the search ignores case; trail bytes are compared as they are.
inline bool textStartsWith(const unsigned char* t, int pos, int end, std::string_view s, bool ignoreCase) {
    if (end - pos < static_cast<int>(s.size())) return false;
    bool trail = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = t[pos + static_cast<int>(i)];
        const bool lead = !trail && isSearchLeadByte(c);
        if (!trail && ignoreCase) c = lowerAscii(c);
        if (c != static_cast<unsigned char>(s[i])) return false;
        trail = lead;
    }
    return true;
}

}  // namespace doc::search_detail
