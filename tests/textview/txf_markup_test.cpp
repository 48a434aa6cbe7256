// The formatted-text trailer read from bytes and written from records:
// the last "@%" starts it, records are read by their fixed columns, what
// the writer makes the reader gives back, and a cut or damaged trailer is
// read without a read past its end.
#include "textview/txf_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace textview::txf;

const std::vector<Record> kRecords = {
    {255, 0, ' ', "SB__*___"},
    {0, 0, ' ', "SD12*___"},
    {0, 1, ' ', "SS00____"},
    {7, 4, ' ', "______B_"},
    {1002, 3, 'r', "RE1A____"},
    {2000, 1010, ' ', "BL__F1iS"},
    {3000, 5, ' ', "__30TNIU"},
};

TEST(TxfTrailer, WrittenRecordsAndFontsReadBackAsTheyWere) {
    const std::vector<std::string> fonts = {"Arial[pA2]", "Courier New"};
    const std::string body = "first line\r\nsecond\r\n";
    const std::string file = body + writeTrailer(fonts, kRecords).substr(2);
    const auto trailer = parseTrailer(file);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->mark, body.size());
    EXPECT_EQ(trailer->fonts[kBaseFontSlot], "Arial[pA2]");
    EXPECT_EQ(trailer->fonts[1], "Courier New");
    ASSERT_EQ(trailer->records.size(), kRecords.size());
    for (std::size_t i = 0; i < kRecords.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trailer->records[i].a, kRecords[i].a);
        // Lengths have three digits: the writer caps them.
        EXPECT_EQ(trailer->records[i].b, std::min(kRecords[i].b, 999));
        EXPECT_EQ(trailer->records[i].mark, kRecords[i].mark);
        EXPECT_EQ(trailer->records[i].tag, kRecords[i].tag);
    }
    // The tag's fields by their columns.
    const Record& styled = trailer->records[5];
    EXPECT_EQ(styled.kind(), "BL");
    EXPECT_EQ(styled.size(), "__");
    EXPECT_EQ(styled.font(), "F1");
    EXPECT_EQ(styled.style1(), 'i');
    EXPECT_EQ(styled.style2(), 'S');
    EXPECT_EQ(trailer->records[4].size(), "1A");
}

// Two header records make the first line of records, then four to a
// line; the last record ends with "*".
TEST(TxfTrailer, RecordsStandInFixedColumnsFourToALine) {
    const std::string text = writeTrailer({"Arial"}, kRecords);
    EXPECT_EQ(text,
              "\r\n@%\r\n"
              "F0=Arial#\r\n"
              "0000255 000 SB__*___   0000000 000 SD12*___ \r\n"
              "0000000 001 SS00____   0000007 004 ______B_   0001002 003rRE1A____   0002000 999 BL__F1iS \r\n"
              "0003000 005 __30TNIU*\r\n");
}

TEST(TxfTrailer, OnlyTheLastMarkStartsTheTrailer) {
    const std::string body = "@%\r\nnot a trailer 0000000 001 ____B___*\r\n@%\r\nbody\r\n";
    const std::string file = body + writeTrailer({}, {{5, 2, ' ', "______B_"}}).substr(2);
    const auto trailer = parseTrailer(file);
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->mark, body.size());
    ASSERT_EQ(trailer->records.size(), 1u);
    EXPECT_EQ(trailer->records[0].a, 5);
}

TEST(TxfTrailer, AMarkAtTheStartOrInTheLastFiveBytesIsNoTrailer) {
    for (const std::string text : {"@%\r\n0000000 001 ____B___*\r\n", "body\r\n@%\r\n", "plain text", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseTrailer(text));
    }
}

// Every cut of a written trailer, and every byte of it set to a NUL, a
// "*" or a digit, is read without a fault (the sanitizers watch the
// reads) and keeps within the record limit.
TEST(TxfTrailer, CutAndDamagedTrailersAreReadSafely) {
    const std::string file = "body\r\n" + writeTrailer({"Arial", "Courier"}, kRecords).substr(2);
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        const auto trailer = parseTrailer(std::string_view(file).substr(0, cut));
        EXPECT_TRUE(!trailer || trailer->records.size() <= kRecords.size()) << cut;
    }
    for (std::size_t i = 0; i < file.size(); ++i)
        for (char c : {'\0', '*', '9', 'F', '#'}) {
            std::string damaged = file;
            damaged[i] = c;
            const auto trailer = parseTrailer(damaged);
            EXPECT_TRUE(!trailer || trailer->records.size() <= kRecords.size()) << i;
        }
}

TEST(TxfCodes, SizeCodesGiveTwipsAndBack) {
    const struct {
        const char* code;
        int twips;
    } cases[] = {{"12", 240}, {"1A", 210}, {"09", 180}, {"0E", 90}, {"72", 1440}, {"3J", 790}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(sizeTwips(c.code), c.twips);
        EXPECT_EQ(sizeCode(c.twips), c.code);
    }
    for (const char* none : {"__", "1_", "_2", "1z", "!0"}) EXPECT_EQ(sizeTwips(none), -1) << none;
}

// Colours are written by their level code: a palette colour's own code
// reads back as that palette entry.
TEST(TxfCodes, ColoursAreWrittenByTheirLevelCode) {
    const struct {
        COLORREF colour;
        const char* code;
    } cases[] = {{0x000000, "BK"}, {0x0000FF, "RE"}, {0xFF0000, "BL"}, {0x00FF00, "GR"},
                 {0xFFFFFF, "WT"}, {0x808080, "GY"}, {0x00FFFF, "YL"}};
    for (const auto& c : cases) EXPECT_EQ(colourCode(c.colour), c.code) << std::hex << c.colour;
    const std::string codes = "REBLBRGRPRGYPNYLSKYGCYORBKWTLG";
    const std::string letters = "rftgvapyslcobwh";
    EXPECT_EQ(paletteIndexOfCode(codes, "BL"), 1);
    EXPECT_EQ(paletteIndexOfCode(codes, "__"), -1);
    EXPECT_EQ(paletteIndexOfLetter(letters, 'f'), 1);
    EXPECT_EQ(paletteIndexOfLetter(letters, ' '), -1);
    EXPECT_EQ(backgroundLetter(0x0000FF, codes, letters), 'r');
    EXPECT_EQ(backgroundLetter(0xFFFFFF, codes, letters), 'w');
    EXPECT_EQ(lightenedBackground(0x0000FF), 0x0000FFu) << "255 and 0 stay";
    EXPECT_EQ(lightenedBackground(0x808080), 0xBFBFBFu);
}

TEST(TxfCodes, FontCodesNameTheirFacesBothWays) {
    EXPECT_EQ(builtInFace("TN"), "Times New Roman");
    EXPECT_EQ(builtInCode("Courier New"), "CN");
    EXPECT_EQ(builtInFace("ZZ"), "");
    EXPECT_EQ(faceWithoutCode("Arial[pA2]"), "Arial");
    EXPECT_EQ(faceWithoutCode("Arial"), "Arial");
}

}  // namespace
