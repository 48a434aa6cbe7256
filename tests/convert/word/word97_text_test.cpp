// The Word 97 road over documents built byte by byte: the piece table
// (one piece, several in character order wherever their bytes lie, single
// and two-byte pieces, pieces that leave the main stream or overlap), the
// paragraph runs of the formatted disk pages (a table, page numbers that
// lead nowhere), the pictures of the data, and the limits.
#include "word97_builder.h"
#include "word_conversion.h"

#include "convert/word/word_to_text.h"
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using word_test::RawPiece;
using word_test::Word97Builder;
using word_test::u16le;

// With this bit set in a piece's position, the piece holds one byte per character and the rest of
// the value is twice the byte offset, hence kTextStart * 2 below.
constexpr std::uint32_t kSingleByte = 0x40000000;
const std::string kBroken = "\r\n\r\n<文書の構造が壊れているため、以後は表示できません>\r\n";

class Word97Text : public word_test::WordConversion {
protected:
    // The output position is not reset here, and text() reads from the start of the buffer up to
    // it, so a test that converts a second document must first set c.out.pos to 0.
    std::string convert(const Word97Builder& doc) {
        doc.into(c);
        convert::word::convertWord(c);
        return platform::sjisToUtf8(text());
    }
};

TEST_F(Word97Text, OnePieceGivesItsParagraphsAsLines) {
    Word97Builder doc;
    doc.text = u16le(u"調査報告書\r本文です。\r");
    EXPECT_EQ(convert(doc), "調査報告書\r\n本文です。\r\n");
}

TEST_F(Word97Text, PiecesComeInCharacterOrderWhereverTheirBytesLie) {
    Word97Builder doc;
    doc.text = "abc\r" + u16le(u"日本\r");
    // The two-byte text lies four bytes in, behind "abc\r", but holds characters 0 to 2, so it has
    // to come out first.
    doc.pieces = {{0, 3, static_cast<std::uint32_t>(word_test::kTextStart + 4)},
                  {3, 7, static_cast<std::uint32_t>(word_test::kTextStart * 2) | kSingleByte}};
    EXPECT_EQ(convert(doc), "日本\r\nabc\r\n");
}

TEST_F(Word97Text, SingleBytePiecesFoldWesternLettersAndTwoBytePiecesStraightenQuotes) {
    Word97Builder doc;
    doc.text = std::string("caf\xE9 \x93q\x94 \x02\r", 11) + u16le(u"\u2018a\u2019 \u201Cb\u201D\r");
    doc.pieces = {{0, 11, static_cast<std::uint32_t>(word_test::kTextStart * 2) | kSingleByte},
                  {11, 20, static_cast<std::uint32_t>(word_test::kTextStart + 11)}};
    EXPECT_EQ(convert(doc), "cafe \"q\" \u2018\r\n'a' \"b\"\r\n");
}

TEST_F(Word97Text, APieceOutsideTheMainStreamOrOverAnotherStopsWithTheMessage) {
    struct Case {
        const char* what;
        RawPiece second;
    };
    const std::uint32_t start = static_cast<std::uint32_t>(word_test::kTextStart);
    // The first piece covers the six bytes from start, so a second one at start + 2 runs into it.
    // Text read before the bad piece is kept, and the message follows it.
    for (const Case& k : {Case{"past the text", {3, 6, 0x00F00000}}, Case{"over the first", {3, 6, start + 2}},
                          Case{"ending before it starts", {3, 2, start + 6}}}) {
        Word97Builder doc;
        doc.text = u16le(u"前文\r後文\r");
        doc.pieces = {{0, 3, start}, k.second};
        c.out.pos = 0;
        EXPECT_EQ(convert(doc), "前文\r\n" + kBroken) << k.what;
    }
}

TEST_F(Word97Text, WithoutAPieceTableTheTextBetweenTheBlocksFieldsIsRead) {
    Word97Builder twoByte;
    twoByte.text = u16le(u"本文\r");
    twoByte.clxUnreadable = true;
    EXPECT_EQ(convert(twoByte), "本文\r\n");
    Word97Builder singleByte;
    singleByte.text = "plain text only\r";
    singleByte.clxUnreadable = true;
    c.out.pos = 0;
    EXPECT_EQ(convert(singleByte), "plain text only\r\n");
}

TEST_F(Word97Text, TextMarkedAsADeletedRevisionIsLeftOut) {
    Word97Builder doc;
    doc.text = u16le(u"残す消す残す\r");
    // A run is given by its end: characters 0 to 1, 2 to 3 and 4 to 6. The property strings begin
    // with a zero byte, so their length is passed; the last byte turns the deletion mark on (1) or
    // off (0).
    doc.charRuns = {{doc.fcOf(2), ""}, {doc.fcOf(4), std::string("\x00\x08\x01", 3)}, {doc.fcOf(7), std::string("\x00\x08\x00", 3)}};
    EXPECT_EQ(convert(doc), "残す残す\r\n");
}

