#include "filelist/entry_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using filelist::EntryCollection;
using filelist::EntryRow;

struct Texts {
    std::string name, subPath, extension;
};

std::vector<Texts> textsOf(const EntryCollection& c) {
    std::vector<Texts> out;
    for (int row = 0; row < c.rows; ++row)
        out.push_back({std::string(c.name(row)), std::string(c.subPath(row)), std::string(c.extension(row))});
    return out;
}

bool operator==(const Texts& a, const Texts& b) {
    return a.name == b.name && a.subPath == b.subPath && a.extension == b.extension;
}

// Texts that share storage (an extension at the end of its name, a
// sub-folder path like the row before) read back as stored, and every text
// is cut as a 256-byte slot cuts it.
TEST(EntryCollection, EachRowReadsBackItsOwnTextsCutAsASlot) {
    const std::string longName(300, 'n');
    const std::string withZero("ab\0cd.txt", 9);
    const struct Case {
        EntryRow row;
        Texts expected;
    } cases[] = {
        {{"a.txt", "", "txt"}, {"a.txt", "", "txt"}},
        {{"b.txt", "sub", "txt"}, {"b.txt", "sub", "txt"}},
        {{"c.doc", "sub", "doc"}, {"c.doc", "sub", "doc"}},
        {{"d", "sub\\deep", "*"}, {"d", "sub\\deep", "*"}},          // not the end of its name
        {{"e.tar.gz", "b", "gz"}, {"e.tar.gz", "b", "gz"}},          // the end of the path before
        {{"f.TXT", "", "TXT"}, {"f.TXT", "", "TXT"}},
        {{longName, "", "n"}, {longName.substr(0, 255), "", "n"}},
        {{withZero, "", "txt"}, {"ab", "", "txt"}},                  // a slot ends at a zero byte
    };
    EntryCollection c(100);
    std::vector<Texts> expected = textsOf(c);
    for (const Case& k : cases) {
        ASSERT_TRUE(c.store(k.row));
        expected.push_back(k.expected);
    }
    EXPECT_EQ(textsOf(c), expected);
    EXPECT_EQ(c.name(c.rows), "") << "a row that was not stored";
    EXPECT_EQ(c.name(-1), "");
}

TEST(EntryCollection, StopsAtItsLimitAndADroppedRowIsStoredAfresh) {
    EntryCollection c(4);
    EXPECT_TRUE(c.store({"a", "", "*", 32, 5, 7}));
    EXPECT_TRUE(c.store({"b", "", "*", 32, 6, 8}));
    EXPECT_FALSE(c.store({"c", "", "*", 32, 7, 9}));
    EXPECT_EQ(c.rows, 4);
    c.dropLast();
    EXPECT_EQ(c.name(3), "");
    EXPECT_TRUE(c.store({"d.x", "s", "x", 16, -1, 3}));
    EXPECT_EQ(textsOf(c).back(), (Texts{"d.x", "s", "x"}));
    EXPECT_EQ(c.sizes[3], -1);
    EXPECT_EQ(c.times[3], 3);
    EXPECT_EQ(c.attrs[3], 16);
    c.reset();
    EXPECT_EQ(textsOf(c), (std::vector<Texts>{{".", "", ""}, {"..", "", ""}}));
}

}  // namespace
