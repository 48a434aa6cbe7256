// User folders from a user-dirs.dirs fixture, and the "C:\Users\<user>\"
// paths that name them.
#include "platform/user_folders.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Points HOME and XDG_CONFIG_HOME at two temporary folders, so the lookups meet this fixture's
// user-dirs.dirs and not the one of whoever runs the tests.
class UserFoldersTest : public ::testing::Test {
protected:
    // The folders stand before the two environment guards because members are initialised in this
    // order and the guards' initialisers read the folders' paths.
    test::TempDir home, config;
    test::ScopedEnv homeEnv{"HOME", home.path()};
    test::ScopedEnv configEnv{"XDG_CONFIG_HOME", config.path()};

    void SetUp() override {
        // The four entries differ in form: below $HOME, absolute with a trailing slash that the
        // result drops, with escaped quotes, and relative, which counts as no entry.
        test::writeHostFile(config / "user-dirs.dirs",
                            "# written by xdg-user-dirs-update\n"
                            "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                            "XDG_DOCUMENTS_DIR=\"/data/docs/\"\n"
                            "XDG_MUSIC_DIR=\"$HOME/My \\\"Music\\\"\"\n"
                            "XDG_VIDEOS_DIR=\"relative/ignored\"\n");
    }
};

TEST_F(UserFoldersTest, EntriesOfTheUserDirsFileElseTheEnglishName) {
    using platform::UserFolder;
    struct Case {
        UserFolder folder;
        std::string host;
    } cases[] = {
        {UserFolder::Desktop, home / "Schreibtisch"},
        {UserFolder::Documents, "/data/docs"},
        {UserFolder::Music, home / "My \"Music\""},
        {UserFolder::Videos, home / "Videos"},  // not an absolute or $HOME form
        {UserFolder::Pictures, home / "Pictures"},
        {UserFolder::Downloads, home / "Downloads"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::userFolderHost(c.folder), c.host);
}

TEST_F(UserFoldersTest, OnlyTheUsersOwnFolderPathsAreSplit) {
    const std::string user = platform::userName();
    ASSERT_FALSE(user.empty());
    // The folder name matches in any letter case, and the rest keeps its leading backslash.
    auto split = platform::splitUserFolderPath("C:\\Users\\" + user + "\\desktop\\a\\b.txt");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->first, home / "Schreibtisch");
    EXPECT_EQ(split->second, "\\a\\b.txt");
    split = platform::splitUserFolderPath("c:\\USERS\\" + user + "\\Documents");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->first, "/data/docs");
    EXPECT_EQ(split->second, "");
    const std::string users = "C:\\Users\\" + user;
    // Near misses: a longer folder name, a longer user name, no folder after the user, another
    // drive, and no Users part.
    for (std::string path : {users + "\\Desktop2\\a", users + "x\\Desktop", users,
                             "D:\\Users\\" + user + "\\Desktop", std::string("C:\\Desktop")})
        EXPECT_FALSE(platform::splitUserFolderPath(path)) << path;
}

}  // namespace
