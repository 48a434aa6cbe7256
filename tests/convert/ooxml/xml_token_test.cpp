/*
 * Checks ScanXmlToken, which searches a text for a token from a given position and, depending on
 * the mode, reports the find, reads the value behind it or moves the position. Modes are integers,
 * and modifiers such as after-tag and no-stop are added to a base mode. The tests check the result
 * and, where it matters, the position, since a start inside a tag limits the search differently
 * from one between tags. Texts get padding from a helper, except in the last test, which goes
 * without it on purpose.
 */
#include "convert/ooxml/xml_token.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::ooxml::ScanXmlToken;
namespace ox = convert::ooxml;

// The text with the slack a loaded part has after its end.
std::string part(std::string_view text) {
    std::string s(text);
    // The padding is longer than the 1500 bytes a search between tags may cover, so a failed
    // search runs out of range before it runs out of text.
    s.append(2000, '\0');
    return s;
}

struct NumberCase {
    const char* text;
    int start;  // offset the search begins at
    const char* token;
    int expected;
};

TEST(ScanXmlToken, ReadsTheNumberAfterTheTokenWithinTheTagItStartedIn) {
    // "720in" gives 720 x 72 = 51840, but in "1.5in" the digits stop at the point, so the unit is
    // not reached and 1 is left. At most ten digits are read: 12345678901 gives 1234567890, and
    // 9999999999 is held at the largest int.
    const NumberCase cases[] = {
        {"<w:tcW w=\"2400\" w:type=\"dxa\"/><w:x w=\"99\"/>", 3, "w=\"", 2400},
        // The attribute is missing from this tag: the search stops at its '>'.
        {"<w:tcW w:type=\"dxa\"/><w:x w=\"99\"/>", 3, "w=\"", 0},
        {"<a w=\"720in\"/>", 1, "w=\"", 51840},
        {"<a w=\"1.5in\"/>", 1, "w=\"", 1},
        {"<a x=\"-635\"/>", 1, "x=\"", -635},
        // The opening quote is skipped when the token stops before it.
        {"<a x=\"12\"/>", 1, "x=", 12},
        {"<a x=\"12345678901\"/>", 1, "x=\"", 1234567890},
        {"<a x=\"9999999999\"/>", 1, "x=\"", 2147483647},
        // Started between tags, the search crosses tags.
        {"<p> <q> <r y=\"7\"/>", 3, "y=\"", 7},
        // An escaped '>' does not end the tag.
        {"<a t=\"\\>\" y=\"5\"/>", 1, "y=\"", 5},
        // A one-byte token finds nothing.
        {"<a x=\"1\"/>", 1, "x", 0},
    };
    for (const NumberCase& k : cases) {
        const std::string text = part(k.text);
        int pos = k.start;
        EXPECT_EQ(ScanXmlToken(k.token, text, &pos, ox::kScanNumber), k.expected) << k.text;
        EXPECT_EQ(pos, k.start) << k.text;
    }
}

TEST(ScanXmlToken, SearchesBetweenTagsNoFurtherThan1500Bytes) {
    const std::string near = part(std::string(1400, ' ') + "x=\"3\"");
    const std::string far = part(std::string(1600, ' ') + "x=\"3\"");
    int pos = 0;
    EXPECT_EQ(ScanXmlToken("x=\"", near, &pos, ox::kScanNumber), 3);
    EXPECT_EQ(ScanXmlToken("x=\"", far, &pos, ox::kScanNumber), 0);
}

TEST(ScanXmlToken, NoStopSearchesPastTheEndOfTheTag) {
    const std::string text = part("<a:tc><a:txBody><a:t>");
    int pos = 2;
    EXPECT_EQ(ScanXmlToken("<a:t>", text, &pos, ox::kScanFind), 0);
    EXPECT_EQ(ScanXmlToken("<a:t>", text, &pos, ox::kScanFind + ox::kScanNoStop), 1);
    EXPECT_EQ(pos, 2);
}

TEST(ScanXmlToken, MoveModeMovesOnlyWhenFoundAndFindModeNever) {
    const std::string text = part("<Relationship Id=\"rId2\" Target=\"../media/image2.png\"/>");
    int pos = 1;
    EXPECT_EQ(ScanXmlToken("Target=\"../media/", text, &pos, ox::kScanFind), 1);
    EXPECT_EQ(pos, 1);
    // A failed move must leave the position alone, so that the search for another token can start
    // from the same place.
    EXPECT_EQ(ScanXmlToken("Target=\"../slides/", text, &pos, ox::kScanMove), 0);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(ScanXmlToken("Target=\"../media/", text, &pos, ox::kScanMove), 1);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(pos), 6), "image2");
}

