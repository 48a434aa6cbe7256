// The Word forms without a container, through the conversion entry, and
// the roads a compound file's main stream chooses besides Word 97.
#include "word_conversion.h"

#include "convert/conversion_fixture.h"
#include "convert/word/word_to_text.h"
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class OlderWordForms : public test::ConversionFixture {};

// The text starts at offset 0x180 and stops at the two zero bytes, so "trailing" never shows. CR
// and 0x07 end a cell: after "ab" they give a tab, while the empty cell after "cd" closes the row.
// The CR after "ef" has no 0x07 and stays bare.
TEST_F(OlderWordForms, WordForWindowsTwoShowsCellsAsTabsAndRowEndsAsLineBreaks) {
    std::string file("\x94\xA6\x2E", 3);
    file.resize(0x180, '\0');
    // The literals are split because \x07 would take the following "cd" as further hex digits.
    file += "ab\r\x07" "cd\r\x07\r\x07" "ef\r" "gh";
    file += std::string("\0\0trailing", 10);
    EXPECT_EQ(convertFile("old.doc", file, convert::kKindWord), "ab\tcd\r\nef\rgh\r\n");
}

// From offset 0x201 on, 0x07 becomes a tab, 0x0B "~" and 0xE9 a plain "e". A lone CR and a CR LF
// pair each give one line break, and 0x1E 0x78 ends the text.
TEST_F(OlderWordForms, WordForDosFoldsItsLettersAndMarksItsCellsAndLines) {
    std::string file("\xFE\x37\x00", 3);
    file.resize(0x201, '\0');
    file += "a\rb\x07" "c\x0B" "d\xE9\r\n" "end";
    file += std::string("\x1E\x78more", 6);
    EXPECT_EQ(convertFile("dos.doc", file, convert::kKindWord), "a\r\nb\tc~de\r\nend\r\n");
}

class MainStreamRoads : public word_test::WordConversion {};

TEST_F(MainStreamRoads, RichTextUnderAWordNameGoesToTheRichTextPass) {
    c.in_buf = std::string(512, '\0') + "{\\rtf1{\\fonttbl{\\f0 Mincho;}}\\f0\\fs24 Hello\\par World}";
    c.read_size = static_cast<int>(c.in_buf.size());
    convert::word::convertWord(c);
    EXPECT_EQ(text(), "##word format##\nHello\r\nWorld");
    EXPECT_EQ(c.kind, convert::kKindRichText);
}

// Even the "##word format##" line must be absent here.
TEST_F(MainStreamRoads, AnUnknownMainStreamGivesNoText) {
    c.in_buf = std::string(512, '\0') + "\x12\x34\x56 not a document";
    c.read_size = static_cast<int>(c.in_buf.size());
    convert::word::convertWord(c);
    EXPECT_EQ(text(), "");
}

}  // namespace
