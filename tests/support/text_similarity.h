#pragma once
// How close a converter's text comes to an independent tool's text for the
// same file: both as code points without white space, compared by their
// longest common subsequence.

#include <algorithm>
#include <string>
#include <vector>

namespace convert_test {

// The code points of UTF-8 text without its white space.
inline std::u32string withoutSpace(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
        i += n;
        if (cp != ' ' && cp != '\t' && cp != '\r' && cp != '\n' && cp != 0x3000 && cp != 0xFEFF) out.push_back(cp);
    }
    return out;
}

// 2 x the longest common subsequence over the two lengths: 1 for the same
// text, 0 for texts with no character in common.
inline double similarity(const std::u32string& a, const std::u32string& b) {
    if (a.empty() && b.empty()) return 1;
    std::vector<int> row(b.size() + 1, 0), next(b.size() + 1, 0);
    for (const char32_t ca : a) {
        for (std::size_t j = 0; j < b.size(); ++j) next[j + 1] = ca == b[j] ? row[j] + 1 : std::max(next[j], row[j + 1]);
        std::swap(row, next);
    }
    return 2.0 * row[b.size()] / static_cast<double>(a.size() + b.size());
}

inline double textSimilarity(const std::string& oursUtf8, const std::string& theirsUtf8) {
    return similarity(withoutSpace(oursUtf8), withoutSpace(theirsUtf8));
}

}  // namespace convert_test
