// The LZH extraction on real archives of all three header levels, and on
// built ones: hostile names and links, damaged members, other methods,
// the end mark, stopping, and a corruption sweep. The target folder "out"
// sits in a folder of its own, so anything written beside or above it
// shows.
#include "codecs/archive/lzh_extract.h"
#include "support/test_paths.h"

#include "codecs/archive/lzh_error.h"
#include "codecs/archive/zip_entry_name.h"
#include "codecs/archive/zip_time.h"
#include "lzh_fixture.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using namespace codecs::archive;
using test::LzhMember;
using test::storedLzhMember;

// GoogleTest builds a new object of this class for each TEST_F, so every test starts with a
// temporary folder of its own. Nothing here makes "out": where a test finds it after extracting,
// the extraction made it, unless the test did so itself.
class LzhExtractTest : public ::testing::Test {
protected:
    test::TempDir root;
    // Built from root, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    const std::string target = platform::toSystemPath(root / "out");

    // Every file and folder below the root, by path relative to it: a
    // file with its content, a folder as "<folder>".
    std::map<std::string, std::string> treeBelowRoot() const {
        std::map<std::string, std::string> tree;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.path())) {
            // std::filesystem::relative resolves symbolic links, so a link would be listed under
            // the name of what it points to. The test with links therefore checks its paths one by
            // one instead of using this tree.
            const std::string name = std::filesystem::relative(e.path(), root.path()).string();
            // A folder gets a marker instead of content, so an empty folder left behind also makes
            // a comparison of trees fail.
            tree[name] = e.is_directory() ? "<folder>" : test::readHostFile(e.path().string());
        }
        return tree;
    }
    // The source tree's files `names` below "out", with their folders.
    static std::map<std::string, std::string> expectedTree(const std::vector<std::string>& names) {
        // The lookup by at() below throws for a name that the source tree lacks, so a misspelt
        // case fails instead of expecting an empty file.
        const std::map<std::string, std::string> source = test::lzhSourceTree();
        std::map<std::string, std::string> tree = {{"out", "<folder>"}};
        for (const std::string& name : names) {
            tree["out/" + name] = source.at(name);
            // Adds each parent folder of the name, one per slash: "sub/deep/inner.txt" gives
            // "out/sub" and then "out/sub/deep". A name without a slash adds none.
            for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
                tree["out/" + name.substr(0, slash)] = "<folder>";
        }
        return tree;
    }
};

TEST_F(LzhExtractTest, RealArchivesOfEachLevelExtractToTheirSourceTree) {
    const std::string japanese = "\xe6\x97\xa5\xe6\x9c\xac.txt";
    const struct {
        const char* archive;
        std::vector<std::string> files;
    } cases[] = {
        // Level 0, -lh5-: a folder in the name with "\", a CP932 name.
        {"level0.lzh", {"text.txt", "sub/deep/inner.txt", japanese}},
        // Level 1, -lh0- and -lhd- members, an empty file.
        {"level1.lzh", {"text.txt", "empty.txt", "sub/deep/inner.txt"}},
        // Level 2, -lh5-: folders in 0xFF-separated extended headers.
        {"level2.lzh", {"text.txt", "empty.txt", japanese, "sub/deep/inner.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        // The cases share one target, and files left by the case before would show up in the tree
        // compared below.
        std::filesystem::remove_all(root / "out");
        const LzhExtraction x = extractLzh(test::lzhFixture(c.archive), target);
        EXPECT_EQ(x.error, "");
        EXPECT_TRUE(x.refused.empty());
        // Only files count as written: level1.lzh also has folder members, yet three are expected
        // for its three files.
        EXPECT_EQ(x.written.size(), c.files.size());
        EXPECT_EQ(treeBelowRoot(), expectedTree(c.files));
    }
    // The last file of level2.lzh lies in sub/deep.
    const LzhExtraction x = extractLzhFile(platform::toSystemPath(std::string(DUOPAN_TEST_DATA) +
                                                                  "/codecs/archive/lzh/level2.lzh"),
                                           target);
    // The target still holds the files of the loop's last case, the same archive, so this run also
    // shows that files already there are replaced without an error.
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.lastFolderName, "sub/deep/");
    // The two results differ in form: lastFolderName is relative with "/" and a trailing slash,
    // lastFolder is the full path with "\" and no trailing one.
    EXPECT_EQ(x.lastFolder, target + "\\sub\\deep");
}

TEST_F(LzhExtractTest, FilesTakeTheHeadersTime) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        // All three rounds write the same t.txt, so a later level has to set its time on a file
        // that replaces an earlier one. ASSERT ends the test if the extraction fails, as there
        // would be no new time to read.
        ASSERT_EQ(extractLzh(test::lzhArchive({storedLzhMember(level, "t.txt", "time")}), target).error, "");
        std::int64_t mtime = 0;
        platform::getModificationTime(target + "\\t.txt", mtime);
        // Level 2 stores seconds since 1970, which must arrive unchanged. Levels 0 and 1 store a
        // packed MS-DOS time, which is converted before the comparison.
        EXPECT_EQ(mtime, level == 2 ? std::int64_t{test::kLzhUnixTime} : dosTimeToSeconds(test::kLzhDosTime));
    }
}

