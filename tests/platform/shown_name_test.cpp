#include "platform/encoding.h"
#include "platform/file_find.h"
#include "platform/host_path.h"
#include "platform/shown_name.h"
#include "platform/sjis.h"
#include "file_services_fixture.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

using namespace platform;

namespace {

// A shown form with its hash suffix written "~*", so a table can give the
// form without restating the hash.
std::string masked(std::string shown) {
    const std::size_t at = shown.rfind('~');
    if (at == std::string::npos || at + 7 > shown.size()) return shown;
    for (std::size_t i = at + 1; i < at + 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(shown[i]))) return shown;
    return shown.replace(at, 7, "~*");
}

// Whether the system's path code could read a shown name as anything but
// one name: a separator or a link, or an end that Windows drops.
bool readsAsOneName(std::string_view shown) {
    if (shown.empty() || shown == "." || shown == ".." || shown.back() == ' ' || shown.back() == '.') return false;
    return findChar(shown, '\\') == npos && findChar(shown, '/') == npos;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

using ShownNameTest = test::DriveC;

TEST_F(ShownNameTest, NamesThePathRulesWouldReadOtherwiseGetAReplacementFormThatReachesThem) {
    struct Case {
        std::string host;
        std::string shown;  // CP932, the hash suffix as "~*"
    } cases[] = {
        // Separators and the characters Windows refuses in names.
        {"..\\..", "..???~*"},
        {"..\\Pelkad.sys", "..?Pelkad~*.sys"},
        {"a\\b.txt", "a?b~*.txt"},
        {"c:x", "c?x~*"},
        {"*.*", "?.?~*"},
        {"a?b", "a?b~*"},
        {"\"q\"", "?q?~*"},
        {"<a>|b", "?a??b~*"},
        {"tab\there", "tab?here~*"},
        {"\x1b[0m", "?[0m~*"},
        {"del\x7f", "del?~*"},
        // Ends that Windows drops: the whole run of blanks and dots.
        {"...", "???~*"},
        {"a.", "a?~*"},
        {"a. .", "a???~*"},
        {"name ", "name?~*"},
        {"a.txt.", "a.txt?~*"},
        // Characters whose CP932 form is another character's.
        {"..\xC2\xA5..", "..???~*"},  // ¥ is 0x5C
        {"x\xE2\x80\xBE", "x?~*"},    // ‾ is 0x7E, '~'
        {"\xC2\xA2", "?~*"},          // ¢ U+00A2
        {"\xC2\xA3", "?~*"},          // £ U+00A3
        {"\xC2\xAC", "?~*"},          // ¬ U+00AC
        {"\xE2\x80\x94", "?~*"},      // — U+2014
        {"\xE2\x80\x96", "?~*"},      // ‖ U+2016
        {"\xE2\x88\x92", "?~*"},      // − U+2212
        {"\xE3\x80\x9C.txt", "?~*.txt"},  // 〜 U+301C
        // Characters CP932 lacks and bytes that are no UTF-8, as before.
        {"caf\xC3\xA9.txt", "caf?~*.txt"},
        {"a\xFF\xFE", "a??~*"},
        // Names the system reads as themselves stay as they are.
        {"a.txt", "a.txt"},
        {".hidden", ".hidden"},
        {" lead", " lead"},
        {"\xE8\xA1\xA8.txt", "\x95\x5C.txt"},  // 表: trail byte 0x5C
        {"\xEF\xBC\xBC", "\x81\x5F"},           // ＼ U+FF3C
        {"\xE2\x80\x95", "\x81\x5C"},           // ― U+2015
        {"\xEF\xBD\x9E", "\x81\x60"},           // ～ U+FF5E
        {"\xEF\xBE\x8A", "\xCA"},               // ﾊ: one byte above 0x80
        {"a~b", "a~b"},
    };
    for (const Case& c : cases) {
        test::writeHostFile(home / c.host, c.host);
        const std::string shown = shownName(c.host);
        EXPECT_EQ(masked(shown), c.shown) << c.host;
        EXPECT_TRUE(readsAsOneName(shown)) << c.host;
        EXPECT_EQ(toSystemPath(home / c.host), sys(shown)) << c.host;
        EXPECT_EQ(toHostPath(sys(shown)).path, home / c.host) << c.host;
    }
}

TEST_F(ShownNameTest, TheNamesOfTheFolderLinksGetFormsThatAreNoLinks) {
    // No host entry has these names; a form handed out for one never
    // turns back into a link.
    for (const char* link : {".", ".."}) {
        const std::string shown = shownName(link);
        EXPECT_TRUE(isReplacementForm(shown)) << link;
        EXPECT_TRUE(readsAsOneName(shown)) << link;
        EXPECT_EQ(toHostPath(sys("sub\\" + shown)).error, kErrorInvalidName) << link;
    }
    EXPECT_EQ(toSystemPath(home / "a/../b/."), "C:\\a\\..\\b\\.");
}

TEST_F(ShownNameTest, TheHashSuffixStaysTheSameFromRunToRun) {
    // Shown names are kept in settings and histories between runs.
    EXPECT_EQ(shownName("caf\xC3\xA9.txt"), "caf?~2e33cf.txt");
}

TEST_F(ShownNameTest, HostNamesWhoseSuffixesCollideGetTwoFormsThatEachReachTheirOwnFile) {
    // Both names are two '?' and ".txt", and both hash to the suffix af8b7b.
    const std::string first = "\xFF\x82\xA1\xB6\xA4.txt", second = "\xFF\x84\x82\x81\x80.txt";
    test::writeHostFile(home / first, "first");
    test::writeHostFile(home / second, "second");
    std::set<std::string> reached;
    FileFind find;
    for (bool more = find.FindFile(sys("*.*")); more;) {
        more = find.FindNextFile();
        if (find.IsDots()) continue;
        EXPECT_EQ(masked(find.GetFileName()), "??~*.txt");
        const HostPath host = toHostPath(find.GetFilePath());
        ASSERT_TRUE(host) << find.GetFilePath();
        EXPECT_TRUE(reached.insert(host.path).second) << find.GetFileName() << " reaches " << host.path << " again";
        EXPECT_EQ(toSystemPath(host.path), find.GetFilePath());
    }
    EXPECT_EQ(reached, (std::set<std::string>{home / first, home / second}));
    EXPECT_TRUE(shownName(first) == "??~af8b7b.txt" || shownName(second) == "??~af8b7b.txt")
        << "the first to be named keeps the plain hash";
    EXPECT_EQ(toHostPath(sys("??~000000.txt")).error, kErrorInvalidName) << "a form that stands for no name";
}

// The CP932 form a text gets through the system's converters, when it
// converts back to exactly that text: the rule the table-driven
// conversion must give, character for character.
std::optional<std::string> roundTrip(std::string_view utf8) {
    Iconv toSjis("CP932", "UTF-8"), toUtf8("UTF-8", "CP932");
    std::string sjis = toSjis.convert(utf8);
    if (!toSjis.lossless() || toUtf8.convert(sjis) != utf8) return std::nullopt;
    return sjis;
}

TEST(ShownNamer, ExactFormsAreThoseOfTheSystemsRoundTrip) {
    ShownNamer namer;
    int exact = 0;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const std::string text = utf8(c);
        const std::optional<std::string> expected = roundTrip(text);
        ASSERT_EQ(namer.exactCp932(text), expected) << std::hex << static_cast<unsigned>(c);
        exact += expected.has_value();
    }
    EXPECT_GT(exact, 7000) << "the table holds the characters of CP932";
    // Texts of several characters, and bytes that are no strict UTF-8.
    for (const std::string text :
         {"\xE8\xA1\xA8\xE7\xA4\xBA_1.txt", "a\xEF\xBE\x8A" "b", "\xE8\xA1\xA8\xC2\xA2", "\xF0\x9F\x98\x80",
          "\xC0\x80", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE8\xA1", "\x80",
          "\xE8\xA1\xA8\xFF"})
        EXPECT_EQ(namer.exactCp932(text), roundTrip(text)) << text;
}

