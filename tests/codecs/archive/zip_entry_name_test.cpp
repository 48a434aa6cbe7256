#include "codecs/archive/zip_entry_name.h"

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<std::string>;

TEST(ZipEntryName, NamesSplitAtBothSeparatorsAtCharacterStarts) {
    struct Case { std::string name; Parts parts; } cases[] = {
        {"a.txt", {"a.txt"}},
        {"dir/sub\\a.txt", {"dir", "sub", "a.txt"}},
        {"dir/", {"dir"}},
        {"a//./b", {"a", "b"}},
        {"...", {"..."}},
        {"..a", {"..a"}},
        // 0x95 0x5C is one character: its trail byte is no separator.
        {"\x95\\.txt", {"\x95\\.txt"}},
        {"\x95\\/\x95\\", {"\x95\\", "\x95\\"}},
        {"\xB1\xB2.txt", {"\xB1\xB2.txt"}},  // half-width kana are single bytes
    };
    for (const Case& c : cases) {
        auto parts = codecs::archive::entryNameParts(c.name);
        ASSERT_TRUE(parts) << testing::PrintToString(c.name);
        EXPECT_EQ(*parts, c.parts) << testing::PrintToString(c.name);
    }
}

TEST(ZipEntryName, NamesThatCouldLeaveTheFolderOrAreNoNamesAreRefused) {
    const std::string refused[] = {
        "", "/etc/x", "\\x", "../x", "a/../../b", "a\\..\\..\\b", "a/..", "..",
        "C:x", "C:\\x", "a:b", "a?b", "a*", "a<b", "a>b", "a|b", "a\"b", std::string("a\0b", 3), "a\tb", "a\x7F",
        ".", "./", "//",
        // Byte sequences CP932 cannot decode: a lead byte without its trail,
        // or a trail byte outside the range, would hide a separator.
        "a\x81", "\x81/..", "..\x81/x", "\x81\x7F", "\x80", "\xA0", "\xFD", "\xFF",
    };
    for (const std::string& name : refused) {
        EXPECT_FALSE(codecs::archive::entryNameParts(name)) << testing::PrintToString(name);
    }
}

}  // namespace