// A level 2 member whose folder goes into an extended header of its own, apart from the name. The
// folder is given raw, with 0xFF after each part: "d\xFF" stands for "d/". An empty folder writes
// no such header.
LzhMember inFolder(const std::string& folder, const std::string& name, const std::string& content) {
    LzhMember m = storedLzhMember(2, name, content);
    m.folder = folder;
    return m;
}

// Hostile names among fine ones, a level 0 name with "/" among them.
TEST_F(LzhExtractTest, HostileNamesAreRefusedAndNothingLandsOutsideTheFolder) {
    const LzhExtraction x = extractLzh(test::lzhArchive({
                                           storedLzhMember(0, "../x", "1"),
                                           storedLzhMember(0, "/etc/x", "2"),
                                           storedLzhMember(0, "a\\..\\..\\b", "3"),
                                           storedLzhMember(0, "C:\\x", "4"),
                                           storedLzhMember(1, "ok/../../c", "5"),
                                           inFolder("..\xFF", "y", "6"),
                                           inFolder("\xFF" "tmp\xFF", "z", "7"),
                                           inFolder("d\xFF", "", "a file without a name"),
                                           storedLzhMember(0, "fine.txt", "8"),
                                           storedLzhMember(0, "d1/d2/c.txt", "9"),
                                       }),
                                       target);
    // A refused name is no error: the extraction goes on, which is why the two good members at the
    // end of the archive are still written.
    EXPECT_EQ(x.error, "");
    // Refused names are listed in the order of the archive, folder and name joined with "/": the
    // folder "..\xFF" with the name "y" is listed as "../y", and the member without a name as
    // "d/".
    EXPECT_EQ(x.refused, (std::vector<std::string>{"../x", "/etc/x", "a\\..\\..\\b", shownEntryName("C:\\x"),
                                                   "ok/../../c", "../y", "/tmp/z", "d/"}));
    // The whole root is compared, not just "out". "a\..\..\b" climbs one level more than it
    // descends, so it would put "b" beside "out" and show here.
    EXPECT_EQ(treeBelowRoot(), (std::map<std::string, std::string>{{"out", "<folder>"},
                                                                   {"out/fine.txt", "8"},
                                                                   {"out/d1", "<folder>"},
                                                                   {"out/d1/d2", "<folder>"},
                                                                   {"out/d1/d2/c.txt", "9"}}));
}

