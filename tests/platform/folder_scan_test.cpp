/*
 * Builds real host folders in the temporary drive C: and checks what FolderScan reports once it
 * has opened them by system path. The order of names is compared with a FileFind run over the same
 * folder, the kinds with a fixed table, and a failed open with its error number.
 */
#include "platform/folder_scan.h"
#include "platform/file_find.h"
#include "file_services_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace platform;

namespace {

class FolderScanTest : public test::DriveC {};

// The names come as the file finder hands them out, shown and host names
// alike: folded ASCII first (prefixes of eight bytes and more among them),
// then the exact bytes, names CP932 cannot hold by their host form.
TEST_F(FolderScanTest, NamesComeInTheFileFindersOrder) {
    // Pairs such as "b" and "B" are separate files only where the host file system keeps case
    // apart; elsewhere the second write would land on the first file.
    const char* names[] = {"b", "B", "a", "A", "ab", "aB", "Ab", "abc", "a.txt", "a_", "[", "z", "~",
                           "abcdefgh", "abcdefghX", "abcdefghx", "ABCDEFGHy", "abcdefgh.txt",
                           "\xE8\xA8\xAD\xE5\xAE\x9A.txt",  // 設定.txt
                           "caf\xC3\xA9.txt", "Caf\xC3\xA9.txt", ".hidden"};
    ::mkdir((home / "f").c_str(), 0755);
    for (const char* name : names) test::writeHostFile(home / (std::string("f/") + name), "x");
    std::vector<FindEntry> found;
    FileFind find;
    for (bool more = find.FindFile(sys("f\\*.*")); more;) {
        // This call makes an entry current and tells whether another follows, so the entry is
        // taken even when the result is false; stopping at false would lose the last name.
        more = find.FindNextFile();
        if (!find.IsDots()) found.push_back(find.entry());
    }
    FolderScan scan;
    ASSERT_TRUE(scan.Open(sys("f")));
    ASSERT_EQ(scan.entries().size(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(scan.entries()[i].name, found[i].name) << i;
        EXPECT_EQ(scan.entries()[i].hostName, found[i].hostName) << i;
    }
}

TEST_F(FolderScanTest, EachEntryHasTheKindItLeadsTo) {
    using Kind = ScannedEntry::Kind;
    ::mkdir((home / "f").c_str(), 0755);
    ::mkdir((home / "f/sub").c_str(), 0755);
    test::writeHostFile(home / "f/file.txt", "x");
    ASSERT_EQ(::symlink((home / "f/file.txt").c_str(), (home / "f/to-file").c_str()), 0);
    ASSERT_EQ(::symlink((home / "f/sub").c_str(), (home / "f/to-sub").c_str()), 0);
    ASSERT_EQ(::symlink((home / "f/gone").c_str(), (home / "f/dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((home / "f/pipe").c_str(), 0644), 0);
    // Rows stand in name order because the loop below pairs them with the scan by index. A link to
    // a folder has a kind of its own, while a link to a file counts as a plain File.
    const struct Case {
        const char* name;
        Kind kind;
    } cases[] = {{"dangling", Kind::Other}, {"file.txt", Kind::File},        {"pipe", Kind::Other},
                 {"sub", Kind::Folder},     {"to-file", Kind::File},         {"to-sub", Kind::LinkedFolder}};
    FolderScan scan;
    ASSERT_TRUE(scan.Open(sys("f")));
    ASSERT_EQ(scan.entries().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(scan.entries()[i].name, cases[i].name);
        EXPECT_EQ(scan.entries()[i].kind, cases[i].kind) << cases[i].name;
    }
    EXPECT_GE(scan.folderDescriptor(), 0);
}

TEST_F(FolderScanTest, AFolderThatCannotBeReadSaysWhy) {
    const struct Case {
        const char* folder;
        int error;
    } cases[] = {{"missing", 3}, {"file.txt", 3}};
    // A file in the folder's place must give the same error as a name that does not exist.
    test::writeHostFile(home / "file.txt", "x");
    for (const Case& c : cases) {
        FolderScan scan;
        EXPECT_FALSE(scan.Open(sys(c.folder))) << c.folder;
        EXPECT_EQ(scan.error(), c.error) << c.folder;
        EXPECT_TRUE(scan.entries().empty());
        EXPECT_EQ(scan.folderDescriptor(), -1);
    }
}

}  // namespace
