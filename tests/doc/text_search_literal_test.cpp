// The road for plain literals against the general walk: searchText takes
// it for a literal in the line mode without output and in the forward
// mode, and must give what the walk gives there, output by output (hits,
// stored places and lengths, *text_pos, *out_pos, *options). The texts
// hold what trips a byte search: lead bytes whose trail byte is a stop
// byte (NUL, LF, byte 6), 0x5C and letters as trail bytes, CR, tabs, the
// literal at the line's start and end, more hits than places to store.

#include "doc/text_search.h"
#include "doc/text_search_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int hits = 0;
    int textPos = 0;
    int outPos = 0;
    int options = 0;
    std::vector<int> hitPos, hitLen;
    bool operator==(const Outcome&) const = default;
};

struct Search {
    std::string text;
    std::string literal;
    int options = doc::kOptCaseSensitive;
    int mode = doc::kScanLine;
    int start = 0;
    int maxHits = 4;
    bool storePos = true, storeLen = true;
};

std::string describe(const Search& s) {
    return testing::PrintToString(s.text) + " / " + testing::PrintToString(s.literal) + " options " +
           std::to_string(s.options) + " mode " + std::to_string(s.mode) + " from " + std::to_string(s.start) +
           " max " + std::to_string(s.maxHits);
}

template <class Road>
Outcome run(const Search& s, Road road) {
    // A block of exactly the text's size, so the sanitizers see a read past it.
    const std::vector<char> text(s.text.begin(), s.text.end());
    const doc::SearchPattern pattern(s.literal, "");
    Outcome o;
    o.textPos = s.start;
    o.outPos = 3;
    o.options = s.options;
    std::vector<int> pos(8, 7), len(8, 7);
    o.hits = road(text.data(), nullptr, pattern, &o.textPos, &o.outPos, static_cast<int>(text.size()), 0, &o.options,
                  s.storePos ? pos.data() : nullptr, s.storeLen ? len.data() : nullptr, s.maxHits, s.mode);
    o.hitPos = pos;
    o.hitLen = len;
    return o;
}

Outcome byLiteralRoad(const Search& s) {
    return run(s, [](auto&&... a) { return doc::searchText(a...); });
}
Outcome byWalk(const Search& s) {
    return run(s, [](auto&&... a) { return doc::search_detail::walkSearch(a...); });
}

