#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "doc/text_search.h"
#include "doc/text_search_pattern.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/scripted_ui_services.h"
#include "platform/vk_codes.h"
#include "support/frame_probe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string sj(std::string_view utf8) { return platform::utf8ToSjis(utf8); }
std::string u8(std::string_view sjis) { return platform::sjisToUtf8(sjis); }

constexpr char kRenameSep = 28;

struct Found {
    int hits = 0;
    std::vector<std::string> texts;  // UTF-8
    std::string out;                 // Shift-JIS
    int textPos = 0;
};

// Searches as the text pane's find does: decode, prepare with kind '#', then
// one walk in `scan` mode from `start`.
Found find(std::string_view typed, std::string_view textUtf8, int extra = 0, int scan = 0,
           int start = 0) {
    std::string pattern = sj(typed);
    doc::decodeSearchEscapes(pattern, 1);
    std::string prepared, replacement;
    int options = doc::prepareSearchPattern(pattern, prepared, replacement, '#') | extra;
    std::string text = sj(textUtf8);
    std::vector<char> out(text.size() + 16);
    int hitPos[8], hitLen[8];
    Found f;
    f.textPos = start;
    int outPos = 0;
    f.hits = doc::searchText(text.data(), out.data(), prepared, replacement, &f.textPos, &outPos,
                             static_cast<int>(text.size()), static_cast<int>(out.size()), &options,
                             hitPos, hitLen, 8, scan);
    for (int i = 0; i < std::min(f.hits, 8); ++i) f.texts.push_back(u8(text.substr(hitPos[i], hitLen[i])));
    f.out.assign(out.data(), outPos);
    return f;
}

using Texts = std::vector<std::string>;

TEST(TextSearchFind, LanguageTable) {
    struct Case { const char* typed; const char* text; Texts hits; int extra = 0; } cases[] = {
        {"ab", "xab ab", {"ab", "ab"}},
        {"abc", "ABC abc", {"abc"}},
        {"nc:abc", "ABC aBc abc", {"ABC", "aBc", "abc"}},
        {"0:AB", "ab", {"ab"}},
        {"1:a", "Aa", {"a"}},
        // A trail byte that reads as a capital is never folded or matched.
        {"nc:a", "アa", {"a"}},
        {"A", "アA", {"A"}},
        {"%", "アa", {"ア", "a"}},
        // One character, runs, escapes.
        {"a%c", "aあc abc ac", {"aあc", "abc"}},
        {"a#c", "abbc ac", {"abbc", "ac"}},
        {"a#c", "ab\r\nc", {}},
        {"a\\0tb", "a\tb", {"a\tb"}},
        {"\\0x41b", "Ab", {"Ab"}},
        {"a\\0nb", "a\r\nb", {"a\r\nb"}},
        {"a\\_b", "a b", {"a b"}},
        {"x\\%", "x%", {"x%"}},
        // Classes.
        {"%~H", "aあカ", {"あ"}},
        {"%!あ", "あい", {"い"}},
        {"%~N", "1１", {"１"}},
        {"%~K", "あカー", {"カ", "ー"}},
        {"%~A", "Ａ１、a", {"Ａ", "１", "、"}},
        {"%~E", "Ａ１", {"Ａ"}},
        {"%~Z", "aあ", {"あ"}},
        {"%~n", "a7", {"7"}},
        {"%~a", "\"a", {"a"}},
        {"%~e", "1b", {"b"}},
        {"%~k", "aｱ", {"ｱ"}},
        {"%~z", "ｱ\"z", {"ｱ", "z"}},
        {"%~P", "東京都大阪府", {"都", "府"}},
        {"%~C", "横浜市", {"市"}},
        {"x%~!ab", "xab xcd", {"x"}},
        // A trail byte of the look-ahead text that reads as a capital is not folded.
        {"nc:x%~!ア", "xア xb", {"x"}},
        // Anchors and whole words.
        {"|ab", "xab ab", {}},
        {"|ab", "ab xab", {"ab"}},
        {"|ab", "x ab", {"ab"}, doc::kOptSpaceIsBoundary},
        {"\\|ab", "x|ab", {"|ab"}},
        {"ab|", "ab abx ab", {"ab"}},
        {"a#|", "ab ac", {"ab ac"}},
        {"ab\\|", "ab|x", {"ab|"}},
        // A hit the anchor or the word test rejects is a failed attempt; the
        // run before it is not widened to reach a later boundary.
        {"a#c|", "abcXac", {"ac"}},
        {"a#c", "abcd ac", {"ac"}, doc::kOptWholeWord},
        {"ab", "abc xab ab1 ab-c (ab)", {"ab", "ab"}, doc::kOptWholeWord},
        // Position prefixes.
        {"$N3;2$ab", "ab ab ab ab ab", {"ab", "ab"}},
        {"$P3ab", "abxx", {}},
        {"$P3ab", "xxab", {"ab"}},
        {"$Nab", "$Nab", {"$Nab"}},
    };
    for (const Case& c : cases) {
        Found f = find(c.typed, c.text, c.extra);
        EXPECT_EQ(f.texts, c.hits) << c.typed << " in " << c.text;
    }
}

