// Japanese pages in UTF-8, Shift-JIS and EUC-JP (tests/data/convert/html,
// made by make_pages.py there) against the text an independent text
// browser gives for them: the text, decoded from CP932 and with all white
// space removed, must be nearly the same characters, and the address list
// must hold the browser's references in their order.
#include "convert/html/html_to_text.h"

#include "platform/encoding.h"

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

// The code points of UTF-8 text without its white space.
std::u32string withoutSpace(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
        i += n;
        if (cp != ' ' && cp != '\t' && cp != '\r' && cp != '\n' && cp != 0x3000) out.push_back(cp);
    }
    return out;
}

// 2 x the longest common subsequence over the two lengths: 1 for the same
// text, 0 for texts with no character in common.
double similarity(const std::u32string& a, const std::u32string& b) {
    if (a.empty() && b.empty()) return 1;
    std::vector<int> row(b.size() + 1, 0), next(b.size() + 1, 0);
    for (const char32_t ca : a) {
        for (std::size_t j = 0; j < b.size(); ++j) next[j + 1] = ca == b[j] ? row[j] + 1 : std::max(next[j], row[j + 1]);
        std::swap(row, next);
    }
    return 2.0 * row[b.size()] / static_cast<double>(a.size() + b.size());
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
    const double score = similarity(withoutSpace(ours.substr(0, ourList)), withoutSpace(theirs.substr(0, theirList)));
    EXPECT_GE(score, 0.98) << ours;
    RecordProperty("similarity", std::to_string(score));
    EXPECT_EQ(addressesOf(ours.substr(ourList), '@'), addressesOf(theirs.substr(theirList), '['));
}

INSTANTIATE_TEST_SUITE_P(Encodings, JapanesePages, ::testing::Values("news_utf8.html", "shop_sjis.html", "diary_eucjp.html"));

}  // namespace
