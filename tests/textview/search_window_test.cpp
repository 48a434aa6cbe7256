// The byte walks of the text pane's search: line ends counted sixteen
// bytes at a time agree with a byte-by-byte count wherever they fall, and
// the "name:value" rule reads a trail byte 0x5C as part of its character,
// never as the backslash that keeps a colon.
#include "platform/encoding.h"
#include "textview/search_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

long countedByteByByte(const std::string& text) {
    long breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        breaks += c == '\n' || c == 0x0B || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    }
    return breaks;
}

// Lines of double-byte characters and of every length up to 22 bytes
// ending in every kind of line end, `size` bytes or a little more.
std::string linesOfEveryEnd(std::size_t size) {
    const std::string ends[] = {"\r\n", "\r", "\n", "\x0B", "\r\r\n", "\n\r"};
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        text += platform::utf8ToSjis("表示") + std::string(static_cast<std::size_t>(i % 23), 'a');
        text += ends[static_cast<std::size_t>(i) % std::size(ends)];
    }
    return text;
}

TEST(SearchWindow, LineBreaksAgreeWithAByteCountAtEveryOffset) {
    const std::string text = linesOfEveryEnd(20000);
    for (std::size_t from = 0; from < 40; ++from)
        for (std::size_t cut : {text.size(), text.size() - 1, text.size() - 17, text.size() - 33, from + 15, from + 16,
                                from + 17, from + 32, from + 33}) {
            const std::string part = text.substr(from, cut - from);
            ASSERT_EQ(textview::search::lineBreaksOf(part), countedByteByByte(part)) << from << " " << cut;
        }
}

// The kept index counts any part as lineBreaksOf does, grown in steps
// that end anywhere (between CR and LF too), and starts again for another
// text or another version of it.
TEST(SearchWindow, KeptLineBreaksCountPartsAsTheWalkDoes) {
    std::string text = linesOfEveryEnd(3000) + "\r";
    textview::search::LineBreakIndex index;
    index.keepFor(text, 1);
    for (std::size_t step : {std::size_t{7}, std::size_t{16}, std::size_t{33}, std::size_t{1000}}) {
        index.keepFor(text, step);
        for (std::size_t end = step; end < text.size() + step; end += step) {
            ASSERT_TRUE(index.extendTo(end));
            const std::size_t to = std::min(end, text.size());
            for (std::size_t from = to > 40 ? to - 40 : 0; from <= to; ++from)
                ASSERT_EQ(index.breaksIn(from, to), textview::search::lineBreaksOf(std::string_view(text).substr(from, to - from)))
                    << step << " " << from << " " << to;
            ASSERT_EQ(index.breaksIn(0, to), textview::search::lineBreaksOf(std::string_view(text).substr(0, to)));
        }
    }
    // The same key keeps what was found; a changed text under the same
    // buffer and a new version is counted afresh.
    EXPECT_EQ(index.scanned(), text.size());
    index.keepFor(text, 1000);
    EXPECT_EQ(index.scanned(), text.size());
    std::replace(text.begin(), text.end(), '\n', 'x');
    index.keepFor(text, 1001);
    EXPECT_EQ(index.scanned(), 0u);
    ASSERT_TRUE(index.extendTo(text.size()));
    EXPECT_EQ(index.breaksIn(0, text.size()), textview::search::lineBreaksOf(text));
}

TEST(SearchWindow, ValueAfterNameKeepsEscapedColonsAndReadsTrailBytesAsCharacters) {
    struct Case {
        std::string typed, looked;
    } cases[] = {
        {"name:plum", "plum"},
        {"name:p", "name:p"},
        {"name\\:plum", "name\\:plum"},
        {"a\\:b:plum", "plum"},
        {"&x:plum", "&x:plum"},
        {":plum", ":plum"},
        {platform::utf8ToSjis("表:値段"), platform::utf8ToSjis("値段")},  // 表 ends in 0x5C
    };
    for (const Case& c : cases) EXPECT_EQ(textview::search::valueAfterName(c.typed), c.looked) << c.typed;
}

}  // namespace
