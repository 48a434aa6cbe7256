// Member headers of levels 0, 1 and 2 as ReadLzhHeader reads them: where
// the name and folder come from and how they are split, where the data
// lie, and the codes of damaged headers.
#include "codecs/archive/lzh_header.h"

#include "codecs/archive/lzh_error.h"
#include "lzh_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace codecs::archive;
using test::LzhMember;

// One member's bytes and the header expected from them. Level -1 stands for the end of the
// archive, where the remaining fields are empty or 0.
struct HeaderCase {
    const char* what;
    std::string bytes;
    int level;
    std::string name, folder;
    // Counted from the start of the member. At level 0 the data begin at 24 plus the name's
    // length: 29 for "a.txt". At level 2 they follow 26 bytes and the extended headers: 26 + 8 + 9
    // = 43 for "f.txt" in "d1/d2/".
    std::uint64_t dataOffset, dataSize;
};

std::string member(const LzhMember& m) { return test::lzhMemberBytes(m); }

// Useful for levels 1 and 2 only: lzhMemberBytes writes no folder header at level 0.
LzhMember withFolder(int level, const std::string& name, const std::string& folder, const std::string& data) {
    LzhMember m = test::storedLzhMember(level, name, data);
    m.folder = folder;
    return m;
}

TEST(LzhHeader, FieldsNamesAndDataOfEachLevel) {
    const HeaderCase cases[] = {
        {"level 0", member(test::storedLzhMember(0, "a.txt", "abc")), 0, "a.txt", "", 29, 3},
        {"level 0 name with /: the text before the last / is the folder",
         member(test::storedLzhMember(0, "d1/d2/c.txt", "x")), 0, "c.txt", "d1/d2/", 35, 1},
        {"level 0 name with \\ stays whole here (the extraction splits it)",
         member(test::storedLzhMember(0, "d\\c.txt", "x")), 0, "d\\c.txt", "", 31, 1},
        {"level 1: the folder header, 0xFF separated; extended headers count into the packed size",
         member(withFolder(1, "f", "x\xFFy", "data")), 1, "f", "x/y/", 34, 4},
        {"level 2: name and folder from extended headers", member(withFolder(2, "f.txt", "d1\xFF" "d2\xFF", "12")),
         2, "f.txt", "d1/d2/", 43, 2},
        {"level 2: a folder part of the name joins the folder", member(withFolder(2, "p/q.txt", "d\xFF", "")), 2,
         "q.txt", "d/p/", 41, 0},
        {"a 0 byte is the end mark", std::string(1, '\0') + "junk", -1, "", "", 0, 0},
        {"no byte at all is the end", "", -1, "", "", 0, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource source(c.bytes);
        const LzhHeader h = ReadLzhHeader(source, 0);
        EXPECT_EQ(h.level, c.level);
        EXPECT_EQ(h.name, c.name);
        EXPECT_EQ(h.folder, c.folder);
        // At the end of the archive there is no method and no data to compare.
        if (c.level < 0) continue;
        EXPECT_EQ(h.method, "-lh0-");
        EXPECT_EQ(h.dataOffset, c.dataOffset);
        EXPECT_EQ(h.dataSize, c.dataSize);
        // The built member has no end mark, so its data are its last bytes. At level 1 the packed
        // size field holds 4 + 6 = 10, and the header's 6 bytes must be taken off to get 4.
        EXPECT_EQ(c.bytes.substr(h.dataOffset), c.bytes.substr(c.bytes.size() - c.dataSize));
    }
}

// Works on its own copy, so one good member serves several cases. The checksum byte of levels 0
// and 1 is not adjusted: the codes expected below are those of the changed field, not of a wrong
// sum.
std::string patched(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

TEST(LzhHeader, DamagedHeadersThrowTheirCodes) {
    const std::string level0 = member(test::storedLzhMember(0, "a.txt", "abc"));
    const std::string level1 = member(withFolder(1, "f", "x", "data"));
    // Its total size is 26 + 8 + 5 = 39. Byte 0 is the low byte of that total, and byte 24 the low
    // byte of the first extended header's size, 8. A size of 2 covers just the size field, without
    // a type byte.
    const std::string level2 = member(withFolder(2, "f.txt", "d\xFF", "12"));
    const struct {
        const char* what;
        std::string bytes;
        const char* code;
    } cases[] = {
        {"level 3", patched(level0, 20, 3), kErrLzhLevel},
        {"cut before the level", level0.substr(0, 15), kErrLzhField},
        {"level 0 cut inside its base header", level0.substr(0, 25), kErrLzhField},
        {"level 0 name longer than the header", patched(level0, 21, 100), kErrLzhText},
        {"level 2 cut inside its extended headers", level2.substr(0, 30), kErrLzhField},
        {"level 2 total size smaller than its fields", patched(level2, 0, 20), kErrLzhField},
        {"level 2 extended header larger than the total", patched(level2, 24, 60), kErrLzhField},
        {"level 2 extended header of size 2", patched(level2, 24, 2), kErrLzhField},
        {"level 1 extended headers beyond the packed size", patched(level1, 7, 1), kErrLzhField},
        {"level 1 extended header cut", level1.substr(0, 31), kErrLzhField},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource source(c.bytes);
        try {
            ReadLzhHeader(source, 0);
            // Reached only if nothing was thrown, so damage that goes unnoticed fails the case.
            ADD_FAILURE() << "no code";
        } catch (const ZipError& e) {
            // Codes are C strings, so their text is compared, not their addresses.
            EXPECT_STREQ(e.code, c.code);
        }
    }
}

}  // namespace
