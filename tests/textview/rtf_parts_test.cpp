// Where a long rich text is cut: the first part streamed at once and the
// parts inserted afterwards, with the header and formatting each needs.
#include "textview/rtf_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHeader = "{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1 B;}}";

// A text of at least `size` bytes: the header, then paragraphs "\par x..."
// of about 40 bytes, padded at the end to exactly `size` before the "}".
std::string rtfOfSize(std::size_t size, std::string_view body = "\\pard\\f1\\fs20 line of the text \\par\r\n") {
    std::string text = kHeader;
    while (text.size() + body.size() + 1 < size) text += body;
    text.append(size - 1 - text.size(), 'x');
    text += '}';
    return text;
}

TEST(RtfParts, FirstPartEndsAt205000UpTo500000BytesAndAtThe60thMarkAbove) {
    const std::string atLimit = rtfOfSize(500000);
    EXPECT_EQ(textview::firstPartEnd(atLimit, false, false), 205000);
    const std::string above = rtfOfSize(500001);
    const int end = textview::firstPartEnd(above, false, false);
    std::size_t marks = 0;
    for (std::size_t i = 0; i + 4 <= static_cast<std::size_t>(end); ++i)
        if (above.compare(i, 4, "\\par") == 0 && above[i + 4] != 'd') ++marks;
    EXPECT_EQ(marks, 60u);
    EXPECT_EQ(above.substr(static_cast<std::size_t>(end) - 4, 4), "\\par");
}

TEST(RtfParts, PardIsNoParagraphMark) {
    std::string text = kHeader;
    for (int i = 0; i < 70; ++i) text += "\\pard x";
    for (int i = 0; i < 60; ++i) text += "\\par y";
    text.append(500001 - text.size(), 'z');
    const int end = textview::firstPartEnd(text, false, false);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(end)).find("\\par y") != std::string::npos, true);
    EXPECT_EQ(static_cast<std::size_t>(end), text.rfind("\\par y") + 4);
}

TEST(RtfParts, WholeTextArchivesAndFewMarksStreamWhole) {
    const std::string small = rtfOfSize(1000);
    EXPECT_EQ(textview::firstPartEnd(small, true, false), 1001);
    EXPECT_EQ(textview::firstPartEnd(rtfOfSize(300000), false, true), 300000 + 10000);
    std::string few = kHeader + "\\par a\\par b";
    few.append(600000 - few.size(), 'q');
    EXPECT_EQ(textview::firstPartEnd(few, false, false), 600001);
}

TEST(RtfParts, HeaderEndsAtTheLastBraceBeforeTheFirstMark) {
    EXPECT_EQ(textview::rtfHeader(kHeader + "\\f0 text\\par more}"), kHeader);
    EXPECT_EQ(textview::rtfHeader("{\\rtf1 no marks}"), "{\\rtf1 no marks}");
}

TEST(RtfParts, APartStartsAfterAMarkOutsideBraces) {
    std::string text = rtfOfSize(400000);
    const int headerEnd = static_cast<int>(kHeader.size());
    const int start = textview::partStart(text, 400000, headerEnd);
    ASSERT_GT(start, headerEnd);
    EXPECT_LE(start, 400000 - textview::kPartBytes + 6);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(start) - 6, 6), "\\par\r\n");
    // Within 110,000 bytes of the start the part reaches back to 0.
    EXPECT_EQ(textview::partStart(text, 110000, headerEnd), 0);
    EXPECT_GT(textview::partStart(text, 110001, headerEnd), 0);
}

TEST(RtfParts, AMarkInsideABraceGroupIsPassedBy) {
    std::string text = kHeader + "\\par\r\nA{\\par inside}";
    text.append(150000, 'x');
    const int start = textview::partStart(text, static_cast<int>(text.size()), static_cast<int>(kHeader.size()));
    EXPECT_EQ(start, static_cast<int>(kHeader.size() + 6));
}

// The reset's words run up to the font size, so the spacing and font
// found after them are written once more: harmless, as the later wins.
TEST(RtfParts, TheFormattingInForceFollowsThePardBeforeIt) {
    const std::string text = kHeader + "\\pard\\plain \\ql\\sl-300\\f1\\fs24 some text\\par\r\nmore";
    const int start = static_cast<int>(text.find("more"));
    const textview::PartFormat f = textview::formatInForce(text, start, static_cast<int>(kHeader.size()));
    EXPECT_EQ(f.rtf, "\\pard\\plain \\ql\\sl-300\\f1\\sl-300\\f1\\fs24 ");
    EXPECT_EQ(f.foundAt, static_cast<int>(kHeader.size()));
}

TEST(RtfParts, TheFinalPartDropsAnEmptyLastParagraph) {
    const std::string text = "a\\par b\\par\r\n\\par }";
    EXPECT_EQ(textview::partText(text, 0, static_cast<int>(text.size()), true, false), "a\\par b\\par\r\n\r\n}\r\n");
    EXPECT_EQ(textview::partText(text, 0, static_cast<int>(text.size()), true, true), text + "\r\n");
    EXPECT_EQ(textview::partText(text, 0, 5, false, false), "a\\par\r\n");
    const std::string withNul = std::string("abcdef\0gh", 9);
    EXPECT_EQ(textview::partText(withNul, 0, 9, false, false), "abcd\r\n");
}

}  // namespace
