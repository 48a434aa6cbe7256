#include "convert/char_convert.h"

#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace convert;

std::string bytesOf(unsigned char hi, unsigned char lo) {
    std::string s(1, static_cast<char>(hi));
    if (lo != 0) s += static_cast<char>(lo);
    return s;
}

struct CidTables {
    int start[kCidRows] = {};
    int sjis[kCidRows] = {};
    unsigned char sym[kCidSymbols] = {};
    CidTables() { BuildCidToSjisTable(start, sjis, sym); }

    std::string map(int cid) const {
        unsigned char hi = static_cast<unsigned char>(cid >> 8);
        unsigned char lo = static_cast<unsigned char>(cid & 0xFF);
        CidToSjis(&hi, &lo, start, sjis, sym);
        return bytesOf(hi, lo);
    }
};

TEST(CharConvert, TheLeadByteTestTakesTheConvertersRanges) {
    EXPECT_TRUE(IsSjisLeadByte(0x80));
    EXPECT_TRUE(IsSjisLeadByte(0x9F));
    EXPECT_TRUE(IsSjisLeadByte(0xE0));
    EXPECT_TRUE(IsSjisLeadByte(0xFC));
    EXPECT_FALSE(IsSjisLeadByte(0xF0));
    EXPECT_FALSE(IsSjisLeadByte(0xFD));
    EXPECT_FALSE(IsSjisLeadByte(0xA0));
    EXPECT_FALSE(IsSjisLeadByte(0x7F));
}

TEST(CharConvert, WesternCharactersFoldToPlainAscii) {
    const struct {
        int in;
        unsigned char out;
    } cases[] = {{0xE9, 'e'}, {0x93, '"'}, {0x0B, 0x0D}, {0x41, 'A'}, {0xC0, 'A'}, {0xFF, 'y'}, {0xF7, '/'},
                 {0x80, 'C'}, {0xBF, '?'}, {0x13, '#'}, {0x14, '['}, {0x15, ']'}, {0x02, '\''}, {0x06, '\''},
                 {0x07, 0x07}, {0x1E9, 'e'}};
    for (const auto& c : cases) EXPECT_EQ(FoldWesternChar(c.in), c.out) << std::hex << c.in;
}

TEST(CharConvert, OneCharacterOfEachEncodingBecomesShiftJis) {
    const struct {
        unsigned char c1, c2, c3;
        int code, guard;
        bool fixed;
        int used;
        std::string sjis;  // empty: out unchanged
    } cases[] = {
        {0xE3, 0x81, 0x82, 1, 0, false, 2, "\x82\xA0"},  // UTF-8 あ
        {0xE3, 0x81, 0x82, 1, 0, true, 0, ""},           // the Shift-JIS-fixed switch converts nothing
        {0xE3, 0x81, 0x82, 5, 0, false, 2, "\x82\xA0"},
        {0xE3, 0x81, 0x82, 0, 0, false, 0, ""},          // EUC-JP reads no UTF-8
        {0xC3, 0xA9, 0x00, 1, 0, false, 1, "?"},         // é: CP932 has none, the default character
        {0xA4, 0xA2, 0x00, 0, 0, false, 1, "\x82\xA0"},  // EUC-JP あ
        {0xA4, 0xA2, 0x00, 0, 30, false, 0, ""},         // the guard
        {0xA4, 0xA2, 0x00, 6, 0, false, 1, "\x82\xA0"},
        {0x24, 0x22, 0x00, 2, 0, false, 1, "\x82\xA0"},  // 7-bit JIS
        {0x24, 0x22, 0x00, 0, 0, false, 0, ""},          // below 0xA1 outside 7-bit JIS
        {0xA4, 0x9F, 0x00, 0, 0, false, 0, ""},          // trail below 0xA0
        {0xB0, 0xA1, 0x00, 4, 0, false, 1, std::string("\0\0", 2)},  // raw bytes outside the JIS rows
    };
    for (const auto& c : cases) {
        unsigned char out[2] = {0xEE, 0xEE};
        EXPECT_EQ(ConvertCharToSjis(c.c1, c.c2, c.c3, c.code, c.guard, c.fixed, out), c.used)
            << std::hex << int(c.c1) << ' ' << int(c.c2) << " code " << c.code;
        const std::string got = c.sjis.empty() ? std::string(reinterpret_cast<char*>(out), 2)
                                               : std::string(reinterpret_cast<char*>(out), c.sjis.size() == 1 ? 1 : 2);
        EXPECT_EQ(got, c.sjis.empty() ? std::string("\xEE\xEE") : c.sjis) << std::hex << int(c.c1) << " code " << c.code;
        if (c.sjis.size() == 1) {
            EXPECT_EQ(out[1], 0);
        }
    }
}

