// Find in the rich-edit control with the direction, case and whole-word
// flags, range limits and matches across paragraph ends.
#include "rich_edit_test_support.h"

#include <gtest/gtest.h>

namespace {

using test::sjis;

TEST(RichEditFind, FlagsRangesAndDirections) {
    // Positions: "Apple" 0, "apple" 6, "pineapple" 12 ("apple" at 16),
    // paragraph end 21, "APPLE" 22, "あ" 32, "日本" 33.
    const std::string text = "Apple apple pineapple\r\nAPPLE end " + sjis("あ日本");
    struct Case {
        const char* name;
        std::string needle;
        DWORD flags;
        long from, to;
        long start, end;  // expected match, -1 for none
    };
    const Case cases[] = {
        {"down ignores case", "apple", FR_DOWN, 0, -1, 0, 5},
        {"match case", "apple", FR_DOWN | FR_MATCHCASE, 0, -1, 6, 11},
        {"whole word skips the inner one", "apple", FR_DOWN | FR_WHOLEWORD, 7, -1, 22, 27},
        {"inner one without whole word", "apple", FR_DOWN, 7, -1, 16, 21},
        {"match must end inside the range", "apple", FR_DOWN | FR_MATCHCASE, 0, 10, -1, -1},
        {"up from the start bound", "apple", FR_MATCHCASE, 21, 0, 16, 21},
        {"up stops at the lower bound", "apple", FR_MATCHCASE, 21, 17, -1, -1},
        {"across a paragraph end", "apple\r\nAPPLE", FR_DOWN | FR_MATCHCASE, 0, -1, 16, 27},
        {"double-byte text", sjis("日本"), FR_DOWN, 0, -1, 33, 35},
        {"absent", "pear", FR_DOWN, 0, -1, -1, -1},
    };
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText(text);
    for (const Case& c : cases) {
        FINDTEXTEX ft;
        ft.chrg = {c.from, c.to};
        ft.lpstrText = c.needle.c_str();
        EXPECT_EQ(ctrl->FindText(c.flags, ft), c.start) << c.name;
        EXPECT_EQ(ft.chrgText.cpMin, c.start) << c.name;
        EXPECT_EQ(ft.chrgText.cpMax, c.end) << c.name;
    }
}

}  // namespace