// Every character of the Basic Multilingual Plane as a file name: found by
// its shown name, that shown path reaches exactly its own file. The plane
// is split into sixteen ranges, each in folders of 256 names.
class EveryCharacterAsAName : public test::DriveC, public ::testing::WithParamInterface<char32_t> {};

TEST_P(EveryCharacterAsAName, ReachesExactlyItsOwnFile) {
    constexpr char32_t kBatch = 256;
    const char32_t first = GetParam();
    for (char32_t batch = first; batch < first + 0x1000; batch += kBatch) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "u%04X", static_cast<unsigned>(batch));
        ASSERT_EQ(::mkdir((home / folder).c_str(), 0755), 0);
        std::set<std::string> made;
        for (char32_t c = batch; c < batch + kBatch; ++c) {
            // No host entry can be called "/" or "."; surrogates are no characters.
            if (c == 0 || c == '/' || c == '.' || (c >= 0xD800 && c < 0xE000)) continue;
            const std::string path = home / folder + "/" + utf8(c);
            test::writeHostFile(path, "");
            made.insert(path);
        }
        std::set<std::string> reached;
        FileFind find;
        for (bool more = find.FindFile(sys(folder) + "\\*.*"); more;) {
            more = find.FindNextFile();
            if (find.IsDots()) continue;
            EXPECT_TRUE(readsAsOneName(find.GetFileName())) << find.GetFileName();
            const HostPath host = toHostPath(find.GetFilePath());
            ASSERT_TRUE(host) << find.GetFilePath();
            EXPECT_TRUE(made.count(host.path)) << find.GetFilePath() << " reaches " << host.path;
            EXPECT_TRUE(reached.insert(host.path).second) << host.path << " reached twice";
            EXPECT_EQ(toSystemPath(host.path), find.GetFilePath());
        }
        EXPECT_EQ(reached, made) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, EveryCharacterAsAName, ::testing::Range<char32_t>(0, 0x10000, 0x1000),
                         [](const ::testing::TestParamInfo<char32_t>& param) {
                             char name[16];
                             std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(param.param));
                             return std::string(name);
                         });

}  // namespace
