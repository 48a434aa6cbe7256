// Japanese pages in UTF-8, Shift-JIS and EUC-JP (tests/data/convert/html,
// made by make_pages.py there) against the text an independent text
// browser gives for them: the text, decoded from CP932 and with all white
// space removed, must be nearly the same characters, and the address list
// must hold the browser's references in their order.
#include "convert/html/html_to_text.h"
#include "support/test_paths.h"

#include "platform/encoding.h"
#include "support/text_similarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readDataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/html/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The addresses of a list whose lines are "<mark> <address>".
std::vector<std::string> addressesOf(const std::string& list, char markStart) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; at < list.size(); at = end + 1) {
        end = std::min(list.find('\n', at), list.size());
        const std::string line = list.substr(at, end - at);
        if (!line.empty() && line[0] == markStart && line.find(' ') != std::string::npos) out.push_back(line.substr(line.find(' ') + 1));
    }
    return out;
}

class JapanesePages : public ::testing::TestWithParam<const char*> {};

TEST_P(JapanesePages, GiveTheTextOfAnIndependentBrowser) {
    std::vector<char> buf(1048576 + 9000, 'x');
    convert::Conversion c;
    c.settings.outdata = 1048576;
    c.out = {buf.data(), buf.size(), 0};
    c.in_buf = readDataFile(GetParam());
    ASSERT_FALSE(c.in_buf.empty()) << GetParam();
    const int length = convert::html::HtmlToText(c, 0, static_cast<int>(c.in_buf.size()));
    const std::string ours = platform::sjisToUtf8(std::string_view(buf.data(), static_cast<std::size_t>(length)));
    const std::string theirs = readDataFile(std::string(GetParam()) + ".w3m.txt");

    const std::size_t ourList = ours.find("\n\n--address--");
    const std::size_t theirList = theirs.find("\nReferences:\n");
    ASSERT_NE(ourList, std::string::npos);
    ASSERT_NE(theirList, std::string::npos);
    const double score = convert_test::textSimilarity(ours.substr(0, ourList), theirs.substr(0, theirList));
    EXPECT_GE(score, 0.98) << ours;
    RecordProperty("similarity", std::to_string(score));
    EXPECT_EQ(addressesOf(ours.substr(ourList), '@'), addressesOf(theirs.substr(theirList), '['));
}

INSTANTIATE_TEST_SUITE_P(Encodings, JapanesePages, ::testing::Values("news_utf8.html", "shop_sjis.html", "diary_eucjp.html"));

}  // namespace
