// The list's network walk against a real Samba server on 127.0.0.1 in a
// network namespace of the test's own: the server level from a network
// slot, its shares, the slot's and the dialog's logins, a share folder
// and a file opened from it.
#include "doc_dispatcher.h"
#include "flist_fixture.h"

#include "doc/net_login_prompt.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/net_resources.h"
#include "platform/shown_name.h"
#include "platform/vk_codes.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/smb_server.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>

namespace {

using Names = std::vector<std::string>;

// The login dialog, answered from a script: each answer is a password, or
// nothing for Cancel. The user it was asked with is recorded.
struct ScriptedLogin : doc::NetLoginPrompt {
    bool AskLogin(std::string& user, std::string& password) override {
        asked.push_back(user);
        if (answers.empty() || !answers.front()) {
            if (!answers.empty()) answers.pop_front();
            return false;
        }
        password = *answers.front();
        answers.pop_front();
        return true;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> asked;
};

class ListNetwork : public test::ListFixture {
protected:
    void SetUp() override {
        // smbd forks a worker for each connection: on a busy machine that
        // takes seconds, so replies get a generous wait.
        if (const std::string why = test::enterSmbTest(20000); !why.empty()) GTEST_SKIP() << why;
        ListFixture::SetUp();
        ::mkdir((data / "sub").c_str(), 0755);
        test::writeHostFile(data / "a.txt", platform::utf8ToSjis("共有のテキスト\r\n"));
        test::writeHostFile(data / "sub/b.bin", std::string(4096, 'b'));
        ::chmod(data.path().c_str(), 0755);
        startServer();
        doc->login_prompt = &login;
        dispatcher = std::make_unique<test::DocDispatcher>(*doc);
        doc->services = dispatcher.get();
        file("local.txt", "local");
        start("C:", "C:");
    }
    void TearDown() override {
        if (server) platform::WNetCancelConnection2("\\\\127.0.0.1", 0, true);
        if (doc) ListFixture::TearDown();
    }

    // The settings entry of a network slot: J to Q are 31 to 38, R to U 40 to 43.
    static int slotEntry(char letter) { return letter <= 'Q' ? 31 + (letter - 'J') : 40 + (letter - 'R'); }
    // A network slot for `letter` on 127.0.0.1 with the login given.
    void slot(char letter, const std::string& password) {
        doc->sys_val[slotEntry(letter)] =
            std::string(1, letter) + ":~srv~/127.0.0.1;USER=" + server->user() + ";PWRD=" + password;
    }
    // The shares of the test's server; `printerDocs` serves "docs" as a print queue.
    void startServer(bool printerDocs = false) {
        server.reset();
        server = std::make_unique<test::SmbServer>(
            std::vector<test::SmbShare>{{"docs", data.path(), "Documents", false, printerDocs},
                                        {"pub", data.path(), "Public", true}},
            "secret");
    }
    // Opens a row by name, as a double click does.
    static void open(test::TestPane& pane, const std::string& name) {
        const int row = pane.rowOf(name);
        ASSERT_GT(row, 0) << name;
        pane.cursor_index = row;
        pane.OnLButtonDblClk(0, POINT{0, 0});
    }
    void open(const std::string& name) { open(*pane1, name); }
    // The server level of a network slot, reached from the drive list.
    static void enterSlot(test::TestPane& pane, char letter) {
        pane.OnDriveList();
        open(pane, std::string(1, letter) + ":+srv");
    }
    void enterSlot(char letter) { enterSlot(*pane1, letter); }
    // A command through the pane's command map, as the router sends it:
    // only when its update handler enables it.
    static void run(test::TestPane& pane, int command) {
        platform::CmdUI state;
        state.id = command;
        ASSERT_TRUE(pane.commands().update(state)) << command;
        ASSERT_TRUE(state.enabled) << command;
        pane.commands().dispatch(command);
    }

