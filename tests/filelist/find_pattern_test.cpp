// The search-in-files matcher over small texts: the typed text converted,
// the pieces matched and the hits placed.
#include "filelist/find_pattern.h"
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string sj(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

struct Options {
    bool matchCase = false, acrossLines = false, word = false, pdf = false;
};

// The texts of the hits (each from the start of the first piece's match to
// the hit's end) of a typed pattern in a UTF-8 text.
std::vector<std::string> hits(std::string_view typed, std::string_view textUtf8, Options o = {}) {
    const std::vector<filelist::FindPiece> pieces =
        filelist::splitFindPattern(filelist::convertFindText(sj(typed), o.matchCase));
    const std::string text = sj(textUtf8);
    const filelist::FindOptions options{o.matchCase, o.acrossLines, o.word, o.pdf};
    std::vector<std::string> out;
    filelist::scanForHits(text, pieces, options, [&](const filelist::FindHit& hit) {
        out.push_back(platform::sjisToUtf8(text.substr(0, hit.end)));
        return true;
    });
    return out;
}

using Texts = std::vector<std::string>;

TEST(FindPattern, MatcherTable) {
    const std::string far(600, 'x');
    struct Case { const char* typed; std::string text; Texts found; Options options = {}; } cases[] = {
        // A failed attempt does not end the search.
        {"ab", "aab", {"aab"}},
        {"ab", "xab", {"xab"}},
        {"ab", "ab ab", {"ab", "ab ab"}},
        // "%" takes a double-byte character whole.
        {"a%c", "abc", {"abc"}},
        {"a%c", "aあc", {"aあc"}},
        {"a%c", "aあbc", {}},
        // "#" with an excluded text, and an excluded text after a piece.
        {"a#c!b", "axc", {"axc"}},
        {"a#c!b", "abc", {}},
        {"abc!de", "abcx", {"abc"}},
        {"abc!de", "abcde", {}},
        // Gaps within 500 bytes, across lines only with the option, not
        // across a space with the word option.
        {"ab*cd", "ab--cd", {"ab"}},
        {"ab*cd", "ab" + far + "cd", {}},
        {"ab*cd", "ab\r\ncd", {}},
        {"ab*cd", "ab\r\ncd", {"ab"}, {false, true}},
        {"ab*cd", "ab x cd", {"ab"}},
        {"ab*cd", "ab x cd", {}, {false, false, true}},
        {"ab*cd*ef", "ab cd ef", {"ab cd"}},
        {"ab*cd*ef", "ab cd", {}},
        // Case: capitals of the text are found by a small or capital typed
        // text, unless case counts; a trail byte is never a letter.
        {"abc", "ABC", {"ABC"}},
        {"ABC", "ABC", {"ABC"}},
        {"abc", "ABC", {}, {true}},
        {"a", "アa", {"アa"}},
        {"c", "イ", {}},
        {"イa", "xイA", {"xイA"}},
        {"\\\\", "表\\", {"表\\"}},
        // A literal text, sought byte for byte, is found again after each
        // hit and never from a trail byte (塔 ends in the byte ア begins with).
        {"ファイル", "設定ファイルとファイル", {"設定ファイル", "設定ファイルとファイル"}},
        {"ア", "塔A", {}, {true}},
        {"ABC", "xABCABC", {"xABC", "xABCABC"}, {true}},
        // Passed-over spaces of a PDF's text.
        {"abc", "a b c", {}},
        {"abc", "a b c", {"a b c"}, {false, false, false, true}},
        // Leading "%" and "*" are dropped; escapes.
        {"%*ab", "xab", {"xab"}},
        {"a\\tb", "a\tb", {"a\tb"}},
        {"a\\*b", "a*b", {"a*b"}},
        {"a\\nb", "a\nb", {"a\nb"}},
    };
    for (const Case& c : cases) EXPECT_EQ(hits(c.typed, c.text, c.options), c.found) << c.typed << " in " << c.text;
}

TEST(FindPattern, TypedTextConversionTable) {
    struct Case { const char* typed; bool matchCase; std::string converted; } cases[] = {
        {"%*%", false, ""},
        {"a%b*c#d!e", false, "a\x1d" "b\x1e" "c\x1b" "d\x1c" "e"},
        {"\\t\\r\\n", false, "\t\r\n"},
        {"\\%\\*\\!\\#\\\\", false, "%*!#\\"},
        {"\\a", false, "\x01"},
        {"\\|", false, "\x1c"},
        {"\\q", true, "\x11"},
        {"\\(", false, "("},
        // Lowered first: a backslash and N is a line feed without the case option.
        {"\\N", false, "\n"},
        {"\\N", true, "N"},
        // A trail byte 0x5C is no escape.
        {"表n", false, "\x95\x5Cn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filelist::convertFindText(sj(c.typed), c.matchCase), c.converted) << c.typed;
}

// Lines counted from 1 at each line feed and after a lone carriage return;
// the line start is the line feed itself; the excerpt marks the match end.
TEST(FindPattern, HitPlaceAndExcerpt) {
    const std::string text = "one\r\ntwo ab\rthree ab\r\n";
    const std::vector<filelist::FindPiece> pieces = filelist::splitFindPattern("ab");
    std::vector<filelist::HitPlace> places;
    std::vector<std::string> excerpts;
    filelist::HitPlace place;
    std::size_t counted = 0;
    filelist::scanForHits(text, pieces, {}, [&](const filelist::FindHit& hit) {
        filelist::advanceHitPlace(text, counted, hit.end, place);
        counted = hit.end;
        std::size_t start = 0;
        excerpts.push_back(filelist::hitExcerpt(text, place, hit.end, start));
        EXPECT_EQ(start, place.lineStart);
        places.push_back(place);
        return true;
    });
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].line, 2);
    EXPECT_EQ(places[0].lineStart, 4u);
    EXPECT_EQ(places[0].column, 7u);
    EXPECT_EQ(excerpts[0], "\ntwo ab\x81\xA1");
    EXPECT_EQ(places[1].line, 3);
    EXPECT_EQ(places[1].lineStart, 12u);
    EXPECT_EQ(excerpts[1], "three ab\x81\xA1");
}

// Over a text of many counting blocks, with line feeds, CR LF, lone and
// doubled carriage returns, a long run without line ends and 600 line
// feeds in a row, the place walked on from stop to stop is the place a
// byte-by-byte count of the line rule gives.
TEST(FindPattern, HitPlacesOverALongTextAreThoseOfAByteCount) {
    std::string text;
    unsigned seed = 7;
    for (int i = 0; i < 6000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = (seed >> 16) % 40;
        text += r == 0 ? '\n' : r == 1 ? '\r' : r == 2 ? '\0' : static_cast<char>('a' + r % 26);
        if (r == 3) text += "\r\n";
    }
    text += std::string(700, 'x') + std::string(600, '\n') + "\r\r\n\rend";
    const auto beginsLine = [&](std::size_t i) {
        return text[i] == '\n' || (i > 0 && text[i - 1] == '\r' && text[i] != '\r');
    };
    filelist::HitPlace place;
    std::size_t counted = 0, line = 1, lineStart = 0;
    for (std::size_t end = 0; end <= text.size(); end += 1 + end % 331) {
        filelist::advanceHitPlace(text, counted, end, place);
        for (; counted < end; ++counted)
            if (beginsLine(counted)) ++line, lineStart = counted;
        ASSERT_EQ(static_cast<std::size_t>(place.line), line) << end;
        ASSERT_EQ(place.column, end - lineStart) << end;
    }
}

// A long line shows the 80 bytes before the match end, never from inside a
// double-byte character, and at most 160 bytes.
TEST(FindPattern, ExcerptOfALongLineStartsAtACharacter) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += sj("あ");
    text += "ab";
    text += std::string(300, 'z');
    filelist::HitPlace place;
    filelist::advanceHitPlace(text, 0, 122, place);
    std::size_t start = 0;
    const std::string excerpt = filelist::hitExcerpt(text, place, 122, start);
    EXPECT_EQ(start % 2, 0u);
    EXPECT_GE(start, 122u - 80u);
    EXPECT_LE(excerpt.size(), 162u);
    EXPECT_NE(excerpt.find(std::string("ab") + "\x81\xA1"), std::string::npos);
}

}  // namespace
