/*
 * Covers the way an entry name goes from an archive to the host and to the screen. Stored bytes
 * are first turned into a UTF-8 host name, which is then split into path parts or refused, and
 * separately turned into a CP932 form for display. The UTF-8 check is tested by itself, because
 * the choice of encoding depends on it.
 */
#include "codecs/archive/zip_entry_name.h"

#include "platform/shown_name.h"

#include <gtest/gtest.h>

namespace {

using namespace codecs::archive;
using Parts = std::vector<std::string>;

TEST(ZipEntryName, NamesSplitAtBothSeparators) {
    // Empty parts and "." are dropped, so "a//./b" gives two parts. Only the exact names "." and
    // ".." are special: "..." and "..a" are ordinary file names.
    struct Case { std::string name; Parts parts; } cases[] = {
        {"a.txt", {"a.txt"}},
        {"dir/sub\\a.txt", {"dir", "sub", "a.txt"}},
        {"dir/", {"dir"}},
        {"a//./b", {"a", "b"}},
        {"...", {"..."}},
        {"..a", {"..a"}},
        {"\xE8\xA1\xA8/\xE8\xA1\xA8.txt", {"\xE8\xA1\xA8", "\xE8\xA1\xA8.txt"}},  // 表/表.txt
    };
    for (const Case& c : cases) {
        auto parts = entryNameParts(c.name);
        ASSERT_TRUE(parts) << testing::PrintToString(c.name);
        EXPECT_EQ(*parts, c.parts) << testing::PrintToString(c.name);
    }
}

TEST(ZipEntryName, NamesThatCouldLeaveTheFolderOrAreNoNamesAreRefused) {
    // A ".." part is refused wherever it stands, even in "a/..", which would not climb above the
    // target. The last three names are refused because nothing is left once empty and "." parts
    // are dropped. The name with a NUL needs its explicit length of 3, or it would end after "a".
    const std::string refused[] = {
        "", "/etc/x", "\\x", "../x", "a/../../b", "a\\..\\..\\b", "a/..", "..",
        "C:x", "C:\\x", "a:b", "a?b", "a*", "a<b", "a>b", "a|b", "a\"b", std::string("a\0b", 3), "a\tb", "a\x7F",
        ".", "./", "//",
    };
    for (const std::string& name : refused) {
        EXPECT_FALSE(entryNameParts(name)) << testing::PrintToString(name);
    }
}

TEST(ZipEntryName, HostNamesComeFromTheFlagTheSettingOrCp932) {
    const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC/\xC3\xA9.txt";  // 日本/é.txt
    const std::string cp932 = "\x93\xfa\x96\x7b/\x95\x5c.txt";         // 日本/表.txt, 0x5C a trail byte
    // The flag or the setting alone is enough for UTF-8; with neither, the bytes are read as
    // CP932.
    struct Case { std::string stored; bool flagged, setting; std::string host; } cases[] = {
        {utf8, true, false, utf8},
        {utf8, false, true, utf8},
        {cp932, false, false, "\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xA1\xA8.txt"},
        // Bytes that are no UTF-8 are CP932 whatever the flag or the setting say.
        {cp932, true, true, "\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xA1\xA8.txt"},
        {"plain.txt", false, false, "plain.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostEntryName(c.stored, c.flagged, c.setting), c.host) << testing::PrintToString(c.stored);
    }
}

TEST(ZipEntryName, ShownNamesAreCp932WithReversibleFormsForWhatItLacks) {
    EXPECT_EQ(shownEntryName("\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xA1\xA8.txt"), "\x93\xfa\x96\x7b/\x95\x5c.txt");
    // Showing a name neither splits nor refuses it: ".." and both separators stay, so refused
    // entries can be reported too.
    EXPECT_EQ(shownEntryName("a/../b\\"), "a/../b\\");
    // "é" has no CP932 form: its part gets the platform's replacement form,
    // and the platform knows the host name again from it.
    const std::string shown = shownEntryName("dir/\xC3\xA9.txt");
    // Asserted first because substr(4) below throws on a string shorter than 4.
    ASSERT_EQ(shown.substr(0, 4), "dir/");
    EXPECT_TRUE(platform::isReplacementForm(shown.substr(4)));
    EXPECT_EQ(platform::rememberedHostName(shown.substr(4)), "\xC3\xA9.txt");
}

TEST(ZipEntryName, Utf8CheckRefusesMalformedSequences) {
    for (const char* good : {"", "abc", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"}) EXPECT_TRUE(isUtf8(good)) << good;
    // In order: a cut sequence, "/" overlong in two and in three bytes, the surrogate U+D800,
    // U+110000 just above the last code point, a continuation byte in first place, and a byte that
    // UTF-8 does not use.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x95\x5c", "\xFF"}) {
        EXPECT_FALSE(isUtf8(bad)) << testing::PrintToString(std::string(bad));
    }
}

}  // namespace
