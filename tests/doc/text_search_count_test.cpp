// The counting walk (kScanCount) against forward scans from each hit line's
// end on, the way a caller walking a text line by line finds its hits: the
// same hits at the same places for every pattern and text, whichever path
// the count takes (the seek across lines or scan after scan).

#include "doc/text_search.h"
#include "doc/text_search_pattern.h"
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kStored = 64;
constexpr int kFieldBits = 1 << 25;

struct Hit {
    int pos;
    int len;
    bool operator==(const Hit&) const = default;
};

struct Prepared {
    std::string pattern, replacement;
    int options;
};

Prepared prepare(std::string typed, int extra) {
    Prepared p;
    doc::decodeSearchEscapes(typed, 1);
    p.options = doc::prepareSearchPattern(typed, p.pattern, p.replacement, '#') | extra;
    return p;
}

// The field range asks for field 2 only, given on entry in the hit arrays.
void setFieldRange(int options, int* hitPos, int* hitLen) {
    if (options & kFieldBits) hitPos[0] = hitLen[0] = 2;
}

std::vector<Hit> byForwardScans(const std::string& text, const Prepared& p) {
    std::vector<Hit> hits;
    const int end = static_cast<int>(text.size());
    for (int pos = 0; pos < end; ++pos) {
        int options = p.options, outPos = 0, hitPos[kStored], hitLen[kStored];
        setFieldRange(options, hitPos, hitLen);
        const int n = doc::searchText(text.data(), nullptr, p.pattern, p.replacement, &pos, &outPos, end, 0, &options,
                                      hitPos, hitLen, kStored, doc::kScanForward);
        for (int i = 0; i < std::min(n, kStored); ++i) hits.push_back({hitPos[i], hitLen[i]});
        // The scan stops on the line feed or NUL after its hit line, or at the end.
    }
    return hits;
}

std::vector<Hit> byCount(const std::string& text, const Prepared& p, int* count) {
    int options = p.options, pos = 0, outPos = 0, hitPos[kStored], hitLen[kStored];
    setFieldRange(options, hitPos, hitLen);
    const doc::SearchPattern prepared(p.pattern, p.replacement);
    *count = doc::searchText(text.data(), nullptr, prepared, &pos, &outPos, static_cast<int>(text.size()), 0, &options,
                             hitPos, hitLen, kStored, doc::kScanCount);
    EXPECT_EQ(options, p.options);
    EXPECT_EQ(pos, static_cast<int>(text.size()));
    std::vector<Hit> hits;
    for (int i = 0; i < std::min(*count, kStored); ++i) hits.push_back({hitPos[i], hitLen[i]});
    return hits;
}

std::string sj(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

TEST(TextSearchCount, SameHitsAsForwardScansFromEachHitLine) {
    struct Pattern {
        const char* typed;  // UTF-8, as typed
        int extra = 0;
    } patterns[] = {
        {"ファイル"}, {"する"}, {"設定ファイル"}, {"ab"}, {"nc:AB"}, {"|ab"}, {"ab|"}, {"|ab|"},
        {"ab", doc::kOptWholeWord}, {"|ab", doc::kOptSpaceIsBoundary}, {"ファ%ル"}, {"a#b"}, {"ab#"},
        {"ab\\0nab"}, {"b\\0n"}, {"%b"}, {"|"}, {"$N2$ab"}, {"ab", kFieldBits}, {"ル"}, {"\\0t"},
    };
    const std::string lines = "ファイル ab ファイル\nab ab する\nxab abx\n設定ファイル ab\n";
    auto crlf = [](std::string s) {
        std::string out;
        for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    const std::vector<std::string> texts = {
        sj(crlf(lines)),
        sj(lines),
        sj("ファイルabファイル設定ファイルab ab"),  // no line end
        sj("abファイル\r\nAB aB\r\nab"),              // hits at both ends of the buffer
        sj("ab\r\n\r\n\r\nab\n\nab"),                 // empty lines
        std::string("ab\0ab\0\0ab", 10),              // NULs end lines like line feeds
        sj("ab\x06" "ab\tab\r\nab\x06" "ab\x06" "ab\nab\x06" "ab"),  // fields
        // A lead byte before a line feed or a NUL, and trail bytes that read
        // as the head's bytes (0x83 0x8B is ル, 0x62 0x83 would be b and a lead).
        std::string("\x83\nab\x83") + std::string(1, '\0') + "ab\x83\x8B\x83\x8B" "ab\x83\x62\x83\x8B\r\n\x83"
                                                              "a\x83",
        std::string(),
    };
    for (const Pattern& pattern : patterns) {
        const Prepared p = prepare(sj(pattern.typed), pattern.extra);
        for (const std::string& text : texts) {
            const std::vector<Hit> expected = byForwardScans(text, p);
            int count = 0;
            const std::vector<Hit> hits = byCount(text, p, &count);
            EXPECT_EQ(hits, expected) << pattern.typed << " in " << testing::PrintToString(text);
            EXPECT_EQ(count, static_cast<int>(expected.size())) << pattern.typed;
        }
    }
}

// Every hit is counted, only the first max_hits are stored, and a text cut
// by a NUL is counted on past it.
TEST(TextSearchCount, CountsEveryHitStoresTheFirstOnes) {
    const std::string text("ab\r\nab\0ab ab", 12);
    int options = doc::kOptCaseSensitive, pos = 0, outPos = 0, hitPos[3] = {7, 7, 7}, hitLen[3];
    EXPECT_EQ(doc::searchText(text.data(), nullptr, "ab", "", &pos, &outPos, static_cast<int>(text.size()), 0,
                              &options, hitPos, hitLen, 2, doc::kScanCount),
              4);
    EXPECT_EQ(hitPos[0], 0);
    EXPECT_EQ(hitPos[1], 4);
    EXPECT_EQ(hitPos[2], 7);
}

}  // namespace
