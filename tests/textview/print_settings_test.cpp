// The print settings' arithmetic: margins packed into the document's three
// values and back, the page mark of header texts, and the marker lines
// that cut pages and blocks.
#include "textview/print_settings.h"

#include <gtest/gtest.h>

namespace {

namespace print = textview::print;

// Margins are in hundredths of a millimetre and are split by decimal digits: p1 is top's tens
// times 100 plus left's tens, p2 is the same for bottom and right, and p3 holds the four units
// digits in the order top, bottom, left, right. Top 15, bottom 20, left 25 and right 10 mm give
// 102, 201 and 5050. A right margin of 999 mm has 99 tens, which fill the last two digits of p2.
TEST(PrintMargins, PackedValuesGiveTheMarginsBackToTheMillimetre) {
    struct Case {
        print::Margins mm100;
        int p1, p2, p3;
    } cases[] = {
        // Top 15, bottom 20, left 25, right 10 mm.
        {{1500, 2000, 2500, 1000}, 102, 201, 5050},
        {{0, 0, 0, 0}, 0, 0, 0},
        {{9900, 100, 900, 99900}, 900, 99, 9199},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output that packMargins leaves unwritten fails the comparison.
        int p1 = -1, p2 = -1, p3 = -1;
        print::packMargins(c.mm100, &p1, &p2, &p3);
        EXPECT_EQ(p1, c.p1);
        EXPECT_EQ(p2, c.p2);
        EXPECT_EQ(p3, c.p3);
        const print::Margins back = print::unpackMargins(p1, p2, p3);
        EXPECT_EQ(back.top, c.mm100.top);
        EXPECT_EQ(back.bottom, c.mm100.bottom);
        EXPECT_EQ(back.left, c.mm100.left);
        EXPECT_EQ(back.right, c.mm100.right);
    }
    // Values never stored read as no margin, not as negative ones.
    const print::Margins unset = print::unpackMargins(-99, -99, -99);
    EXPECT_EQ(unset.top, 0);
    EXPECT_EQ(unset.bottom, 0);
    EXPECT_EQ(unset.left, 0);
    EXPECT_EQ(unset.right, 0);
}

// Page and shift share one int, so a negative shift must not borrow from the page: page 2 with
// shift -1 has to come back as 2 and -1.
TEST(PrintMargins, OriginPacksPageAndShiftBothWays) {
    for (int page : {1, 2, 7})
        for (int shift : {-49999, -1, 0, 300, 49999}) {
            const int packed = print::packOrigin(page, shift);
            EXPECT_EQ(print::originPage(packed), page) << page << " " << shift;
            EXPECT_EQ(print::originShift(packed), shift) << page << " " << shift;
        }
}

TEST(PrintBands, OnlyTheFirstPageMarkBecomesTheNumber) {
    EXPECT_EQ(print::ExpandPageMark("p &n of &n", 3), "p 3 of &n");
    EXPECT_EQ(print::ExpandPageMark("", 3), "");
    EXPECT_EQ(print::ExpandPageMark("title", 3), "title");
    EXPECT_EQ(print::ExpandPageMark("&n", 12), "12");
}

TEST(PrintLines, MarkerLinesCutPagesAndBlocksByTheirFirstBytes) {
    using print::LineCut;
    // The same text can cut or not by its place: "!*" cuts at 1 but not at 0, and "!#" at 3 but
    // not at 2.
    struct Case {
        const char* line;
        int index, sinceBlock;
        LineCut cut;
    } cases[] = {
        {"~~", 5, 5, LineCut::kPageAfter},      {"~`x", 5, 5, LineCut::kPageAfter},
        {" ~`", 5, 5, LineCut::kPageAfter},     {"`~", 5, 5, LineCut::kBlockAfter},
        {"!*head", 1, 1, LineCut::kBlockBefore}, {"!*head", 0, 0, LineCut::kNone},
        {"!#sec", 3, 3, LineCut::kBlockBefore},  {"!#sec", 2, 2, LineCut::kNone},
        {" ~~~~~~~~~", 4, 4, LineCut::kPageMarker}, {"~", 4, 4, LineCut::kNone},
        {"text", 4, 4, LineCut::kNone},          {"", 4, 4, LineCut::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(print::lineCut(c.line, c.index, c.sinceBlock), c.cut) << c.line;
}

// A TAB counts only when the field before it is filled, and two such TABs are enough:
// "a\tb\t\tc\td" has three, "\t\t\t\tx" has none.
TEST(PrintLines, TableLinesShowTheirColumnsByFilledFields) {
    EXPECT_TRUE(print::showsColumns("a\tb\tc"));
    EXPECT_FALSE(print::showsColumns("a\t\tc")) << "two TABs, one after an empty field";
    EXPECT_TRUE(print::showsColumns("a\tb\t\tc\td"));
    EXPECT_FALSE(print::showsColumns("\t\t\t\tx"));
    EXPECT_FALSE(print::showsColumns("plain text"));
}

TEST(PrintBands, FaceLosesItsTrailingCode) {
    EXPECT_EQ(print::printFace("Gothic[128]"), "Gothic");
    EXPECT_EQ(print::printFace("Mincho#"), "Mincho");
    EXPECT_EQ(print::printFace("Arial"), "Arial");
}

}  // namespace
