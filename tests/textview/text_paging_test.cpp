// The offset arithmetic of text pages: where a read is cut, where the
// page before begins, and the page's status text.
#include "textview/text_paging.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textview::paging::cutPage;
using textview::paging::pageStartBefore;

// The last line gets its CR LF too, so n lines of k bytes make n * (k + 2) bytes: ten lines of
// "ab" are 40.
std::string lines(int n, const std::string& line) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line + "\r\n";
    return out;
}

TEST(TextPagingTest, AReadIsCutAfterThePagesLastLine) {
    // `keep` is the number of bytes of the read that stay on the page, and `stepAfter` the lines a
    // page has from then on. When the read holds fewer lines than asked and the file goes on, the
    // step falls to a round number that the complete lines can fill: 700 lines give 500, and 500 *
    // 3 bytes are kept. Below 100 complete lines the step is 100 all the same, while `keep` covers
    // just the 30 lines there are, 90 bytes, without "tail".
    struct Case {
        const char* name;
        std::string read;
        bool toEnd;
        int step;
        std::size_t keep;
        int stepAfter;
        bool reachesEnd;
    };
    const std::string tenAb = lines(10, "ab");  // 4 bytes a line
    const Case cases[] = {
        {"a whole page and more", tenAb, false, 3, 12, 3, false},
        {"the file's end within the page", tenAb, true, 20, 40, 20, true},
        {"the end right after the page", tenAb, true, 10, 40, 10, true},
        {"the end beyond the page", tenAb, true, 4, 16, 4, false},
        {"1,234 lines shrink a page of 4,000 to 1,000", lines(1234, "x"), false, 4000, 3000, 1000, false},
        {"700 lines shrink it to 500", lines(700, "x"), false, 4000, 1500, 500, false},
        {"250 lines shrink it to 200", lines(250, "x"), false, 4000, 600, 200, false},
        {"fewer than 100 lines keep the complete ones", lines(30, "x") + "tail", false, 4000, 90, 100, false},
        // One line longer than the read splits between characters: the
        // last byte is the lead byte of 漢 (0x8A 0xBF), which stays for the
        // next page.
        {"a line longer than the read", std::string("ab\x8A\xBF\x8A"), false, 4000, 4, 100, false},
    };
    for (const Case& c : cases) {
        const textview::paging::PageCut cut = cutPage(c.read, c.toEnd, c.step);
        EXPECT_EQ(cut.keep, c.keep) << c.name;
        EXPECT_EQ(cut.page_step, c.stepAfter) << c.name;
        EXPECT_EQ(cut.reaches_end, c.reachesEnd) << c.name;
    }
}

TEST(TextPagingTest, ThePageBeforeEndsWhereTheCurrentOneBegins) {
    // `before` ends where the current page begins, and `start` is an offset into it. Unless the
    // window opens at the file's start, its first bytes may be the tail of a longer line, so they
    // are not counted: in "xa\nbb\nccc\n" the earliest sure line start is 3, after two lines. With
    // no line start at all the result is the window's size and 0 lines, which means no move.
    struct Case {
        const char* name;
        std::string before;
        int lines;
        bool atFileStart;
        std::size_t start;
        int stepped;
    };
    const Case cases[] = {
        {"two lines back", "a\nbb\nccc\n", 2, false, 2, 2},
        {"back to the file's start", "a\nbb\nccc\n", 3, true, 0, 3},
        {"more lines asked than the file has", "a\nbb\n", 5, true, 0, 2},
        {"more asked than the window holds", "xa\nbb\nccc\n", 5, false, 3, 2},
        {"no line start in the window", "xxxxxx", 5, false, 6, 0},
        {"an empty line counts", "a\n\nb\n", 2, false, 2, 2},
    };
    for (const Case& c : cases) {
        int stepped = -1;
        EXPECT_EQ(pageStartBefore(c.before, c.lines, c.atFileStart, &stepped), c.start) << c.name;
        EXPECT_EQ(stepped, c.stepped) << c.name;
    }
}

TEST(TextPagingTest, StatusNamesThePageItsFirstLineAndOffset) {
    EXPECT_EQ(textview::paging::pageStatusText(4000, 4000, 3 * 1048576 + 5 * 1024 + 7), "page 2 : 04001line- ( 3M005K-)");
    // A step of 0 must still give page 1, without a division by it.
    EXPECT_EQ(textview::paging::pageStatusText(0, 0, 0), "page 1 : 00001line- ( 0M000K-)");
    // A first line of -1 stands for an unknown one: page and line become question marks, but the
    // offset is still shown.
    EXPECT_EQ(textview::paging::pageStatusText(-1, 4000, 2048), "page ? :   ??  line- ( 0M002K-)");
}

TEST(TextPagingTest, ControlBytesOfAPageAreShownSafely) {
    // The literal is split because "\x10b" would be read as one longer hex escape.
    const std::string page("a\x10" "b\x01\t\r\n\x7F", 8);
    EXPECT_EQ(textview::paging::pageDisplayText(page, false, true, false), "ab.\t\r\n\x7F");
    EXPECT_EQ(textview::paging::pageDisplayText(page, false, true, true), "ab.\t\r\n");
    EXPECT_EQ(textview::paging::pageDisplayText(page, true, false, true), "ab\r\n");
    // The explicit length keeps the NUL and the "b" after it, which a plain literal would lose.
    EXPECT_EQ(textview::paging::pageDisplayText(std::string("a\0b", 3), false, true, false), "a.b");
}

}  // namespace