TEST(ScanXmlToken, SkipTagMovesJustAfterTheClosingBracket) {
    const std::string text = part("<a:xfrm rot=\"0\"><a:off x=\"1\"/>");
    int pos = 3;
    // The result is 0 although the skip succeeds; only the position tells what happened.
    EXPECT_EQ(ScanXmlToken("", text, &pos, ox::kScanSkipTag), 0);
    EXPECT_EQ(pos, 16);
    // A tag that never closes stops the skip after 500 bytes.
    const std::string open = part("<a" + std::string(800, ' '));
    pos = 1;
    ScanXmlToken("", open, &pos, ox::kScanSkipTag);
    EXPECT_EQ(pos, 501);
}

TEST(ScanXmlToken, AfterTagModeReadsAttributesOfTheNextElementInAnyOrder) {
    const std::string text = part("<a:xfrm><a:off x=\"838200\" y=\"365125\"/><a:ext cx=\"10515600\" cy=\"1325563\"/></a:xfrm>");
    int pos = 6;  // inside "<a:xfrm"
    const int afterNumber = ox::kScanAfterTag + ox::kScanNumber;
    EXPECT_EQ(ScanXmlToken("y=\"", text, &pos, afterNumber), 365125);
    // Unlike the plain number mode, the after-tag form does move the position, past the '>' of
    // "<a:xfrm>" to 8. It stays there on the next call, which is why y can be read before x.
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(ScanXmlToken("x=\"", text, &pos, afterNumber), 838200);
    EXPECT_EQ(pos, 8);
    // With no-stop the search runs on into the next element.
    EXPECT_EQ(ScanXmlToken("cy=\"", text, &pos, afterNumber + ox::kScanNoStop), 1325563);
    // The move mode after the tag leaves the position after the token.
    EXPECT_EQ(ScanXmlToken("y=\"", text, &pos, ox::kScanAfterTag + ox::kScanMove), 1);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(pos), 6), "365125");
}

TEST(ScanXmlToken, ReadsColumnLettersInBase26) {
    // Letters count as digits from 1 to 26: XFD is 24 x 676 + 6 x 26 + 4 = 16384. Only four
    // letters are taken, so ABCDE gives the value of ABCD, 731 x 26 + 4 = 19010.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"<c r=\"A1\"", 1}, {"<c r=\"Z9\"", 26}, {"<c r=\"AA3\"", 27}, {"<c r=\"XFD1\"", 16384}, {"<c r=\"ABCDE1\"", 19010}, {"<c r=\"7\"", 0}};
    for (const auto& k : cases) {
        const std::string text = part(k.text);
        int pos = 1;
        EXPECT_EQ(ScanXmlToken("r=\"", text, &pos, ox::kScanColumn), k.expected) << k.text;
    }
}

TEST(ScanXmlToken, ClassifiesNumberFormatCodes) {
    // With one or two decimals the result ends in one more than their number: 549002 for "0.0",
    // 549003 for "0.00". The literal holding \x8E is split before "d" because d is a hex digit and
    // would be read into the escape.
    const struct {
        const char* code;
        int expected;
    } cases[] = {
        {"0.00", 549003},
        {"#,##0", 549000},
        {"0%", 9000},
        {"0.00%", 9003},
        {"0.00E+00", 11003},
        {"mm-dd-yy", 556000},
        {"d-mmm-yy", 552000},
        {"h:mm", 557000},
        {"h:mm AM/PM", 560000},
        {"m/d/yy h:mm", 557000},
        {"General", 0},
        {"yyyy/mm/dd", 14000},
        {"yyyy/mm/dd h:mm", 22000},
        {"yyyy\x94\x4Em\x8C\x8E" "d\x93\xFA", 31000},
        {"yyyy\x94\x4Em\x8C\x8E", 555000},
        {"&quot;\\&quot;#,##0", 548000},
        {"&quot;$&quot;#,##0.00", 550003},
        {"\\$#,##0", 550000},
        {"0.0", 549002},
        {"0.000;[Red]0", 549005},
        {"@", 0},
    };
    for (const auto& k : cases) {
        const std::string text = part(std::string("<numFmt numFmtId=\"176\" formatCode=\"") + k.code + "\"/>");
        int pos = 1;
        EXPECT_EQ(ScanXmlToken("formatCode=\"", text, &pos, ox::kScanNumberFormat), k.expected) << k.code;
    }
}

// A text without slack and positions anywhere, under the sanitizers: the
// scanner reads no byte outside the text.
TEST(ScanXmlToken, ReadsNothingOutsideTheText) {
    const std::string text = "<a x=\"";
    // A negative start finds the token as 0 and 1 do, and 6 is the text's size. The last value is
    // 47 below the largest int, so adding a search range of 1500 to it would overflow.
    for (const int start : {-5, 0, 1, 6, 100, 2147483600}) {
        for (const int mode : {0, 1, 2, 7, 8, 9, 10, 17, 27, 30}) {
            int pos = start;
            const int found = ScanXmlToken("x=\"", text, &pos, mode);
            EXPECT_EQ(found, start <= 1 && (mode == 7 || mode == 8 || mode == 27) ? 1 : 0) << start << " " << mode;
        }
    }
}

}  // namespace
