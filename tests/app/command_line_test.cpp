// The command line as start-up reads it: joining and converting the
// arguments, the one unquoting, the title rules and the recent-file list.
#include "app/command_line.h"
#include "app/recent_file_list.h"
#include "platform/drive_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Checks the steps that turn program arguments into a command line, a file name and a window
// title, and the list of recent files with its round trip through disk. The functions of app are
// called directly, without starting the program.
TEST(CommandLineTest, UnquotesOnlyATextLongerThanTwoInQuotes) {
    // A bare pair of quotes has length two and stays, and a quote without its partner stays as
    // well. Of "a"b" in quotes only the outer pair goes.
    const std::pair<const char*, const char*> cases[] = {
        {"\"C:\\a b.txt\"", "C:\\a b.txt"}, {"\"\"", "\"\""}, {"\"x\"", "x"},
        {"\"abc", "\"abc"},                 {"", ""},         {"\"a\"b\"", "a\"b"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(app::unquoteOnce(in), out) << in;
}

TEST(CommandLineTest, StartTitleRules) {
    // With the flag true the plain title wins, even over a path, as the last check shows.
    EXPECT_EQ(app::startTitle(true, ""), "Duopan");
    for (const char* mark : {"$$", "##", "#L", "#R"}) EXPECT_EQ(app::startTitle(false, mark), "Duopan") << mark;
    EXPECT_EQ(app::startTitle(false, "C:\\x.txt$$"), "C:\\x.txt$$") << "a path keeps its suffix in the title";
    EXPECT_EQ(app::startTitle(false, "\"\""), "\"\"");
    EXPECT_EQ(app::startTitle(true, "C:\\x.txt"), "Duopan") << "no parsed file name: the plain title";
}

TEST(CommandLineTest, AbsoluteHostPathsTakeTheirSystemFormMarksStay) {
    const std::string home = platform::homeFolder();
    const app::CommandLine line = app::parseArguments({home + "/a.txt$$"});
    EXPECT_EQ(line.raw, "C:\\a.txt$$");
    EXPECT_EQ(line.fileName, "C:\\a.txt$$");

    const app::CommandLine marks = app::parseArguments({"-Embedding", "http://x/y", "\xe6\x97\xa5.txt"});
    EXPECT_EQ(marks.raw, "-Embedding http://x/y \x93\xFA.txt") << "joined by single blanks, UTF-8 to Shift-JIS";
    // The first argument that is no switch becomes the file name, though another follows it.
    EXPECT_EQ(marks.fileName, "http://x/y") << "a switch is never the file name";
    EXPECT_TRUE(app::parseArguments({}).raw.empty());
}

TEST(RecentFileListTest, LatestFirstNoDuplicatesTenAtMostAndKeptOnDisk) {
    test::TempDir dir;
    app::RecentFileList list;
    // Twelve additions leave f11 down to f2, so f3 is still listed when its other spelling
    // arrives.
    for (int i = 0; i < 12; ++i) list.Add("C:\\f" + std::to_string(i) + ".txt");
    list.Add("c:\\F3.TXT");  // the same file in other case moves to the top
    // A name with a line break is refused; otherwise it would stand first below.
    list.Add("C:\\bad\nname");
    ASSERT_EQ(list.entries().size(), 10u);
    EXPECT_EQ(list.entries()[0], "c:\\F3.TXT");
    EXPECT_EQ(list.entries()[1], "C:\\f11.txt");
    for (const std::string& e : list.entries()) EXPECT_NE(e, "C:\\f3.txt");

    ASSERT_EQ(list.Save("D:" + dir.path() + "/recent.txt"), 0);
    app::RecentFileList again;
    again.Load("D:" + dir.path() + "/recent.txt");
    EXPECT_EQ(again.entries(), list.entries());
    // Loading a file that does not exist leaves the list empty.
    app::RecentFileList missing;
    missing.Load("D:" + dir.path() + "/none.txt");
    EXPECT_TRUE(missing.entries().empty());
}

}  // namespace