TEST(TextSearchFind, PassedOverHitsOfTheNPrefixAreTheThirdAndFourth) {
    Found f = find("$N3;2$ab", "ab ab ab ab ab");
    ASSERT_EQ(f.hits, 2);
    std::string text = "ab ab ab ab ab";
    int hitPos[2], hitLen[2], textPos = 0, outPos = 0;
    std::string pattern, replacement;
    int options = doc::prepareSearchPattern("$N3;2$ab", pattern, replacement, '#');
    doc::searchText(text.data(), nullptr, pattern, replacement, &textPos, &outPos,
                    static_cast<int>(text.size()), 0, &options, hitPos, hitLen, 2, doc::kScanForward);
    EXPECT_EQ(hitPos[0], 6);
    EXPECT_EQ(hitPos[1], 9);
}

// Nothing past text_end is read: the byte there is a guard that would change
// each answer if it were taken for text.
TEST(TextSearchBounds, GuardByteAfterTextEndIsNeverRead) {
    struct Case { const char* pattern; int options; int hits; } cases[] = {
        {"abc", doc::kOptCaseSensitive, 0},
        {"ab", doc::kOptCaseSensitive | doc::kOptWholeWord, 1},
        {"ab|", doc::kOptCaseSensitive, 1},
        {"a\x03", doc::kOptCaseSensitive, 1},
        {"ab\x01~!c", doc::kOptCaseSensitive, 1},
        {"b\x01", doc::kOptCaseSensitive, 0},
    };
    for (const Case& c : cases) {
        std::string prepared(c.pattern);
        const std::string text = "-ab";  // then the guard
        // An exact-size heap block, so the address sanitizer sees any overread.
        std::unique_ptr<char[]> buf(new char[text.size() + 1]);
        std::copy(text.begin(), text.end(), buf.get());
        buf[text.size()] = 'c';
        for (int scan : {0, 1, 2}) {
            int options = c.options;
            int textPos = scan == 1 ? 1 : 0, outPos = 0, hitPos[4], hitLen[4];
            char out[8];
            int hits = doc::searchText(buf.get() + 0, out, prepared, "", &textPos, &outPos, 3,
                                       sizeof out, &options, hitPos, hitLen, 4, scan);
            EXPECT_EQ(hits, c.hits) << c.pattern << " scan " << scan;
        }
    }
    // A lead byte as the last byte of the text is a character of its own.
    std::unique_ptr<char[]> lead(new char[2]{'a', '\x82'});
    int options = doc::kOptCaseSensitive, textPos = 0, outPos = 0, hitPos[2], hitLen[2];
    char out[4];
    EXPECT_EQ(doc::searchText(lead.get(), out, "\x01~Z", "", &textPos, &outPos, 2, 4, &options,
                              hitPos, hitLen, 2, 0), 0);
    EXPECT_EQ(std::string(out, outPos), "a\x82");
}

TEST(TextSearchBounds, OutputStopsAtOutCap) {
    const std::string text = "aaaa";
    char out[12];
    std::fill(std::begin(out), std::end(out), '#');
    int options = doc::kOptCaseSensitive | doc::kOptReplace;
    int textPos = 0, outPos = 0;
    doc::searchText(text.data(), out, "a", "XYZ", &textPos, &outPos, 4, 8, &options, nullptr,
                    nullptr, 0, 0);
    EXPECT_EQ(outPos, 8);
    EXPECT_EQ(std::string(out, 12), "XYZXYZXY####");
}

