// Taking the word under the caret and reading it as a link.
#include "textview/caret_word.h"

#include <gtest/gtest.h>

namespace {

namespace caret = textview::caret;

// Each row puts the caret at a byte offset and names the word expected around it. The closing
// character is what ended the word, and a blank stands for a tab or the end of the line too. With
// the fixed-pitch flag one blank stays inside a word and two end it, so "a b  c d" gives "a b" at
// caret 0 and "c d" at caret 6.
TEST(CaretWord, TakesTheWordAroundTheCaret) {
    struct Case {
        const char* name;
        std::string line;
        std::size_t caret;
        bool asciiFixed;
        std::optional<std::string> word;  // none: nothing is taken
        char closing;
    } cases[] = {
        {"path between blanks", "see C:\\dir\\a.txt now", 7, false, "C:\\dir\\a.txt", ' '},
        {"bracket reference", "pic [image2.png] end", 6, false, "image2.png", ']'},
        {"address at the line end", "visit http://127.0.0.1/a.htm", 28, false, "http://127.0.0.1/a.htm", ' '},
        {"caret on the blank between words", "one  two", 3, false, std::nullopt, ' '},
        {"quoted link", "href=\"page.htm\" x", 8, false, "page.htm", '"'},
        {"tab after the caret ends the word", "name\tvalue", 1, false, "name", ' '},
        {"a trail byte 0x5B is no bracket", "go \x81\x5Bword", 6, false, "\x81\x5Bword", ' '},
        {"a trail byte 0x5D is no closing bracket", "[\x81\x5D" "a] b", 3, false, "\x81\x5D" "a", ']'},
        {"a trail byte 0x5C stays in its path", "C:\\\x95\x5C\\b.txt x", 4, false, "C:\\\x95\x5C\\b.txt", ' '},
        {"fixed pitch: one blank is inside a word", "a b  c d", 0, true, "a b", ' '},
        {"fixed pitch: after two blanks", "a b  c d", 6, true, "c d", ' '},
        {"reference marker before a colon", "@ab: target", 6, false, "@ab: target", ' '},
        {"word of 300 bytes", std::string(300, 'x'), 5, false, std::nullopt, ' '},
        {"empty line", "", 0, false, std::nullopt, ' '},
    };
    for (const Case& c : cases) {
        const std::optional<caret::TakenWord> taken = caret::takeWord(c.line, c.caret, c.asciiFixed);
        // A mismatch ends the test here, so below this line both optionals hold a value or neither
        // does.
        ASSERT_EQ(taken.has_value(), c.word.has_value()) << c.name;
        if (!taken) continue;
        // The range is half open and counted in bytes: in the first row the word starts at 4 and
        // ends at 16, the blank after it.
        EXPECT_EQ(c.line.substr(taken->start, taken->end - taken->start), *c.word) << c.name;
        EXPECT_EQ(taken->closing, c.closing) << c.name;
    }
}

TEST(CaretWord, LineJumpSuffix) {
    const std::optional<caret::LineJump> jump = caret::splitLineJump("report.txt::120&34");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->name, "report.txt");
    // The tail keeps the text after "::" unparsed, while line and column are the numbers on either
    // side of its "&".
    EXPECT_EQ(jump->tail, "120&34");
    EXPECT_EQ(jump->line, 120);
    EXPECT_EQ(jump->column, 34);
    // A single colon is no jump, and a double colon with digits is not enough by itself: the last
    // word, for one, has no name before it.
    for (const char* word : {"report.txt:120", "a.txt::12", "longname.txt::1234567890", "::123456789"})
        EXPECT_FALSE(caret::splitLineJump(word)) << word;
}

TEST(CaretWord, BaseFolders) {
    EXPECT_EQ(caret::webBaseFolder("http://h/d/e/page.htm"), "http://h/d/e/");
    EXPECT_EQ(caret::webBaseFolder("http://www.x.com"), "http://www.x.com/");
    EXPECT_EQ(caret::localBaseFolder("C:\\dir\\file.txt"), "C:\\dir\\");
    EXPECT_EQ(caret::localBaseFolder("C:\\\x95\x5C\\a.txt"), "C:\\\x95\x5C\\");
    // The final 0x5C is the trail byte of a double-byte character. A plain search for the last
    // backslash would return the whole string instead of "C:\d\".
    EXPECT_EQ(caret::localBaseFolder("C:\\d\\\x95\x5C"), "C:\\d\\");
    EXPECT_EQ(caret::localBaseFolder(""), "");
}

TEST(CaretWord, FormsOfTheLink) {
    using A = caret::LinkAction;
    struct Case {
        std::string word;
        std::string base;
        bool web;
        A action;
        std::string target;
    } cases[] = {
        {"www.example.jp/x", "C:\\d\\", false, A::Address, "http://www.example.jp/x"},
        {"https://h/x.htm", "C:\\d\\", false, A::Address, "http://h/x.htm"},
        {"see:http://h/x.htm", "C:\\d\\", false, A::Address, "http://h/x.htm"},
        {"../a.htm", "http://host/d/e/", true, A::Address, "http://host/d/a.htm"},
        {"../../../a.htm", "http://host/d/", true, A::Address, "http://host/a.htm"},
        {"./b.htm", "http://h/d/", true, A::Address, "http://h/d/b.htm"},
        {"/top.htm", "http://h/d/", true, A::Address, "http://h/top.htm"},
        {"..\\up.txt", "C:\\a\\b\\", false, A::Address, "file://C:/a/up.txt"},
        {"\\\\srv\\share\\f.txt", "C:\\d\\", false, A::Address, "file://///srv/share/f.txt"},
        {"report.txt", "C:\\d\\", false, A::Address, "file://C:/d/report.txt"},
        {"C:\\\x95\x5C\\a.txt", "C:\\d\\", false, A::Address, "file://C:/\x95\x5C/a.txt"},
        {"%C:\\d\\x.txt", "C:\\d\\", false, A::List, "C:\\d\\x.txt"},
        {"go.cgi?Redirect=http://h%2Fp", "C:\\d\\", false, A::Address, "http://h/p"},
        {"#name", "C:\\d\\", false, A::Search, "<nam>"},
        {"hello", "C:\\d\\", false, A::Search, "hello"},
        {"ab", "C:\\d\\", false, A::Search, "ab"},
    };
    for (const Case& c : cases) {
        caret::LinkBase base{c.base, c.web};
        // No base in the table is the folder passed here, so these rows leave out the case that
        // the next test covers.
        const caret::Link link = caret::resolveLink(c.word, base, {"C:\\prog\\TMP\\", ""});
        EXPECT_EQ(link.action, c.action) << c.word;
        EXPECT_EQ(link.target, c.target) << c.word;
    }
}

// The base is a local folder and not flagged as web, yet it equals the folder in the third
// argument. The rooted link is therefore joined to the address given beside that folder, not to
// the drive.
TEST(CaretWord, RootedLinkOnAFetchedPageStandsOnTheNewestHistoryEntry) {
    caret::LinkBase base{"C:\\prog\\TMP\\", false};
    const caret::Link link = caret::resolveLink("/x.htm", base, {"C:\\prog\\TMP\\", "http://h"});
    EXPECT_EQ(link.action, caret::LinkAction::Address);
    EXPECT_EQ(link.target, "http://h/x.htm");
}

}  // namespace