TEST_F(LzhExtractTest, LinksInTheFolderLeadNoWriteOutside) {
    std::filesystem::create_directories(root / "out");
    std::filesystem::create_directories(root / "elsewhere");
    test::writeHostFile(root / "victim.txt", "keep");
    // Both links have to be in place before the extraction, which then meets them as existing
    // entries of its target. One is a folder on the way to a member, the other has the very name
    // of a member.
    std::filesystem::create_directory_symlink(root / "elsewhere", root / "out/linked");
    std::filesystem::create_symlink(root / "victim.txt", root / "out/file-link");
    const LzhExtraction x = extractLzh(test::lzhArchive({
                                           inFolder("linked\xFF", "a.txt", "through a folder link"),
                                           storedLzhMember(0, "file-link", "over a file link"),
                                       }),
                                       target);
    EXPECT_EQ(x.error, "");
    // Only the folder link leads to a refusal. The member named like the file link is written, as
    // a new file in place of the link, so victim.txt behind it keeps its content.
    EXPECT_EQ(x.refused, (std::vector<std::string>{"linked/a.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty(root / "elsewhere"));
    EXPECT_EQ(test::readHostFile(root / "victim.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(root / "out/file-link")) << "the member replaced the link itself";
    EXPECT_EQ(test::readHostFile(root / "out/file-link"), "over a file link");
}

TEST_F(LzhExtractTest, AFailingMemberStopsTheExtractionAndLeavesNoFileOfItsOwn) {
    LzhMember badCrc = storedLzhMember(0, "b.txt", "bad");
    // Changes one bit of the stated CRC-16 and leaves the data right, so only the comparison of
    // the two can fail.
    badCrc.crc ^= 1;
    LzhMember lh7 = storedLzhMember(0, "b.txt", "larger window");
    lh7.method = "-lh7-";
    LzhMember huge = storedLzhMember(0, "b.txt", "short");
    huge.size = 0xFFFFFFFF;  // a stored member claiming 4 GB of 5 bytes
    LzhMember claimsMore = storedLzhMember(2, "b.txt", "short");
    const std::string shortData = test::lzhMemberBytes(claimsMore);
    // The header still states 5 bytes of data, but only 3 are left.
    const std::string cut = shortData.substr(0, shortData.size() - 2);  // its data cut by two bytes
    const struct {
        const char* what;
        std::string archive;
        const char* code;
    } cases[] = {
        {"data that do not match their CRC-16", test::lzhMemberBytes(badCrc), kErrCrc},
        {"a method of the LZH library only", test::lzhMemberBytes(lh7), kErrLzhMethod},
        {"a stated size the data do not have", test::lzhMemberBytes(huge), kErrSize},
        {"an archive that ends inside the data", cut, kErrSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root / "out");
        // Each damaged member stands between a good one, which must stay on disk, and a later one,
        // which must not be reached. There is no end mark after the first, since lzhMemberBytes
        // adds none.
        const std::string before = test::lzhMemberBytes(storedLzhMember(0, "a.txt", "good"));
        // Nothing may follow the cut member: the reader would take the two missing bytes from the
        // next member's header, and the data would no longer end too early.
        const bool endsArchive = c.archive == cut;
        const std::string after = endsArchive ? "" : test::lzhArchive({storedLzhMember(0, "c.txt", "later")});
        const LzhExtraction x = extractLzh(before + c.archive + after, target);
        EXPECT_EQ(x.error, c.code);
        // Neither b.txt, nor a temporary file, nor the later c.txt may be there.
        EXPECT_EQ(treeBelowRoot(), (std::map<std::string, std::string>{{"out", "<folder>"}, {"out/a.txt", "good"}}));
    }
}

TEST_F(LzhExtractTest, TheEndMarkAndAnEmptyFileExtractNothing) {
    // The first archive has a complete member behind its end mark, which must not be read. The
    // second has no byte at all. In both cases the target folder itself is still expected.
    for (const std::string& archive : {std::string(1, '\0') + test::lzhArchive({storedLzhMember(0, "a", "x")}),
                                      std::string()}) {
        const LzhExtraction x = extractLzh(archive, target);
        EXPECT_EQ(x.error, "");
        EXPECT_TRUE(x.written.empty());
        EXPECT_EQ(x.lastFolder, "");
        EXPECT_EQ(treeBelowRoot(), (std::map<std::string, std::string>{{"out", "<folder>"}}));
    }
}

TEST_F(LzhExtractTest, TheProgressCallbackStopsBeforeAMember) {
    std::vector<std::string> seen;
    LzhOptions options;
    options.progress = [&](const std::string& name, std::uint64_t) {
        seen.push_back(name);
        // True goes on, false stops. The call for "a" makes the size 1 and goes on, the call for
        // "b" makes it 2 and stops, so "b" is seen but not written and "c" is not asked about.
        return seen.size() < 2;
    };
    const LzhExtraction x = extractLzh(
        test::lzhArchive({storedLzhMember(0, "a", "1"), storedLzhMember(0, "b", "2"), storedLzhMember(0, "c", "3")}),
        target, options);
    // A stop by the callback is reported by this flag alone, with the error left empty.
    EXPECT_TRUE(x.stopped);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(treeBelowRoot(), (std::map<std::string, std::string>{{"out", "<folder>"}, {"out/a", "1"}}));
}

// Each byte of small real archives flipped, zeroed and cut there: the
// extraction ends with or without a code, and writes nowhere but below
// its folder (the sanitizers watch the rest). Every file written is synced
// to disk, so the folder lies on a memory file system where there is one.
TEST(LzhCorruption, SweepStaysInsideTheFolder) {
    const bool memoryFs = std::filesystem::is_directory("/dev/shm");
    // Declared before root, so that it is in force when the folder is made and still alive when
    // root is destroyed. Without /dev/shm, TMPDIR is set to the temporary folder already in use.
    const test::ScopedEnv tmp("TMPDIR", memoryFs ? "/dev/shm" : std::filesystem::temp_directory_path().string());
    const test::TempDir root;
    const std::string target = platform::toSystemPath(root / "out");
    for (const char* name : {"level0.lzh", "level2.lzh"}) {
        const std::string archive = test::lzhFixture(name);
        for (std::size_t i = 0; i < archive.size(); ++i) {
            std::string flipped = archive, zeroed = archive;
            flipped[i] = static_cast<char>(~flipped[i]);
            zeroed[i] = '\0';
            // At i = 0 the cut archive is empty, and the zeroed one begins with the end mark.
            // Where a byte is 0 already, the zeroed copy is the undamaged archive.
            for (const std::string& damaged : {flipped, zeroed, archive.substr(0, i)}) {
                // The result is dropped on purpose, since damage may or may not give a code. An
                // exception that escapes would still fail the test.
                extractLzh(damaged, target);
                // Looks only at the entries directly in root, where "out" must be the only one.
                // "out" is not emptied between rounds, so later rounds also write over earlier
                // files.
                for (const auto& e : std::filesystem::directory_iterator(root.path()))
                    ASSERT_EQ(e.path().filename(), "out") << name << " byte " << i;
            }
        }
    }
}

}  // namespace