TEST(TextSearchBounds, OversizedPatternOrReplacementIsRefusedNotCut) {
    std::string pattern, replacement;
    std::string longFind(doc::kPatternArea, 'a');
    EXPECT_EQ(doc::prepareSearchPattern(longFind, pattern, replacement, '#'), doc::kSearchTooLong);
    EXPECT_TRUE(pattern.empty());
    EXPECT_GE(doc::prepareSearchPattern(longFind.substr(1), pattern, replacement, '#'), 0);
    EXPECT_EQ(pattern.size(), doc::kPatternArea - 1);
    std::string longPair = "a" + std::string(1, kRenameSep) + std::string(doc::kReplacementArea, 'b');
    EXPECT_EQ(doc::prepareSearchPattern(longPair, pattern, replacement, '*'), doc::kSearchTooLong);

    const std::string text = "abc";
    char out[8];
    int options = doc::kOptCaseSensitive | doc::kOptReplace, textPos = 0, outPos = 0;
    EXPECT_EQ(doc::searchText(text.data(), out, "a", std::string(doc::kReplacementArea, 'x'),
                              &textPos, &outPos, 3, 8, &options, nullptr, nullptr, 0, 0),
              doc::kSearchTooLong);
    EXPECT_EQ(outPos, 0);
}

class TextSearchDocTest : public test::DocFixture {};

