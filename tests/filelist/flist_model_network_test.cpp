// The list's network walk against a real Samba server on 127.0.0.1 in a
// network namespace of the test's own: the server level from a network
// slot, its shares, the slot's and the dialog's logins, a share folder
// and a file opened from it.
#include "doc_dispatcher.h"
#include "flist_fixture.h"

#include "doc/net_login_prompt.h"
#include "platform/encoding.h"
#include "platform/message_box.h"
#include "platform/net_resources.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/smb_server.h"

#include <sys/stat.h>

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
        if (!test::smbdAvailable()) GTEST_SKIP() << "smbd is not installed";
        if (!test::enterPrivateNetwork()) GTEST_SKIP() << "no network namespace (needs root)";
        ListFixture::SetUp();
        platform::netOptions() = {};
        platform::netOptions().timeoutMs = 3000;
        ::mkdir((data / "sub").c_str(), 0755);
        test::writeHostFile(data / "a.txt", platform::utf8ToSjis("共有のテキスト\r\n"));
        test::writeHostFile(data / "sub/b.bin", std::string(4096, 'b'));
        ::chmod(data.path().c_str(), 0755);
        server = std::make_unique<test::SmbServer>(
            std::vector<test::SmbShare>{{"docs", data.path(), "Documents", false}, {"pub", data.path(), "Public", true}},
            "secret");
        doc->login_prompt = &login;
        dispatcher = std::make_unique<test::DocDispatcher>(*doc);
        doc->services = dispatcher.get();
        start("C:", "C:");
    }
    void TearDown() override {
        if (server) platform::WNetCancelConnection2("\\\\127.0.0.1", 0, true);
        if (doc) ListFixture::TearDown();
    }

    // A network slot for `letter` on 127.0.0.1 with the login given.
    void slot(char letter, const std::string& password) {
        doc->sys_val[31 + (letter - 'J')] =
            std::string(1, letter) + ":~srv~/127.0.0.1;USER=" + server->user() + ";PWRD=" + password;
    }
    // Opens a row by name, as a double click does.
    void open(const std::string& name) {
        const int row = pane1->rowOf(name);
        ASSERT_GT(row, 0) << name;
        pane1->cursor_index = row;
        pane1->OnLButtonDblClk(0, POINT{0, 0});
    }
    // The server level of a network slot, reached from the drive list.
    void enterSlot(char letter) {
        pane1->OnDriveList();
        open(std::string(1, letter) + ":+srv");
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

    // Nothing mounted it: a change on it says so and changes nothing.
    pane1->cursor_index = pane1->rowOf("b.bin");
    pane1->entry_marked[static_cast<std::size_t>(pane1->cursor_index)] = 1;
    for (auto command : {&FlistModel::OnDelete, &FlistModel::OnNewFolder, &FlistModel::OnRename}) {
        ui.answerNext(platform::IDOK);
        (pane1.get()->*command)();
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_NE(ui.boxes().back().text.find(platform::utf8ToSjis("マウント")), std::string::npos);
    }
    EXPECT_TRUE(test::hostFileExists(data / "sub/b.bin"));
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
    slot('L', "");
    doc->sys_val[31 + ('L' - 'J')] = "L:~dead~/127.0.0.2;USER=;PWRD=";
    pane1->OnDriveList();
    open("L:+dead");
    EXPECT_TRUE(login.asked.empty()) << "a server that does not answer asks for no login";
    ASSERT_FALSE(pane1->titles.empty());
    EXPECT_EQ(pane1->titles.back(), res::LoadString(res::kStrCannotOpenFolder));
}

}  // namespace