TEST(CharConvert, UnicodeSymbolsGetTheirStandIns) {
    const struct {
        std::uint32_t cp;
        int bytes;
        std::string sjis;
    } cases[] = {{0x2003, 1, " "},          {0x2013, 1, "-"},          {0x2212, 1, "-"},  {0x2014, 2, "\x81\x5C"},
                 {0x2126, 2, "\x83\xB6"},   {0x220F, 2, "\x84\x81"},   {0xFB01, 2, "fi"}, {0xFB02, 2, "fl"},
                 {0xE123, 2, "\x81\xA0"},   {0x2801, 1, " "},          {0x1F600, 2, "\x81\xA1"}};
    for (const auto& c : cases) {
        unsigned char first = 0, second = 0xEE;
        EXPECT_EQ(UnicodeSymbolToSjis(c.cp, &first, &second), c.bytes) << std::hex << c.cp;
        EXPECT_EQ(bytesOf(first, c.bytes == 1 ? 0 : second), c.sjis) << std::hex << c.cp;
        if (c.bytes == 1) {
            EXPECT_EQ(second, 0);
        }
    }
}

TEST(CharConvert, CidsMapToTheirShiftJisCodes) {
    const CidTables t;
    const struct {
        int cid;
        std::string sjis;
    } cases[] = {
        {0, " "},           {34, "A"},          {97, "?"},          {98, "\x81\x65"},   {112, "fi"},
        {113, "fl"},        {121, ",,"},        {139, "\xA5"},      {151, "\x81\x5D"},  {152, "c"},
        {153, "?"},         {230, "\x1F"},      {327, "\xA1"},      {389, "\xDF"},      {633, "\x81\x40"},
        {1125, "\x88\x9F"}, {1219, "\x89\x40"}, {1282, "\x89\x80"}, {4039, "\x98\x40"}, {4184, "\x99\x40"},
        {7477, "\xEA\xA2"}, {7479, "\x84\x9F"}, {7957, "\x87\x81"}, {8359, "\xFA\x5C"}, {8394, "\xFA\x80"},
        {8718, "\xFC\x4C"}, {9000, "#"},        {8000, "\x81\xA1"}, {0xFFFF, "\x81\xA1"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.map(c.cid), c.sjis) << c.cid;
    // 390-421 keep their high byte as the one-byte result.
    EXPECT_EQ(t.map(400), "\x01");
}

// Every CID of the range rows gives a whole double-byte character, and
// each kanji one CP932 defines: a row that
// ran past its lead byte's trail bytes would give a broken pair, whose
// lone lead byte swallows the next character of the text.
TEST(CharConvert, EveryCidOfTheRangeRowsIsAWholeCharacter) {
    const CidTables t;
    for (int cid = 422; cid <= 8718; ++cid) {
        if (cid > 7957 && cid < 8359) continue;
        const std::string sjis = t.map(cid);
        ASSERT_EQ(sjis.size(), 2u) << cid;
        const unsigned char trail = static_cast<unsigned char>(sjis[1]);
        EXPECT_TRUE(IsSjisLeadByte(static_cast<unsigned char>(sjis[0])) && trail >= 0x40 && trail <= 0xFC && trail != 0x7F)
            << cid;
        if (cid < 1125 || cid > 7477) continue;
        bool lossless = false;
        const std::string back = platform::utf8ToSjis(platform::sjisToUtf8(sjis), &lossless);
        EXPECT_TRUE(lossless && back == sjis) << cid;
    }
    EXPECT_EQ(t.map(608), "\x86\xFC");
    EXPECT_EQ(t.map(609), "\x81\xA1");
    EXPECT_EQ(t.map(7729), "\x81\xA1");
    EXPECT_EQ(t.map(632), "\x81\xA1");
}

// The kanji of JIS level 1 and 2 run through the identifiers in the code
// order of Shift-JIS: each identifier is the next character of its lead
// byte or the first of the next lead byte.
TEST(CharConvert, TheKanjiBlockFollowsShiftJisOrder) {
    const CidTables t;
    auto code = [&](int cid) {
        const std::string s = t.map(cid);
        return static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1]);
    };
    for (int cid = 1126; cid < 7477; ++cid) {
        const int prev = code(cid - 1), cur = code(cid);
        const bool nextTrail = cur == prev + 1 || ((prev & 0xFF) == 0x7E && cur == prev + 2);
        const bool nextLead = (cur & 0xFF) == 0x40 || ((cur >> 8) == 0x98 && (cur & 0xFF) == 0x9F);
        EXPECT_TRUE(nextTrail || nextLead) << cid << std::hex << ' ' << prev << ' ' << cur;
    }
}

}  // namespace