TEST_F(TextSearchDocTest, TooLongFindTextIsRefusedWithAMessage) {
    CPkdDoc doc(&ui, "");
    std::string pattern, replacement;
    ui.answerNext(platform::IDOK);
    EXPECT_EQ(doc.PrepareSearchPattern(std::string(doc::kPatternArea, 'a'), &pattern, &replacement, '#'),
              doc::kSearchTooLong);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_FALSE(ui.boxes()[0].text.empty());
    EXPECT_GE(doc.PrepareSearchPattern("ab", &pattern, &replacement, '#'), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST(TextSearchFold, LowersCapitalsButNotTrailBytesOrClassLetters) {
    // ア is 0x83 0x41: its trail byte reads as "A".
    EXPECT_EQ(doc::foldSearchCase(sj("ABアZ")), sj("abアz"));
    EXPECT_EQ(doc::foldSearchCase("X\x01~HY\x01~!AB"), "x\x01~Hy\x01~!ab");
}

TEST(TextSearchEscapes, DecodeTable) {
    struct Case { const char* typed; int mode; const char* decoded; } cases[] = {
        {"ab\\0x41", 1, "abA"},
        {"\\0t\\0x41", 1, "\tA"},
        {"\\0x4G", 1, "\\0x4G"},
        {"\\0x4", 1, "\\0x4"},
        {"\\0x6a", 1, "j"},
        {"\\\\0x41", 1, "\\\\0x41"},
        {"\\0\\0x41", 1, "\\0\\0x41"},
        {"a\\0rb\\0nc\\r\\nd", 1, "a\nb\r\nc\r\nd"},
        {"\\_\\＿\\0~", 1, " 　\\"},
        {"表_", 1, "表_"},  // 表 ends in 0x5C, a backslash only to a byte search
        {"\\*\\;\\L", 1, "\\*\\;\\L"},
        {"\\*\\;\\L\\:\\&D\\&\\<\\>", 2, "*\x06\x02:\\&D&<>"},
        {"plain", 2, "plain"},
    };
    for (const Case& c : cases) {
        std::string s = sj(c.typed);
        int n = doc::decodeSearchEscapes(s, c.mode);
        EXPECT_EQ(s, sj(c.decoded)) << c.typed;
        EXPECT_EQ(n, static_cast<int>(s.size()));
    }
}

TEST(TextSearchPrepare, PatternReplacementAndOptionTable) {
    const std::string sep(1, kRenameSep);
    const int cs = doc::kOptCaseSensitive;
    const int rep = doc::kOptReplace | cs;
    struct Case {
        std::string text; char kind; std::string pattern; std::string replacement; int options;
    } cases[] = {
        {"abc", '#', "abc", "", cs},
        {"nc:ABC", '#', "abc", "", 0},
        {"0:A", '#', "a", "", 0},
        {"1:A", '#', "A", "", cs},
        {":A", '#', "A", "", cs},
        {"a%b#c*", '#', "a\x01" "b\x03" "c*", "", cs},
        {"a\\%b\\*", '#', "a%b*", "", cs},
        {"\\\\x", '#', "\\\\x", "", cs},
        {"a\\\\%", '#', "a\\\x01", "", cs},
        {"\x01\x02", '#', "\x1d\x1e", "", cs},
        {"$N3;2$ab", '#', "ab", "", cs | doc::kOptPrefixN | (2 * 4096 + 3)},
        {"$N4x", '#', "x", "", cs | doc::kOptPrefixN | (4096 + 4)},
        {"$P3ab", '#', "ab", "", cs | doc::kOptPrefixP | (4096 + 3)},
        {"$Nab", '#', "$Nab", "", cs},
        {"a*" + sep + "b<001>", '*', "a\x03", "b\x0e", rep | doc::kOptCounter | ((3 << 16) + 1)},
        {"*" + sep + "<1 >", '*', "\x03", "\x0e", rep | doc::kOptCounter | ((2 << 16) + 1)},
        {"*" + sep + "<1a>", '*', "\x03", "<1a>", rep},
        {"*" + sep + "<1%>", '*', "\x03", "<1\x01>", rep},
        {"*" + sep + "\\<1>", '*', "\x03", "<1>", rep},
        {"<1>" + sep + "x", '*', "<1>", "x", rep},
        {"x" + sep + "NULL", '*', "x", "", rep},
        {"x" + sep + "$N5", '*', "x", "$N5", rep | doc::kOptNumbered | 5},
        {"x" + sep + "$N", '*', "x", "$N", rep | doc::kOptNumbered | 1},
        {sep + "x", '*', sep + "x", "", cs},
        {"a&b\\&", '&', "a\x03" "b&", "", cs},
        {"nc:AB\x04Z", '!', "nc:AB", "Z", 0},
        {"ab\x04", '#', "ab\x04", "", cs},
        {"a\\:b", '#', "a:b", "", cs},
    };
    for (const Case& c : cases) {
        std::string pattern = "old", replacement = "old";
        int options = doc::prepareSearchPattern(c.text, pattern, replacement, c.kind);
        EXPECT_EQ(pattern, c.pattern) << c.text;
        EXPECT_EQ(replacement, c.replacement) << c.text;
        EXPECT_EQ(options, c.options) << c.text;
    }
}

// Renames as the bulk rename does: decode (mode 2), prepare with '*', then
// one line walk per name with the option word carried from call to call.
std::vector<std::string> rename(const std::string& findTyped, const std::string& replTyped,
                                const std::vector<std::string>& names, int extra = 0,
                                int firstField = 0, int lastField = 0) {
    std::string typed = sj(findTyped) + kRenameSep + sj(replTyped);
    doc::decodeSearchEscapes(typed, 2);
    std::string pattern, replacement;
    int options = doc::prepareSearchPattern(typed, pattern, replacement, '*') | extra;
    std::vector<std::string> results;
    for (const std::string& name : names) {
        std::string text = sj(name);
        char out[64];
        int textPos = 0, outPos = 0, hitPos[1] = {firstField}, hitLen[1] = {lastField};
        doc::searchText(text.data(), out, pattern, replacement, &textPos, &outPos,
                        static_cast<int>(text.size()), sizeof out, &options, hitPos, hitLen, 1, 0);
        results.push_back(u8(std::string(out, outPos)));
    }
    return results;
}

TEST(TextSearchReplace, RenameTable) {
    using Names = std::vector<std::string>;
    struct Case { const char* find; const char* repl; Names names; Names results; } cases[] = {
        {"a*c", "X*Y", {"abbc"}, {"XbbY"}},
        {"*.txt", "*.bak", {"a.txt", "b.c"}, {"a.bak", "b.c"}},
        {"a%c", "[%]", {"abc"}, {"[b]"}},
        {"*-*", "\\02-\\01", {"ab-cd"}, {"cd-ab"}},
        {"b", "NULL", {"abcb"}, {"ac"}},
        {"*", "f<001>", {"a", "b", "c"}, {"f001", "f002", "f003"}},
        {"*", "f<1 >", {"a", "b"}, {"f01", "f02"}},
        {"*", "f<1a>", {"a"}, {"f<1a>"}},
        {"*", "<9>", {"a", "b"}, {"9", "10"}},
        {"a", "\\0x01", {"a"}, {"\x01"}},
        {"ABC", "x", {"abc"}, {"abc"}},
        {"nc:ABC", "x", {"abc"}, {"x"}},
        {"表", "裏", {"表表"}, {"裏裏"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rename(c.find, c.repl, c.names), c.results) << c.find << " -> " << c.repl;
    }
}

TEST(TextSearchReplace, NumberedReplacementGivesTheOffsetOfTheKthHit) {
    // Nothing is replaced; the offset (plus 1) follows the line as a field.
    EXPECT_EQ(rename("ab", "$N2", {"ab ab ab"}), Texts{"ab ab ab\x06" "4"});
    EXPECT_EQ(rename("ab", "$N999", {"ab ab ab"}), Texts{"ab ab ab\x06" "7"});
    EXPECT_EQ(rename("ab", "$N5", {"ab"}), Texts{"ab\x06-9999"});
}

TEST(TextSearchReplace, FieldRangeKeepsToTheNamedFields) {
    const int fields = 1 << 25;
    EXPECT_EQ(rename("ab", "X", {"ab\x06" "ab\x06" "ab"}, fields, 2, 2), Texts{"ab\x06X\x06" "ab"});
    EXPECT_EQ(rename("ab", "X", {"ab\x06" "ab\x06" "ab"}, fields, 2, 0), Texts{"ab\x06X\x06X"});
    // Without the field range a byte 6 ends the walk like a line end.
    EXPECT_EQ(rename("ab", "X", {"ab\x06" "ab"}), Texts{"X"});
    // With fields, "$N" counts again in each field.
    EXPECT_EQ(rename("$N2ab", "X", {"abab\x06" "abab"}, fields, 1, 0), Texts{"abX\x06" "abX"});
}

TEST(TextSearchReplace, LineWalkReplacesOnlyTheFirstLineAndStopsOnItsLineFeed) {
    std::string typed = "ab";
    typed += '\x04';
    typed += "X";
    std::string pattern, replacement;
    int options = doc::prepareSearchPattern(typed, pattern, replacement, '!') | doc::kOptReplace |
                  doc::kOptCaseSensitive;
    const std::string text = "ab ab\r\nab";
    char out[32];
    int textPos = 0, outPos = 0;
    int hits = doc::searchText(text.data(), out, pattern, replacement, &textPos, &outPos,
                               static_cast<int>(text.size()), sizeof out, &options, nullptr,
                               nullptr, 0, 0);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(textPos, 6);
    EXPECT_EQ(text[textPos], '\n');
    EXPECT_EQ(std::string(out, outPos), "X X\r");
}

// Byte 6 ends the line mode's walk outside the field range, whether the
// walk writes out or only finds the hits (as the pane's line search does),
// and whether the pattern's head is sought or each character tried.
TEST(TextSearchScan, LineModeEndsAtByteSixWithOrWithoutOutput) {
    const std::string text = "xab\x06" "ab\r";
    for (const char* pattern : {"ab", "\x01" "b"}) {
        for (const bool writes : {true, false}) {
            char out[16];
            int options = doc::kOptCaseSensitive, textPos = 0, outPos = 0, hitPos[2], hitLen[2];
            const int hits = doc::searchText(text.data(), writes ? out : nullptr, pattern, "", &textPos, &outPos,
                                             static_cast<int>(text.size()), writes ? sizeof out : 0, &options, hitPos,
                                             hitLen, 2, doc::kScanLine);
            EXPECT_EQ(hits, 1) << pattern << writes;
            EXPECT_EQ(textPos, 3) << pattern << writes;
            if (writes) {
                EXPECT_EQ(std::string(out, outPos), "xab") << pattern;
            }
        }
    }
}

// The walk that writes out copies whole characters: a lead byte's trail
// that reads as byte 6, a line feed or a NUL is part of its character, and
// the hits after it on the line are still found and copied.
TEST(TextSearchScan, LineModeWritingOutPassesStopBytesThatAreTrailBytes) {
    for (const char trail : {'\x06', '\n', '\0'}) {
        const std::string text = std::string("xx\x82") + trail + "yyab";
        char out[16];
        int options = doc::kOptCaseSensitive, textPos = 0, outPos = 0, hitPos[2], hitLen[2];
        EXPECT_EQ(doc::searchText(text.data(), out, "ab", "", &textPos, &outPos, static_cast<int>(text.size()),
                                  sizeof out, &options, hitPos, hitLen, 2, doc::kScanLine),
                  1)
            << int(trail);
        EXPECT_EQ(hitPos[0], 6) << int(trail);
        EXPECT_EQ(std::string(out, outPos), text) << int(trail);
    }
}

TEST(TextSearchReplace, LoneBarInsertsAtLineStartAndKeepsTheLineEnd) {
    // A double-byte first character is taken whole; an empty line keeps its
    // CR LF (no insertion, the walk stops on the line feed).
    struct Case { std::string text; std::string out; int textPos; } cases[] = {
        {"abc", ">abc", 3},
        {sj("あい"), ">" + sj("あい"), 4},
        {"\r\nab", "\r", 1},
    };
    for (const Case& c : cases) {
        char out[16];
        int options = doc::kOptCaseSensitive | doc::kOptReplace, textPos = 0, outPos = 0;
        doc::searchText(c.text.data(), out, "|", ">", &textPos, &outPos,
                        static_cast<int>(c.text.size()), sizeof out, &options, nullptr, nullptr, 0, 0);
        EXPECT_EQ(std::string(out, outPos), c.out) << testing::PrintToString(c.text);
        EXPECT_EQ(textPos, c.textPos) << testing::PrintToString(c.text);
    }
}

TEST(TextSearchScan, ForwardStopsAtTheEndOfTheFirstLineWithHits) {
    Found f = find("ab", "l1\r\nl2\r\nab ab\r\nab", 0, doc::kScanForward);
    EXPECT_EQ(f.hits, 2);
    EXPECT_EQ(f.textPos, 14);
    EXPECT_TRUE(f.out.empty());
    // A NUL ends the forward walk.
    std::string text("x\0ab", 4);
    int options = doc::kOptCaseSensitive, textPos = 0, outPos = 0, hitPos[2], hitLen[2];
    EXPECT_EQ(doc::searchText(text.data(), nullptr, "ab", "", &textPos, &outPos, 4, 0, &options,
                              hitPos, hitLen, 2, doc::kScanForward), 0);
    EXPECT_EQ(textPos, 1);
}

TEST(TextSearchScan, BackwardSearchesTheRestOfTheLineThenEarlierLines) {
    const std::string text = "ab x\r\nyy\r\nab zz";
    int hitPos[4], hitLen[4];
    for (int start : {12, 8}) {
        int options = doc::kOptCaseSensitive, textPos = start, outPos = 0;
        int hits = doc::searchText(text.data(), nullptr, "ab", "", &textPos, &outPos,
                                   static_cast<int>(text.size()), 0, &options, hitPos, hitLen, 4,
                                   doc::kScanBackward);
        EXPECT_EQ(hits, 1) << start;
        EXPECT_EQ(hitPos[0], 0) << start;
        EXPECT_EQ(textPos, 5) << start;
    }
    int options = doc::kOptCaseSensitive, textPos = 12, outPos = 0;
    EXPECT_EQ(doc::searchText(text.data(), nullptr, "qq", "", &textPos, &outPos,
                              static_cast<int>(text.size()), 0, &options, hitPos, hitLen, 4,
                              doc::kScanBackward), 0);
    EXPECT_EQ(hitPos[0], -1);
}

// The forward walk skips ahead by byte search; a byte found inside a
// double-byte character must not start a hit.
TEST(TextSearchScan, ForwardSkipNeverStartsInsideACharacter) {
    struct Case { std::string text; std::string pattern; int options; int hitPos; } cases[] = {
        {"\x88\x9F\x88\x9F\x88\x9F", "\x9F\x88", doc::kOptCaseSensitive, -1},
        {"\x88\x9F\x88\x9F\x9F\x88", "\x9F\x88", doc::kOptCaseSensitive, 4},
        {"\x83\x41\x83\x41" "A", "a", 0, 4},
        {"\x95\x5C\x95\x5C\\", "\\", doc::kOptCaseSensitive, 4},
        {"\x95\x5C" "ab\x95\x5C" "ab", "\x5C" "ab", doc::kOptCaseSensitive, -1},
        // Ignoring case, the trail byte 0x41 of the head is not folded.
        {"x\x83\x41" "b", "\x83\x41" "b", 0, 1},
        // Ignoring case, a head of double-byte characters whose trail bytes
        // read as capitals (ファイ: 0x83 0x74 0x83 0x40 0x83 0x43) is found,
        // and so is one with a letter after them.
        {"x\x83\x74\x83\x40\x83\x43", "\x83\x74\x83\x40\x83\x43", 0, 1},
        {"xx\x83\x43" "A", "\x83\x43" "a", 0, 2},
        // Ignoring case, a trail byte that reads as a letter matches only as it stands.
        {"\x83\x54\x83\x74", "\x83\x74", 0, 2},
    };
    for (const Case& c : cases) {
        int options = c.options, textPos = 0, outPos = 0, hitPos[1], hitLen[1];
        doc::searchText(c.text.data(), nullptr, c.pattern, "", &textPos, &outPos,
                        static_cast<int>(c.text.size()), 0, &options, hitPos, hitLen, 1,
                        doc::kScanForward);
        EXPECT_EQ(hitPos[0], c.hitPos) << testing::PrintToString(c.text);
    }
}

// The forward seek reads a long text in slices of 64 KB while a NUL ends
// its line: a head across a slice's end is found wherever it is cut, and a
// NUL far before the first hit still ends the walk there.
TEST(TextSearchScan, LongForwardSeekFindsHeadsAcrossSlicesAndStopsAtAFarNul) {
    constexpr int kSlice = 64 * 1024;
    struct Case { std::string pattern; std::string put; int options; int at; int nulAt; } cases[] = {
        {"abcd", "abcd", doc::kOptCaseSensitive, kSlice - 3, -1},
        {"abcd", "abcd", doc::kOptCaseSensitive, kSlice - 1, -1},
        {"abcd", "abcd", doc::kOptCaseSensitive, kSlice, -1},
        {"abcd", "aBCd", 0, 2 * kSlice - 2, -1},
        {"a", "A", 0, 3 * kSlice - 1, -1},
        {"a", "a", doc::kOptCaseSensitive, 3 * kSlice, -1},
        {"abcd", "abcd", doc::kOptCaseSensitive, 2 * kSlice + 5, 2 * kSlice + 9},
        {"abcd", "abcd", doc::kOptCaseSensitive, 2 * kSlice + 5, kSlice + 7},
        {"a", "a", doc::kOptCaseSensitive, 3 * kSlice, kSlice + 7},
    };
    for (const Case& c : cases) {
        std::string text(4 * kSlice, 'x');
        text.replace(static_cast<std::size_t>(c.at), c.put.size(), c.put);
        if (c.nulAt >= 0) text[static_cast<std::size_t>(c.nulAt)] = '\0';
        int options = c.options, textPos = 0, outPos = 0, hitPos[1] = {-1}, hitLen[1] = {-1};
        const int hits = doc::searchText(text.data(), nullptr, c.pattern, "", &textPos, &outPos,
                                         static_cast<int>(text.size()), 0, &options, hitPos, hitLen, 1,
                                         doc::kScanForward);
        const bool nulFirst = c.nulAt >= 0 && c.nulAt < c.at;
        EXPECT_EQ(hits, nulFirst ? 0 : 1) << c.put << " at " << c.at;
        EXPECT_EQ(hitPos[0], nulFirst ? -1 : c.at) << c.put << " at " << c.at;
        if (nulFirst) {
            EXPECT_EQ(textPos, c.nulAt);
        }
    }
}

TEST(TextSearchScan, HitsBeyondMaxHitsAreCountedNotStored) {
    const std::string text = "a a a";
    int options = doc::kOptCaseSensitive, textPos = 0, outPos = 0;
    int hitPos[3] = {7, 7, 7}, hitLen[3];
    EXPECT_EQ(doc::searchText(text.data(), nullptr, "a", "", &textPos, &outPos, 5, 0, &options,
                              hitPos, hitLen, 2, doc::kScanForward), 3);
    EXPECT_EQ(hitPos[1], 2);
    EXPECT_EQ(hitPos[2], 7);
}

// Each escape stands for its character at the start, at the end and at
// both ends of a find text; a literal "|" escaped at one end never turns
// into an anchor at the other. (A doubled backslash at the very start stays
// doubled, as the language defines for network paths.)
TEST(TextSearchEscapes, EveryEscapeHoldsAtBothEndsOfAPattern) {
    struct Escape { const char* typed; const char* literal; bool leading = true; } escapes[] = {
        {"\\|", "|"},   {"\\%", "%"}, {"\\0t", "\t"}, {"\\_", " "},
        {"\\0x41", "A"}, {"\\\\", "\\", false}, {"\\0~", "\\"},
    };
    for (const Escape& e : escapes) {
        const std::string esc = e.typed, lit = e.literal;
        std::vector<std::pair<std::string, std::string>> forms = {{"x" + esc, "x" + lit}};
        if (e.leading) forms.insert(forms.end(), {{esc, lit}, {esc + "x", lit + "x"}, {esc + "x" + esc, lit + "x" + lit}});
        for (const auto& [typed, found] : forms) {
            Found f = find(typed, "y" + found + "y");
            EXPECT_EQ(f.texts, Texts{found}) << typed;
        }
    }
}

// The run before a failing element is widened once per position of the
// line, not once per start: these lines take a moment, never minutes, and
// what the remembered failures cut away never held a hit.
TEST(TextSearchFind, RunsThatFailedOnceAreNotWidenedAgain) {
    const std::string line(40000, 'a');
    struct Case { std::string typed; std::string text; Texts hits; } cases[] = {
        {"a#b", line, {}},
        {"a#b", line + "b", {line + "b"}},
        {"{\"id\":#\"missing\"", "{\"id\":" + line + "\"missin\"", {}},
        {"a#b#c", "ab ab c", {"ab ab c"}},
        {"a#bc", "abxbc", {"abxbc"}},
        {"x#y#z", "xy xz xyz", {"xy xz", "xyz"}},
        {"a#b#c", "aXbY\r\naZbc", {"aZbc"}},
    };
    for (const Case& c : cases) {
        Found f = find(c.typed, c.text, 0, doc::kScanForward);
        EXPECT_EQ(f.texts, c.hits) << c.typed;
    }
}

TEST(TextSearchReplace, FieldsAreCountedFromEachLineStartAlsoAfterALoneLineFeed) {
    const std::string text = "x\x06y\nb\x06" "c\n";
    int options = doc::kOptCaseSensitive | (1 << 25), textPos = 0, outPos = 0, hitPos[1] = {1}, hitLen[1] = {1};
    EXPECT_EQ(doc::searchText(text.data(), nullptr, "b", "", &textPos, &outPos, static_cast<int>(text.size()), 0,
                              &options, hitPos, hitLen, 1, doc::kScanForward),
              1);
    EXPECT_EQ(hitPos[0], 4);
}

// A wildcard that never matches, and a plain literal with a hit at every
// place in the modes its own road takes.
TEST(TextSearchScan, EscStopsALongScan) {
    const std::string text(20u << 20, 'a');
    struct Case { const char* typed; int scan; } cases[] = {
        {"a#b", doc::kScanForward}, {"a#b", doc::kScanCount}, {"a", doc::kScanLine}, {"a", doc::kScanForward}};
    for (const Case& c : cases) {
        platform::ScriptedUiServices ui;
        test::FrameProbe frame;
        frame.ui = &ui;
        ui.pushKey(platform::VK_ESCAPE);
        ui.answerNext(platform::IDYES);
        int options = doc::kOptCaseSensitive, textPos = 0, outPos = 0, hitPos[1], hitLen[1];
        std::string pattern, replacement;
        doc::prepareSearchPattern(c.typed, pattern, replacement, '#');
        const int hits = doc::searchText(text.data(), nullptr, pattern, replacement, &textPos, &outPos,
                                         static_cast<int>(text.size()), 0, &options, hitPos, hitLen, 1, c.scan);
        const bool literal = std::string_view(c.typed) == "a";
        EXPECT_EQ(hits, literal ? textPos : 0) << c.typed << " " << c.scan;
        EXPECT_EQ(ui.keyPolls(), 1) << c.typed << " " << c.scan;
        EXPECT_LT(textPos, static_cast<int>(text.size())) << c.typed << " " << c.scan;
    }
}

// One prepared pattern serves walk after walk, as a caller that searches a
// text line by line keeps it; a lone "|" still takes each start's character.
TEST(TextSearchScan, APreparedPatternServesManyWalks) {
    const std::string text = "AB x\r\nyy ab\r\naB";
    const doc::SearchPattern prepared("ab", "");
    std::vector<int> found;
    for (int pos = 0; pos < static_cast<int>(text.size()); ++pos) {
        int options = 0, outPos = 0, hitPos[2], hitLen[2];
        if (doc::searchText(text.data(), nullptr, prepared, &pos, &outPos, static_cast<int>(text.size()), 0, &options,
                            hitPos, hitLen, 2, doc::kScanForward) <= 0)
            break;
        found.push_back(hitPos[0]);
    }
    EXPECT_EQ(found, (std::vector<int>{0, 9, 13}));
    const doc::SearchPattern bar("|", "");
    for (int start : {0, 6}) {
        int options = doc::kOptCaseSensitive, pos = start, outPos = 0, hitPos[1], hitLen[1];
        EXPECT_EQ(doc::searchText(text.data(), nullptr, bar, &pos, &outPos, static_cast<int>(text.size()), 0, &options,
                                  hitPos, hitLen, 1, doc::kScanForward),
                  1);
        EXPECT_EQ(hitPos[0], start);
    }
}

}  // namespace
