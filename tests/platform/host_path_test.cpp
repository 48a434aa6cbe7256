#include "platform/drive_table.h"
#include "platform/host_path.h"
#include "platform/program_folder.h"
#include "platform/shown_name.h"
#include "platform/user_folders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// A home folder and a program folder of the test's own, with drives.txt
// giving G: to a third folder.
class HostPathTest : public ::testing::Test {
protected:
    test::TempDir home, prog, extra;
    test::ScopedEnv homeEnv{"HOME", home.path()};
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};

    void SetUp() override {
        test::writeHostFile(prog / "drives.txt", "G:=" + extra.path() + "\n");
        reloadDrives();
    }
    void TearDown() override {
        // Tests that change the working folder leave the temporary folders.
        EXPECT_EQ(chdir("/"), 0);
        reloadDrives();
    }
};

TEST_F(HostPathTest, DrivesMapBothWays) {
    struct Case { std::string sys, host; } cases[] = {
        {"C:\\docs\\a.txt", home / "docs/a.txt"},
        {"c:/docs/a.txt", home / "docs/a.txt"},
        {"D:\\etc\\hosts", "/etc/hosts"},
        {"G:\\x", extra / "x"},
        {"C:", home.path()},
    };
    for (const Case& c : cases) {
        HostPath hp = toHostPath(c.sys);
        ASSERT_TRUE(hp) << c.sys;
        EXPECT_EQ(hp.path, c.host) << c.sys;
    }
    EXPECT_EQ(toSystemPath(home / "docs/a.txt"), "C:\\docs\\a.txt");
    EXPECT_EQ(toSystemPath(extra / "x"), "G:\\x");
    EXPECT_EQ(toSystemPath("/etc/hosts"), "D:\\etc\\hosts");
    EXPECT_EQ(toSystemPath(home.path()), "C:\\");
}

TEST_F(HostPathTest, PseudoAndUnknownDrivesFailAsMissingDrives) {
    for (const char* p : {"X:\\a.sch", "Y:\\", "J:\\share\\f", "W:\\a", "\\\\server\\share\\a", ""}) {
        HostPath hp = toHostPath(p);
        EXPECT_EQ(hp.error, 3) << p;
        EXPECT_TRUE(hp.path.empty()) << p;
    }
}