TEST(TextSearchLiteral, TableOfStopBytesCharacterStartsAndCase) {
    constexpr int kLine = doc::kScanLine, kForward = doc::kScanForward;
    constexpr int kIgnoreCase = doc::kOptSpaceIsBoundary;  // the case bit clear, as the pane sets it
    struct Case {
        Search search;
        std::vector<int> hitPos;  // all the hits
        int textPos;
    } cases[] = {
        {{"ab xab ab", "ab"}, {0, 4, 7}, 9},
        // The line ends at its line feed, NUL or byte 6; CR and tab are text.
        {{"abxxab\r\nab", "ab"}, {0, 4}, 7},
        {{"ab\rab\tab\x06" "ab", "ab"}, {0, 3, 6}, 8},
        {{std::string("ab\0ab", 5), "ab"}, {0}, 2},
        // A stop byte that is a trail byte ends the seek...
        {{"x\x82\nab", "ab"}, {}, 2},
        // ...but not where the walk looks at a whole character: the start
        // and the place after a hit.
        {{"\x82\nab", "ab"}, {2}, 4},
        {{"ab\x82\nab", "ab"}, {0, 4}, 6},
        // A place inside a character is no hit: 0x5C and letters as trail bytes.
        {{"\x95\x5C\\", "\\"}, {2}, 3},
        {{"\x82" "ab", "ab"}, {}, 3},
        {{"\x88\x9F\x88\x9F\x9F\x88", "\x9F\x88"}, {4}, 6},
        // Ignoring case, capitals in the text, never trail bytes.
        {{"ABC aBc abc", "abc", kIgnoreCase}, {0, 4, 8}, 11},
        {{"\x83\x41" "A", "a", kIgnoreCase}, {2}, 3},
        {{"\x83\x54\x83\x74", "\x83\x74", kIgnoreCase}, {2}, 4},
        // More hits than places to store; a start inside the text.
        {{"a a a a a a", "a", doc::kOptCaseSensitive, kLine, 0, 2}, {0, 2, 4, 6, 8, 10}, 11},
        {{"ab ab ab", "ab", doc::kOptCaseSensitive, kLine, 3}, {3, 6}, 8},
        // Forward: across lines to the first hit, then to its line's end;
        // byte 6 is text there; a NUL before the first hit ends it, a trail
        // byte too.
        {{"xx\r\nyy ab\r\nab", "ab", doc::kOptCaseSensitive, kForward}, {7}, 10},
        {{"x\r\nab\x06" "ab\r\nab", "ab", doc::kOptCaseSensitive, kForward}, {3, 6}, 9},
        {{std::string("x\0ab", 4), "ab", doc::kOptCaseSensitive, kForward}, {}, 1},
        {{std::string("\x82\0ab", 4), "ab", doc::kOptCaseSensitive, kForward}, {}, 1},
        {{"ab", "abc", doc::kOptCaseSensitive, kForward}, {}, 2},
    };
    for (const Case& c : cases) {
        const Outcome o = byLiteralRoad(c.search);
        EXPECT_EQ(o, byWalk(c.search)) << describe(c.search);
        EXPECT_EQ(o.hits, static_cast<int>(c.hitPos.size())) << describe(c.search);
        EXPECT_EQ(o.textPos, c.textPos) << describe(c.search);
        for (std::size_t i = 0; i < c.hitPos.size() && static_cast<int>(i) < c.search.maxHits; ++i)
            EXPECT_EQ(o.hitPos[i], c.hitPos[i]) << describe(c.search);
    }
}

// Random texts from bytes that meet at character edges, literals taken from
// them at random places (so most have hits) or made up (a few of them not
// plain, which both sides then walk), both cases, both
// modes, short and long texts (the 16-place blocks, their overlapping last
// block and the byte-wise tail of short lines).
TEST(TextSearchLiteral, RandomSearchesGiveWhatTheWalkGives) {
    const std::string bytes("ab AB\\\x82\x83\x95\x5C\x41\x61\x9F\xE0\xA1\x40\t\r\n\x06", 20);
    const std::string textBytes = bytes + std::string("\0", 1);
    std::mt19937 random(49);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 60000; ++round) {
        Search s;
        const int size = pick(8) == 0 ? pick(300) : pick(48);
        for (int i = 0; i < size; ++i) s.text += textBytes[static_cast<std::size_t>(pick(static_cast<int>(textBytes.size())))];
        const int length = 1 + pick(6);
        if (size > 0 && pick(4) != 0) {
            // Less the stop bytes and CR, which no plain literal holds.
            for (char c : s.text.substr(static_cast<std::size_t>(pick(size)), static_cast<std::size_t>(length)))
                if (c != '\0' && c != '\n' && c != '\r' && c != '\x06') s.literal += c;
            if (s.literal.empty()) s.literal = "a";
        } else {
            for (int i = 0; i < length; ++i) s.literal += bytes[static_cast<std::size_t>(pick(static_cast<int>(bytes.size())))];
        }
        s.options = pick(2) ? doc::kOptCaseSensitive : doc::kOptSpaceIsBoundary;
        if (!(s.options & doc::kOptCaseSensitive)) s.literal = doc::foldSearchCase(s.literal);
        s.mode = pick(2) ? doc::kScanLine : doc::kScanForward;
        s.start = size > 0 && pick(3) == 0 ? pick(size + 1) : 0;
        s.maxHits = pick(5);
        s.storePos = pick(6) != 0;
        s.storeLen = pick(6) != 0;
        ASSERT_EQ(byLiteralRoad(s), byWalk(s)) << describe(s);
    }
}

}  // namespace
