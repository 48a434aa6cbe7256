// The colours of an HTML source: which markup gets which colour, where
// each range ends, and that bytes inside double-byte characters are no
// markup.
#include "textview/html_source_colours.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textview::ColouredRange;

std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    for (const ColouredRange& r : textview::htmlSourceRanges(text))
        out.push_back(text.substr(static_cast<std::size_t>(r.from), static_cast<std::size_t>(r.to - r.from)) + "=" +
                      std::to_string(r.colour));
    return out;
}

TEST(HtmlSourceColours, CommentsDeclarationsAndImageTagsAreColouredOtherTagsNot) {
    const std::string text = "<!DOCTYPE html><p>a<!-- x > y --><img src=a><IMG b><b>c</b>";
    const std::vector<std::string> expected = {
        "<!DOCTYPE html>=" + std::to_string(textview::kHtmlDeclarationColour),
        "<!-- x > y -->=" + std::to_string(textview::kHtmlCommentColour),
        "<img src=a>=" + std::to_string(textview::kHtmlImageColour),
        "<IMG b>=" + std::to_string(textview::kHtmlImageColour),
    };
    EXPECT_EQ(pieces(text), expected);
}

TEST(HtmlSourceColours, AMissingEndStopsTheScan) {
    EXPECT_TRUE(pieces("<!-- never closed <img a>").empty());
    EXPECT_EQ(pieces("<img a><img b").size(), 1u);
}

TEST(HtmlSourceColours, PositionsCountPairsAndLineEndsOnce) {
    // "表" is a pair whose trail byte is no "<"; CR LF is one position.
    const std::string text = "\x95\x5C\r\n\x83\x3C<!x>";
    const std::vector<ColouredRange> ranges = textview::htmlSourceRanges(text);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].from, 3);
    EXPECT_EQ(ranges[0].to, 7);
}

}  // namespace