    test::TempDir data;
    std::unique_ptr<test::SmbServer> server;
    ScriptedLogin login;
    std::unique_ptr<test::DocDispatcher> dispatcher;
};

TEST_F(ListNetwork, ASlotsServerListsItsSharesAndTheSlotsLoginOpensAShare) {
    slot('J', "secret");
    enterSlot('J');
    EXPECT_EQ(pane1->name(0), "..");
    EXPECT_EQ(pane1->names(), (Names{"docs", "pub"})) << "the enumeration order";
    EXPECT_EQ(pane1->net_entry_remote[0], "\\\\127.0.0.1\\docs");

    open("docs");
    EXPECT_TRUE(login.asked.empty()) << "the slot's login is used";
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt"}));
    const int a = pane1->rowOf("a.txt");
    EXPECT_EQ(pane1->entry_size[static_cast<std::size_t>(a)], 16) << "its Shift-JIS bytes";
    EXPECT_GT(pane1->entry_extra[static_cast<std::size_t>(a)], 1700000000) << "the server's time";

    open("sub");
    EXPECT_EQ(pane1->names(), (Names{"b.bin"}));
    EXPECT_EQ(pane1->entry_size[static_cast<std::size_t>(pane1->rowOf("b.bin"))], 4096);

}

TEST_F(ListNetwork, AFileOfAShareOpensThroughACopyInTheWorkFolder) {
    slot('J', "secret");
    enterSlot('J');
    open("docs");
    pane1->cursor_index = pane1->rowOf("a.txt");
    pane1->OpenEntryInViewer(pane1->cursor_index, 0, 0);
    const std::string shown(doc->text_buf.data(), static_cast<std::size_t>(doc->text_len));
    EXPECT_NE(shown.find(platform::utf8ToSjis("共有のテキスト")), std::string::npos);
}

TEST_F(ListNetwork, ARefusedLoginAsksCancelStaysUpAndTheRightPasswordOpens) {
    slot('K', "");
    enterSlot('K');
    ASSERT_EQ(pane1->names(), (Names{"docs", "pub"}));
    const std::string serverLevel = pane1->cur_dir;

    login.answers = {std::nullopt};
    open("docs");
    ASSERT_EQ(login.asked, (Names{server->user()})) << "asked with the slot's user";
    EXPECT_EQ(pane1->cur_dir, serverLevel) << "Cancel leaves the pane one level up";
    EXPECT_EQ(pane1->names(), (Names{"docs", "pub"})) << "without a rebuild";

    login.answers = {std::string("secret")};
    open("docs");
    EXPECT_EQ(login.asked.size(), 2u);
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt"}));
}

TEST_F(ListNetwork, AGuestShareOpensWithoutALoginAndADeadServerEndsWithoutOne) {
    slot('K', "");
    enterSlot('K');
    open("pub");
    EXPECT_TRUE(login.asked.empty());
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt"}));

    server->stop();
    doc->sys_val[slotEntry('L')] = "L:~dead~/127.0.0.2;USER=;PWRD=";
    pane1->OnDriveList();
    open("L:+dead");
    EXPECT_TRUE(login.asked.empty()) << "a server that does not answer asks for no login";
    ASSERT_FALSE(pane1->titles.empty());
    EXPECT_EQ(pane1->titles.back(), res::LoadString(res::kStrCannotOpenFolder));
}

TEST_F(ListNetwork, EachOfTheTwelveSlotsGivesItsLoginToTheShares) {
    for (const char letter : {'J', 'Q', 'R', 'U'}) {
        SCOPED_TRACE(letter);
        platform::WNetCancelConnection2("\\\\127.0.0.1", 0, true);
        slot(letter, "secret");
        enterSlot(letter);
        open("docs");
        EXPECT_TRUE(login.asked.empty()) << "the slot's login is used";
        EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt"}));
        doc->sys_val[slotEntry(letter)].clear();
    }
}

TEST_F(ListNetwork, AShareWhoseTypeChangedReconnectsAsAnyTypeAndOpens) {
    startServer(true);
    slot('J', "secret");
    enterSlot('J');
    ASSERT_EQ(pane1->names(), (Names{"docs", "pub"}));
    // The server now serves "docs" as a folder: the record the level gave
    // still says printer, so the open refuses it until it is reconnected.
    startServer(false);
    pane1->titles.clear();
    open("docs");
    EXPECT_TRUE(login.asked.empty());
    EXPECT_EQ(pane1->net_res.type, platform::RESOURCETYPE_ANY);
    EXPECT_EQ(std::count(pane1->titles.begin(), pane1->titles.end(), res::LoadString(res::kStrCannotOpenFolder)), 0)
        << "the share is reached, not given up";
    EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt"}));
}

// Every command that would write through a share nothing has mounted, from
// the share's pane or into it from a local one: one box that says the share
// must be mounted, and nothing changed on either side.
TEST_F(ListNetwork, ChangesOnAnUnmountedShareSayItMustBeMountedAndChangeNothing) {
    const struct {
        int command;
        bool fromShare;  // run in the pane that shows the share
    } cases[] = {
        {res::kCmdDelete, true},     {res::kCmdRename, true},     {res::kCmdNewFolder, true},
        {res::kCmdNewFile, true},    {res::kCmdMoveFiles, true},  {res::kCmdCopyFiles, false},
        {res::kCmdMoveFiles, false},
    };
    slot('J', "secret");
    pane1->OnActivateView(FALSE);
    pane2->OnActivateView(TRUE);
    enterSlot(*pane2, 'J');
    open(*pane2, "docs");
    open(*pane2, "sub");
    ASSERT_EQ(pane2->names(), (Names{"b.bin"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        test::TestPane& pane = c.fromShare ? *pane2 : *pane1;
        (c.fromShare ? *pane1 : *pane2).OnActivateView(FALSE);
        pane.OnActivateView(TRUE);
        const int row = pane.rowOf(c.fromShare ? "b.bin" : "local.txt");
        ASSERT_GT(row, 0);
        pane.cursor_index = row;
        pane.entry_marked[static_cast<std::size_t>(row)] = 1;
        pane.window.answer = "new";
        const std::size_t boxes = ui.boxes().size();
        ui.answerNext(platform::IDOK);
        run(pane, c.command);
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << "one box";
        EXPECT_NE(ui.boxes().back().text.find(platform::utf8ToSjis("マウント")), std::string::npos);
        EXPECT_EQ(test::readHostFile(data / "sub/b.bin"), std::string(4096, 'b'));
        EXPECT_EQ(test::readHostFile(home / "local.txt"), "local");
        EXPECT_FALSE(test::hostFileExists(data / "sub/new"));
        EXPECT_FALSE(test::hostFileExists(data / "sub/local.txt"));
        EXPECT_FALSE(test::hostFileExists(home / "b.bin"));
        pane.entry_marked[static_cast<std::size_t>(row)] = 0;
    }

    // A drop into the share's list, and a zip archive on it opened with
    // Return (it is extracted beside itself), ask for the mount the same way.
    test::writeHostFile(data / "sub/pack.zip", "PK");
    pane1->OnActivateView(FALSE);
    pane2->OnActivateView(TRUE);
    const std::size_t boxes = ui.boxes().size();
    ui.answerNext(platform::IDOK);
    pane2->OnDropFiles({"C:\\local.txt"});
    pane2->OnKeyDown(platform::VK_BACK, 0, 0);  // read again: up and back into "sub"
    open(*pane2, "sub");
    const int zip = pane2->rowOf("pack.zip");
    ASSERT_GT(zip, 0);
    for (int moves = 0; pane2->cursor_index < zip && moves < zip; ++moves) pane2->OnKeyDown(platform::VK_DOWN, 0, 0);
    ASSERT_EQ(pane2->cursor_index, zip);
    ui.answerNext(platform::IDOK);
    pane2->OnKeyDown(platform::VK_RETURN, 0, 0);
    ASSERT_EQ(ui.boxes().size(), boxes + 2);
    for (std::size_t at = boxes; at < ui.boxes().size(); ++at)
        EXPECT_NE(ui.boxes()[at].text.find(platform::utf8ToSjis("マウント")), std::string::npos);
    EXPECT_FALSE(test::hostFileExists(data / "sub/local.txt"));
    EXPECT_FALSE(test::hostFileExists(data / "sub/pack_DIR"));
}

// A file copied out of a share nothing has mounted arrives whole with the
// server's time; a folder tree is only copied out once the share is mounted.
TEST_F(ListNetwork, FilesAreCopiedOutOfAnUnmountedShareFoldersNot) {
    const timespec serverTime[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (data / "sub/b.bin").c_str(), serverTime, 0), 0);
    slot('J', "secret");
    enterSlot('J');
    open("docs");
    const int folder = pane1->rowOf("sub");
    ASSERT_GT(folder, 0);
    pane1->entry_marked[static_cast<std::size_t>(folder)] = 1;
    pane1->cursor_index = folder;
    ui.answerNext(platform::IDOK);
    run(*pane1, res::kCmdCopyFiles);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes().back().text.find(platform::utf8ToSjis("マウント")), std::string::npos);
    EXPECT_FALSE(test::hostFileExists(home / "sub"));

    open("sub");
    const int file = pane1->rowOf("b.bin");
    ASSERT_GT(file, 0);
    pane1->entry_marked[static_cast<std::size_t>(file)] = 1;
    pane1->cursor_index = file;
    ui.answerNext(platform::IDOK);  // the question naming the one file
    run(*pane1, res::kCmdCopyFiles);
    EXPECT_EQ(test::readHostFile(home / "b.bin"), std::string(4096, 'b'));
    struct stat st {};
    ASSERT_EQ(::stat((home / "b.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1600000000) << "the server's time";
    EXPECT_EQ(pane2->rowOf("b.bin") > 0, true) << "the other list shows the copy";
}

// Share names with the trail byte 0x5C, and two names CP932 shows alike
// (‾ is '~' there): each is a row of its own, the folder 表 opens, and
// copying the rows out fetches each file under its own name.
TEST_F(ListNetwork, EveryShareNameIsARowOfItsOwnAndCopiesOutItsOwnFile) {
    const Names hostNames = {"表示.txt", "x‾y.txt", "x~y.txt"};
    for (const std::string& name : hostNames) test::writeHostFile(data / name, name);
    ::mkdir((data / "表").c_str(), 0755);
    test::writeHostFile(data / "表/中.txt", "inside");
    slot('J', "secret");
    enterSlot('J');
    open("docs");
    open(platform::utf8ToSjis("表"));
    EXPECT_EQ(pane1->names(), (Names{platform::utf8ToSjis("中.txt")}));
    pane1->OnKeyDown(platform::VK_BACK, 0, 0);

    Names rows = pane1->names();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end()) << "no name is shown twice";
    EXPECT_EQ(rows.size(), 6u) << "sub, a.txt, the folder and the three files";
    std::fill(pane1->entry_marked.begin(), pane1->entry_marked.end(), 0);  // the folder opened before is marked
    for (const std::string& name : hostNames) {
        const int row = pane1->rowOf(platform::shownName(name));
        ASSERT_GT(row, 0) << name;
        pane1->entry_marked[static_cast<std::size_t>(row)] = 1;
        pane1->cursor_index = row;
    }
    ui.answerNext(platform::IDOK);
    run(*pane1, res::kCmdCopyFiles);
    for (const std::string& name : hostNames) EXPECT_EQ(test::readHostFile(home / name), name);
}

// Connecting a share nothing has mounted: a mount the desktop already has
// is read as a local folder; otherwise gio is asked, and where gio is
// missing or cannot mount (no desktop mount service here), the share is
// read through the network source as before.
TEST_F(ListNetwork, AShareIsReadOnTheDesktopsMountElseThroughTheNetwork) {
    test::TempDir runtime, noPrograms;
    test::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
    const std::string fullPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const struct {
        const char* label;
        std::string path;
        bool desktopMount;
    } cases[] = {
        {"no gio on PATH", noPrograms.path(), false},
        {"gio that cannot mount", fullPath, false},
        {"mounted by the desktop", fullPath, true},
    };
    slot('J', "secret");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::ScopedEnv pathEnv("PATH", c.path);
        const std::string mount = runtime / "gvfs/smb-share:server=127.0.0.1,share=docs,user=tester";
        if (c.desktopMount) {
            ::mkdir((runtime / "gvfs").c_str(), 0700);
            ::mkdir(mount.c_str(), 0700);
            test::writeHostFile(mount + "/mounted.txt", "m");
        }
        enterSlot('J');
        open("docs");
        EXPECT_TRUE(login.asked.empty());
        if (c.desktopMount) {
            EXPECT_EQ(pane1->names(), (Names{"mounted.txt"}));
            EXPECT_EQ(pane1->cur_dir, platform::toSystemPath(mount)) << "a local folder";
        } else {
            EXPECT_EQ(pane1->names(), (Names{"sub", "a.txt"}));
            EXPECT_EQ(pane1->cur_dir, "\\\\127.0.0.1\\docs");
        }
    }
}

}  // namespace
