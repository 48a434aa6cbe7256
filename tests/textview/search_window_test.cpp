// The byte walks of the text pane's search: line ends counted sixteen
// bytes at a time agree with a byte-by-byte count wherever they fall, and
// the "name:value" rule reads a trail byte 0x5C as part of its character,
// never as the backslash that keeps a colon.
#include "platform/encoding.h"
#include "textview/search_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

long countedByteByByte(const std::string& text) {
    long breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        breaks += c == '\n' || c == 0x0B || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    }
    return breaks;
}

TEST(SearchWindow, LineBreaksAgreeWithAByteCountAtEveryOffset) {
    const std::string ends[] = {"\r\n", "\r", "\n", "\x0B", "\r\r\n", "\n\r"};
    std::string text;
    for (int i = 0; text.size() < 20000; ++i) {
        text += platform::utf8ToSjis("表示") + std::string(static_cast<std::size_t>(i % 23), 'a');
        text += ends[static_cast<std::size_t>(i) % std::size(ends)];
    }
    for (std::size_t from = 0; from < 40; ++from)
        for (std::size_t cut : {text.size(), text.size() - 1, text.size() - 17, text.size() - 33, from + 15, from + 16,
                                from + 17, from + 32, from + 33}) {
            const std::string part = text.substr(from, cut - from);
            ASSERT_EQ(textview::search::lineBreaksOf(part), countedByteByByte(part)) << from << " " << cut;
        }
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
