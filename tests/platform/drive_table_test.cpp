/*
 * Checks the mapping between drive letters and host folders on plain strings, without touching
 * real mounts. Defaults come first; override text and the FTP letters then change the same table.
 */
#include "platform/drive_table.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

DriveTable sampleTable() {
    // The home folder becomes C: and the mount points take E: and F: in the order given; D: stands
    // for the host root.
    return DriveTable::withDefaults("/home/u", {"/media/u/usb", "/mnt/data"});
}

TEST(DriveTable, DefaultsAndOverridesMapBothWays) {
    DriveTable t = sampleTable();
    // The trailing slash and the carriage return are dropped, so G: becomes /srv/share, and the
    // line without an assignment is skipped.
    t.applyOverrides("# comment\nG:=/srv/share/\r\nbad line\nD:=\n");
    struct Case { char letter; const char* root; } cases[] = {
        {'C', "/home/u"}, {'E', "/media/u/usb"}, {'F', "/mnt/data"}, {'G', "/srv/share"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(t.hostRoot(c.letter)) << c.letter;
        EXPECT_EQ(*t.hostRoot(c.letter), c.root);
    }
    EXPECT_FALSE(t.hostRoot('D'));  // removed by "D:="
    auto split = t.splitHostPath("/srv/share/a/b.txt");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->first, 'G');
    EXPECT_EQ(split->second, "a/b.txt");
}

TEST(DriveTable, LongestRootWins) {
    DriveTable t = sampleTable();
    EXPECT_EQ(t.splitHostPath("/home/u/docs")->first, 'C');
    EXPECT_EQ(t.splitHostPath("/home/u")->second, "");
    // A root matches only at a folder boundary, so /home/u does not claim /home/user2 and D: takes
    // it.
    EXPECT_EQ(t.splitHostPath("/home/user2/x")->first, 'D');  // not inside /home/u
    EXPECT_EQ(t.splitHostPath("/etc/hosts")->second, "etc/hosts");
}

TEST(DriveTable, PseudoDrivesNeverMapToHostFolders) {
    DriveTable t = sampleTable();
    t.applyOverrides("X:=/tmp\n");
    for (char c : std::string("XYZJKLMNOPQRSTU")) {
        EXPECT_TRUE(t.isPseudo(c)) << c;
        EXPECT_FALSE(t.hostRoot(c)) << c;
    }
    EXPECT_FALSE(t.hostRoot('W'));  // unknown letter
    // The new list replaces the old FTP letters, which is why X stops being pseudo.
    t.setFtpLetters("W");
    EXPECT_TRUE(t.isPseudo('W'));
    EXPECT_FALSE(t.isPseudo('X'));
    EXPECT_TRUE(t.isPseudo('J'));  // network letters stay pseudo
}

TEST(DriveTable, MountPointsFromProcMounts) {
    // \040 is the octal escape for a space in the mount table.
    const char* mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "/dev/sdb1 /media/u/My\\040Disk vfat rw 0 0\n"
        "tmpfs /mnt/ram tmpfs rw 0 0\n"
        "proc /proc proc rw 0 0\n";
    std::vector<std::string> want = {"/media/u/My Disk", "/mnt/ram"};
    EXPECT_EQ(removableMountPoints(mounts), want);
}

}  // namespace
