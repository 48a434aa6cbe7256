// Renaming and creating entries on a real FTP server on 127.0.0.1: a name
// that is there already is refused before anything is sent, so no server
// rename or upload can replace a file.
#include "flist_fixture.h"
#include "open_recorder.h"

#include "platform/message_box.h"
#include "platform/vk_codes.h"
#include "support/ftp_server.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

using namespace platform;

// Stands in for the rename dialog: it overwrites the offered name with the scripted one and
// confirms. The other fields go back just as they came in.
struct AnswerRename : filelist::RenamePrompt {
    bool AskRename(filelist::RenameFields& fields) override {
        fields.name = name;
        return true;
    }
    std::string name;
};

class FtpEntries : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        doc->services = &opens;
        // Sort code 5 is names ascending, so Home lands on a.txt and names() has a fixed order to
        // compare with.
        doc->sort_1 = doc->sort_2 = 5;
        test::writeHostFile(served / "a.txt", "A");
        test::writeHostFile(served / "b.txt", "B");
    }
    void showServer() {
        // The port and login are read from the running server, so this entry is built at run time.
        // It has to be in place before start() opens X:.
        doc->sys_val[26] = "X:~0srv~/127.0.0.1:" + std::to_string(server.port()) + ";BASE=/;USER=" +
                           server.options().user + ";PWRD=" + server.options().password;
        start("X:", "C:");
        ASSERT_EQ(pane1->on_ftp, 1);
        ASSERT_EQ(doc->ftp_connected, 1);
        pane1->rename_prompt = &rename;
        // Home marks the first entry alone, and that mark is what the next rename works on.
        pane1->OnKeyDown(VK_HOME, 1, 0);
    }
    test::TempDir served;
    // Members are built in declaration order and destroyed in reverse, so the folder has to stand
    // above the server that serves it.
    test::FtpServer server{{.root = served.path()}};
    test::OpenRecorder opens;
    AnswerRename rename;
};

TEST_F(FtpEntries, TheServerRenamesButNeverOntoAnExistingName) {
    showServer();
    ASSERT_EQ(pane1->name(pane1->cursor_index), "a.txt");
    rename.name = "b.txt";
    // Queued before the call, because the refusal box comes up inside OnRename().
    ui.answerNext(IDOK);
    pane1->OnRename();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadString(res::kStrCannotRename));
    // The contents are compared, not just the names: a replaced b.txt would hold "A".
    EXPECT_EQ(test::readHostFile(served / "b.txt"), "B");
    EXPECT_EQ(test::readHostFile(served / "a.txt"), "A");

    pane1->OnKeyDown(VK_HOME, 1, 0);
    rename.name = "c.txt";
    pane1->OnRename();
    EXPECT_EQ(test::readHostFile(served / "c.txt"), "A");
    EXPECT_FALSE(test::hostFileExists(served / "a.txt"));
    EXPECT_EQ(pane1->names(), (std::vector<std::string>{"b.txt", "c.txt"}));

    // A bulk rename of the marked names goes to the server too.
    pane1->OnKeyDown(VK_HOME, 1, 0);
    // The first character is the separator, so this reads as "b becomes d": the marked b.txt turns
    // into d.txt. c.txt is not marked and stays.
    rename.name = ":b:d";
    const std::size_t boxes = ui.boxes().size();
    pane1->OnRename();
    EXPECT_EQ(ui.boxes().size(), boxes);
    EXPECT_EQ(test::readHostFile(served / "d.txt"), "B");
    EXPECT_EQ(pane1->names(), (std::vector<std::string>{"c.txt", "d.txt"}));
}

TEST_F(FtpEntries, NewFilesAndFoldersOnTheServerNeverReplace) {
    showServer();
    pane1->window.answer = "a.txt";
    ui.answerNext(IDOK);
    pane1->OnNewFile();
    EXPECT_EQ(ui.boxes().back().caption, res::LoadString(res::kStrNewFileItem));
    EXPECT_EQ(test::readHostFile(served / "a.txt"), "A");

    pane1->window.answer = "new.txt";
    pane1->OnNewFile();
    EXPECT_TRUE(test::hostFileExists(served / "new.txt"));
    EXPECT_EQ(test::readHostFile(served / "new.txt"), "");
    EXPECT_FALSE(test::hostFileExists(prog / "TMP/Pelkad_new.txt")) << "the upload's work file is gone";
    ASSERT_FALSE(opens.opens.empty());
    // A newly made file is opened at once, under its path on the pane's drive and not its path on
    // the host.
    EXPECT_EQ(opens.opens.back().path, "X:\\new.txt");

    pane1->window.answer = "sub";
    pane1->OnNewFolder();
    EXPECT_TRUE(std::filesystem::is_directory(served / "sub"));
    // The one box is the refusal for a.txt, so making new.txt and sub raised none.
    EXPECT_EQ(ui.boxes().size(), 1u);
}

}  // namespace