TEST_F(HostPathTest, DotsAreReadFromTheTextAndNeverLeaveTheDrive) {
    test::writeHostFile(home / "user-dirs.dirs",
                        "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    test::ScopedEnv config("XDG_CONFIG_HOME", home.path());
    ASSERT_EQ(::mkdir((home / "x").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((home / "x/y").c_str(), 0755), 0);
    ASSERT_EQ(setCurrentDirectory("C:\\x\\y"), 0);
    const std::string user = "C:\\Users\\" + userName();
    struct Case { std::string sys, host; } cases[] = {
        {"C:\\..\\..\\etc", home / "etc"},
        {"C:\\a\\..\\b", home / "b"},
        {"C:\\a\\.\\.\\b\\.", home / "a/b"},
        {"C:..\\a", home / "a"},
        // Relative paths start at the working folder, and stop at its drive's root.
        {"a\\..\\b", home / "x/y/b"},
        {".", home / "x/y"},
        {"..\\q", home / "x/q"},
        {"..\\..\\..\\..\\etc\\passwd", home / "etc/passwd"},
        {"\\..\\m", home / "m"},
        // ".." leaves a user folder as it leaves any folder of drive C:.
        {user + "\\Desktop\\..\\Documents\\f", home / "Dokumente/f"},
        {user + "\\Desktop\\x\\..\\a", home / "Schreibtisch/a"},
        {user + "\\Documents\\..\\Desktop", home / "Schreibtisch"},
        {user + "\\Desktop\\..", home / ("Users/" + userName())},
        {user + "\\Desktop\\..\\..\\..\\..\\a", home / "a"},
        {"..\\..\\Users\\" + userName() + "\\Desktop", home / "Schreibtisch"},
        // A trail byte 0x5C is no separator: "―.." is a name (0x815C ―).
        {"C:\\\x81\\..", home / "\xE2\x80\x95.."},
    };
    for (const Case& c : cases) {
        const HostPath hp = toHostPath(c.sys);
        EXPECT_TRUE(hp) << c.sys;
        EXPECT_EQ(hp.path, c.host) << c.sys;
    }
}

TEST_F(HostPathTest, PathsThatCouldReachAnotherFileAreRefused) {
    using namespace std::string_literals;
    struct Case { std::string sys; int error; } cases[] = {
        {"C:\\a\0\\..\\..\\b"s, 123},   // the host would stop reading at the NUL
        {"C:\\a.txt\0"s, 123},
        {"C:\\\x81/..\\..\\b", 123},    // a lead byte hides the '/' from the splitter
        {"C:\\a\\\x81/b", 123},
        {"C:\\\x81", 123},               // a lead byte without its trail
        {"C:\\\x80x", 123},              // no CP932 character
        {"C:\\\xA0", 123},
        {"C:\\what?.txt", 123},           // '?' that is no shown name
    };
    for (const Case& c : cases) {
        const HostPath hp = toHostPath(c.sys);
        EXPECT_EQ(hp.error, c.error) << c.sys;
        EXPECT_TRUE(hp.path.empty()) << c.sys;
    }
}

TEST_F(HostPathTest, TrailByteBackslashStaysInsideItsCharacter) {
    // "表\a.txt": the first 0x5C is the trail byte of 表.
    EXPECT_EQ(toHostPath("C:\\\x95\x5C\\a.txt").path, home / "表/a.txt");
    EXPECT_EQ(toSystemPath(home / "表/a.txt"), "C:\\\x95\x5C\\a.txt");
}

TEST_F(HostPathTest, ShownNamesReachExactlyTheirHostFile) {
    // Two names CP932 cannot hold that differ only in the unshowable character.
    const std::string a = "caf\xC3\xA9.txt", b = "caf\xC3\xA8.txt";
    test::writeHostFile(home / a, "A");
    test::writeHostFile(home / b, "B");
    std::string shownA = shownName(a), shownB = shownName(b);
    EXPECT_NE(shownA, shownB);
    EXPECT_TRUE(isReplacementForm(shownA));
    EXPECT_EQ(shownA.substr(shownA.size() - 4), ".txt");
    EXPECT_EQ(toHostPath("C:\\" + shownA).path, home / a);
    EXPECT_EQ(toHostPath("C:\\" + shownB).path, home / b);
    EXPECT_EQ(toSystemPath(home / a), "C:\\" + shownA);
}

TEST_F(HostPathTest, AHostNameWithAQuestionMarkGetsTheShownForm) {
    test::writeHostFile(home / "why?.txt", "");
    std::string shown = shownName("why?.txt");
    EXPECT_NE(shown, "why?.txt");
    EXPECT_EQ(toHostPath("C:\\" + shown).path, home / "why?.txt");
}

TEST_F(HostPathTest, AShownNameKeepsItsHostNameInAnotherFolder) {
    // Copying "café.txt" into another folder names the target by its shown
    // form, which does not exist there yet.
    test::writeHostFile(home / "caf\xC3\xA9.txt", "");
    std::string shown = toSystemPath(home / "caf\xC3\xA9.txt").substr(3);
    EXPECT_EQ(toHostPath("C:\\sub\\" + shown).path, home / "sub/caf\xC3\xA9.txt");
}

TEST_F(HostPathTest, UserFoldersAreTheXdgFolders) {
    test::writeHostFile(home / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    test::ScopedEnv config("XDG_CONFIG_HOME", home.path());
    const std::string sys = "C:\\Users\\" + userName() + "\\Desktop\\a.txt";
    EXPECT_EQ(toHostPath(sys).path, home / "Schreibtisch/a.txt");
}

TEST_F(HostPathTest, ProgramFolderIsCreatedAndShownInSystemForm) {
    test::TempDir other;
    test::ScopedEnv env("DUOPAN_HOME", home / "prog");
    EXPECT_EQ(programFolder(), "C:\\prog");
    EXPECT_TRUE(test::hostFileExists(home / "prog"));
}

TEST_F(HostPathTest, WorkingFolderInSystemForm) {
    test::writeHostFile(home / "marker", "");
    ASSERT_EQ(setCurrentDirectory("C:\\"), 0);
    EXPECT_EQ(currentDirectory(), "C:\\");
    EXPECT_EQ(toHostPath("\\marker").path, home / "marker");
    EXPECT_EQ(setCurrentDirectory("C:\\missing"), 3);
    EXPECT_EQ(setCurrentDirectory("X:\\"), 3);
}

}  // namespace