// A paragraph, a table row of two cells (edges 0, 1440 and 2880 twips:
// columns 0, 18 and 36), and a paragraph after it.
Word97Builder tableDocument() {
    Word97Builder doc;
    doc.text = u16le(u"前\ra\u0007b\u0007\u0007後\r");
    // Character 6, the third 0x07, closes the row, so the run that ends at 7 is the one that
    // carries the cell edges.
    doc.runs = {{doc.fcOf(2), ""}, {doc.fcOf(4), word_test::kInCell}, {doc.fcOf(6), word_test::kInCell},
                {doc.fcOf(7), word_test::rowEnd({0, 1440, 2880})}, {doc.fcOf(9), ""}};
    return doc;
}

TEST_F(Word97Text, ATableRowIsLaidOutInItsColumns) {
    // Without rules a space stands where each rule would: "a" is at column 1, and 17 spaces later
    // "b" is at 19, just right of the edge at 18. Blank lines take the place of the frame lines.
    EXPECT_EQ(convert(tableDocument()), "前\r\n\r\n a" + std::string(17, ' ') + "b" + std::string(17, ' ') + "\r\n\r\n後\r\n");
}

TEST_F(Word97Text, WithRulesTheTableIsFramed) {
    c.htmlOpt = 1;
    const std::string frame = "+" + std::string(35, '-') + "+\r\n";
    EXPECT_EQ(convert(tableDocument()),
              "前\r\n" + frame + "|a" + std::string(16, ' ') + "|b" + std::string(16, ' ') + "|\r\n" + frame + "後\r\n");
}

TEST_F(Word97Text, PageNumbersThatLeadNowhereAreLeftOut) {
    Word97Builder outside = tableDocument();
    outside.pageNumberOverride = 0x7FFF;
    // With no paragraph runs to be had, nothing marks the cells as a table, and each 0x07 comes
    // out as a tab.
    EXPECT_EQ(convert(outside), "前\r\na\tb\t\t後\r\n");
    Word97Builder secondOutside = tableDocument();
    secondOutside.extraBadPage = true;
    c.out.pos = 0;
    EXPECT_NE(convert(secondOutside).find(" a" + std::string(17, ' ') + "b"), std::string::npos);
}

TEST_F(Word97Text, AnchorsTakeThePicturesOfTheDataAndTheRestAreListedAtTheEnd) {
    Word97Builder doc;
    doc.text = u16le(u"図\u0001です\r");
    // The three differ in length and content, so a wrong position, size or order in the picture
    // table shows in the comparison with in_buf.
    const std::string jpegs[] = {"\xFF\xD8\xFF\xE0one", "\xFF\xD8\xFF\xE0second", "\xFF\xD8\xFF\xE0three"};
    for (const std::string& jpeg : jpegs) doc.data += word_test::pictureRecord(jpeg);
    EXPECT_EQ(convert(doc), "図[Image1]JPG です\r\n\n[Img2]\n[Img3]");
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(c.pictures.pic_type[static_cast<std::size_t>(n)], 0x52);
        EXPECT_EQ(c.in_buf.substr(static_cast<std::size_t>(c.pictures.pic_pos[static_cast<std::size_t>(n)]),
                                  static_cast<std::size_t>(c.pictures.pic_size[static_cast<std::size_t>(n)])),
                  jpegs[n]);
    }
}

TEST_F(Word97Text, AFloatingPictureStoredAfterTheTextIsListedAtTheEnd) {
    Word97Builder doc;
    doc.text = u16le(u"前\u0008後\r");
    const std::string png = "\x89PNG\r\n\x1A\n data";
    doc.afterText = word_test::blipRecord(png, true);
    // Character 0x0008 only leaves a square in the text; unlike 0x0001 above, it takes no picture,
    // so the picture goes to the list.
    EXPECT_EQ(convert(doc), "前\u25A1後\r\n\n[Img1]");
    EXPECT_EQ(c.pictures.pic_type[0], 0x62);
    EXPECT_EQ(c.in_buf.substr(static_cast<std::size_t>(c.pictures.pic_pos[0]), static_cast<std::size_t>(c.pictures.pic_size[0])), png);
}

TEST_F(Word97Text, AStreamFullOfLinesEndsWithTheOmissionNote) {
    Word97Builder doc;
    doc.text = u16le(std::u16string(400, u'a') + u"\r");
    doc.into(c);
    // The 400 letters are cut after 2 * 157 = 314, and the note follows. The result is compared as
    // raw Shift_JIS, without convert().
    c.cells.n_tbl = 212;  // two lines of 157 bytes
    convert::word::convertWord(c);
    EXPECT_EQ(text(), std::string(314, 'a') + "\r\n\r\n<\x88\xC8\x8C\xE3\x83\x66\x81\x5B\x83\x5E\x8F\xC8\x97\xAA>\r\n");
}

}  // namespace
