#include "platform/encoding.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// "表" is 0x95 0x5C: its trail byte is the backslash.
const std::string kHyou = "\x95\x5C";

TEST(Sjis, LastBackslashNeverInsideACharacter) {
    std::string path = "C:\\" + kHyou + "\\a.txt";
    EXPECT_EQ(findLastChar(path, '\\'), 5u);
    std::string endsInHyou = "C:\\dir\\" + kHyou;
    EXPECT_EQ(findLastChar(endsInHyou, '\\'), 6u);
    EXPECT_EQ(findChar(kHyou + "\\", '\\'), 2u);
}

TEST(Sjis, LeadByteRanges) {
    struct Case { unsigned char byte; bool lead; } cases[] = {
        {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xDF, false},
        {0xE0, true}, {0xFC, true}, {0xFD, false}, {0x5C, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isLeadByte(c.byte), c.lead) << int(c.byte);
}

TEST(Sjis, FindTextMatchesOnlyAtCharacterStarts) {
    // 0x82 0x60 is "Ａ"; the trail byte 0x60 must not match the backtick.
    std::string s = "\x82\x60`";
    EXPECT_EQ(findText(s, "`"), 2u);
    EXPECT_EQ(findText(kHyou + "x", "\\x"), npos);
    // The first byte match starts at a trail byte, the second at a character.
    EXPECT_EQ(findText(kHyou + "x\\x", "\\x"), 3u);
    EXPECT_EQ(findText(kHyou + "x\\x", "\\x", 4), npos);
}

TEST(Sjis, EqualityIgnoringCaseIsThatOfTheLowerCaseForms) {
    struct Case { const char* a; const char* b; bool equal; } cases[] = {
        {"ReadMe.TXT", "readme.txt", true},
        {"\x83\x41", "\x83\x61", false},     // ア and ヂ: trail bytes are no letters
        {"A\x83\x41", "a\x83\x41", true},
        {"ab", "abc", false},
        {"a\x83", "A\x83", true},              // a lead byte at the end stands alone
        {"\x83\x41" "B", "\x83\x41" "b", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), makeLower(c.a) == makeLower(c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(equalsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(Sjis, CaseMappingLeavesTrailBytesAlone) {
    // 0x83 0x41 is "ア": its trail byte is 'A'.
    std::string s = "AB\x83\x41z";
    EXPECT_EQ(makeLower(s), "ab\x83\x41z");
    EXPECT_EQ(makeUpper(s), "AB\x83\x41Z");
}

TEST(Encoding, Cp932RoundTripsThroughUtf8AndUtf16) {
    // 表示, ①, ㈱, halfwidth ｱ, the backslash and the wave dash 0x8160.
    std::string sjis = kHyou + "\x8E\xA6\x87\x40\x87\x8A\xB1\\\x81\x60";
    std::string utf8 = sjisToUtf8(sjis);
    EXPECT_EQ(utf8, "表示①㈱ｱ\\\xEF\xBD\x9E");
    EXPECT_EQ(utf8ToSjis(utf8), sjis);
    EXPECT_EQ(utf16ToSjis(sjisToUtf16(sjis)), sjis);
}

TEST(Encoding, UnholdableCharactersBecomeOneQuestionMarkEach) {
    bool lossless = true;
    // U+1F600 is four UTF-8 bytes, U+00E9 two; CP932 holds neither.
    EXPECT_EQ(utf8ToSjis("a\xF0\x9F\x98\x80" "b\xC3\xA9", &lossless), "a?b?");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(utf8ToSjis("a\xFF" "b", &lossless), "a?b");  // not UTF-8 at all
    EXPECT_EQ(utf16ToSjis(u"x\U0001F600y", &lossless), "x?y");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(utf8ToSjis("plain", &lossless), "plain");
    EXPECT_TRUE(lossless);
}

TEST(Encoding, BrokenShiftJisDoesNotStopTheConversion) {
    EXPECT_EQ(sjisToUtf8("a\x81"), "a?");          // lead byte cut at the end
    EXPECT_EQ(sjisToUtf8("a\x85\x40" "b"), "a?b");  // unassigned code
}

}  // namespace
