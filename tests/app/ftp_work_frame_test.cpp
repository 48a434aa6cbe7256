// The list's work on an FTP folder inside the real program, against a real
// FTP server on 127.0.0.1: deleting the marked files (and a refused delete
// shown with the server's answer), the bulk and cipher renames of the
// marked names, search in files through the server's folders, and the
// batch cipher over the server's tree.
#include "app/find_in_files_dlg.h"
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "app/rename_dlg.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/ftp_server.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class FtpWorkInTheProgram : public test::ProgramFixture {
protected:
    // The program with list 1 on the server's root (FTP slot 1 on W:),
    // its entries in name order.
    void startOnTheServer(test::FtpServerOptions options = {}) {
        options.root = served.path();
        server = std::make_unique<test::FtpServer>(options);
        ASSERT_TRUE(app.InitInstance());
        frame = app.frame();
        CPkdDoc& doc = *app.document();
        doc.sys_val[kSysFtp1] = "W:~2srv~/127.0.0.1:" + std::to_string(server->port()) + ";BASE=/;USER=" +
                                server->options().user + ";PWRD=" + server->options().password;
        doc.SaveSysSettings();
        doc.sys_val[kSysFtp1].clear();
        doc.LoadSettings();
        frame->ActivateListPane(0, 0);
        ASSERT_TRUE(frame->router().route(res::kCmdFtp1));
        ASSERT_EQ(list().cur_dir, "W:");
        for (int i = 0; i < 3 && list().sort_mode != 5; ++i) frame->router().route(res::kCmdSortByName);
        ASSERT_EQ(list().sort_mode, 5);
    }
    void TearDown() override {
        if (app.document()) app.document()->CloseInternet();
        app.ExitInstance();
        ProgramFixture::TearDown();
    }
    FlistModel& list() { return frame->ListPane(1)->model(); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int row = 1; row < list().entry_count - 1; ++row) out.push_back(FlistModel::GetNameSlot(list().name_slots_1, row));
        return out;
    }
    // The cursor (and the mark) onto row 1, then Shift+Down marks more.
    void markFromTheTop(int count) {
        list().cursor_index = 0;
        QTest::keyClick(frame->ListPane(1), Qt::Key_Down);
        for (int i = 1; i < count; ++i) QTest::keyClick(frame->ListPane(1), Qt::Key_Down, Qt::ShiftModifier);
    }

    // Every file below the served folder with its bytes.
    std::map<std::string, std::string> servedFiles() {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(served.path()))
            if (e.is_regular_file()) out[e.path().lexically_relative(served.path()).string()] = test::readHostFile(e.path());
        return out;
    }
    // A batch cipher command on everything listed: Yes to the question
    // whether the sources go, then OK to `more` boxes, whose texts are kept.
    std::vector<std::string> runBatchOnAll(int id, int more = 0) {
        std::vector<std::string> texts;
        test::ModalDriver boxes;
        for (int i = 0; i <= more; ++i)
            boxes.then<QMessageBox>([&texts, i](QMessageBox& box) {
                texts.push_back(box.text().toStdString());
                box.button(i == 0 ? QMessageBox::Yes : QMessageBox::Ok)->click();
            });
        EXPECT_TRUE(frame->router().route(res::kCmdSelectAllEntries));
        EXPECT_TRUE(frame->router().route(id));
        EXPECT_TRUE(boxes.done()) << "a box that was to come did not";
        return texts;
    }

    test::TempDir served;
    std::unique_ptr<test::FtpServer> server;
    CPkdApp app{{}, ""};
    CMainFrame* frame = nullptr;
};

TEST_F(FtpWorkInTheProgram, TheDeleteKeyDeletesExactlyTheMarkedNamesAndShowsTheServersRefusal) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "keep.txt"}) test::writeHostFile(served / name, name);
    startOnTheServer();
    ASSERT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "keep.txt"}));
    EXPECT_TRUE(frame->router().update(res::kCmdDelete).enabled);
    EXPECT_FALSE(frame->router().update(res::kCmdSaveJoined).enabled) << "a server's files are not joined";
    markFromTheTop(3);
    // b.txt goes behind the list's back: the server refuses its delete.
    ::unlink((served / "b.txt").c_str());
    test::EveryBoxYes boxes;
    QTest::keyClick(frame->ListPane(1), Qt::Key_Delete);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_TRUE(boxes.texts[0].startsWith("3")) << "one question for the three marked files";
    EXPECT_TRUE(boxes.texts[1].contains("W:\\b.txt")) << boxes.texts[1].toStdString();
    EXPECT_TRUE(boxes.texts[1].contains("550")) << "the server's answer: " << boxes.texts[1].toStdString();
    EXPECT_EQ(names(), (std::vector<std::string>{"<Deleted> : a.txt", "b.txt", "<Deleted> : c.txt", "keep.txt"}));
    EXPECT_EQ(test::filesIn(served.path()), std::vector<std::string>{served / "keep.txt"});
}

TEST_F(FtpWorkInTheProgram, TheBulkRenameRenamesTheMarkedNamesOnTheServer) {
    for (const char* name : {"a1.txt", "a2.txt", "b.txt"}) test::writeHostFile(served / name, name);
    startOnTheServer();
    markFromTheTop(3);
    test::ModalDriver dialogs;
    dialogs.then<CRenameDlg>([](CRenameDlg& dlg) {
        dlg.SetDlgItemText(1003, ":a:z");
        dlg.OnOK();
    });
    ASSERT_TRUE(frame->router().route(res::kCmdRename));
    ASSERT_TRUE(dialogs.done());
    EXPECT_EQ(test::readHostFile(served / "z1.txt"), "a1.txt");
    EXPECT_EQ(test::readHostFile(served / "z2.txt"), "a2.txt");
    EXPECT_EQ(test::filesIn(served.path()), (std::vector<std::string>{served / "b.txt", served / "z1.txt", served / "z2.txt"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"b.txt", "z1.txt", "z2.txt"})) << "the list was read again";
}

TEST_F(FtpWorkInTheProgram, SearchInFilesFindsAJapaneseWordInTheServersFilesAndFolders) {
    ::mkdir((served / "docs").c_str(), 0755);
    ::mkdir((served / "docs/sub").c_str(), 0755);
    test::writeHostFile(served / "docs/a.txt", platform::utf8ToSjis("設定ファイルを読む\r\n"));
    test::writeHostFile(served / "docs/sub/b.txt", platform::utf8ToSjis("一行目\r\n別のファイル\r\n"));
    test::writeHostFile(served / "docs/c.txt", "nothing to find here\r\n");
    test::writeHostFile(served / "top.txt", platform::utf8ToSjis("ファイル一覧\r\n"));
    startOnTheServer();
    ASSERT_TRUE(frame->router().route(res::kCmdSelectAllEntries));
    test::ModalDriver dialogs;
    dialogs.then<CFindInFilesDlg>([](CFindInFilesDlg& dlg) {
        dlg.SetDlgItemText(1036, platform::utf8ToSjis("ファイル"));
        dlg.CheckDlgButton(1041, 1);
        dlg.OnOK();
    });
    QTest::keyClick(frame->ListPane(1), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(dialogs.done());
    EXPECT_EQ(list().find_hits, 3);
    const std::string pane = frame->TextPane()->control().GetWindowText();
    for (const char* hit : {"W:\\docs\\a.txt::1&", "W:\\docs\\sub\\b.txt::2&", "W:\\top.txt::1&"})
        EXPECT_NE(pane.find(hit), std::string::npos) << hit << " in\n" << pane;
    EXPECT_EQ(pane.find("c.txt"), std::string::npos);
}

// "@Enc" gives the marked names on the server their enciphered form,
// which the list shows as the server sends it; the document reads each
// back as the plain name it came from. The files' bytes never change.
TEST_F(FtpWorkInTheProgram, TheCipherRenameEnciphersTheMarkedNamesOnTheServer) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) test::writeHostFile(served / name, name);
    startOnTheServer();
    CPkdDoc& doc = *app.document();
    doc.sys_val[kSysCipherKey] = "TOMBALUXqW3e1234";
    markFromTheTop(2);
    test::ModalDriver dialogs;
    dialogs.then<CRenameDlg>([](CRenameDlg& dlg) {
        dlg.SetDlgItemText(1003, "@Enc");
        dlg.OnOK();
    });
    ASSERT_TRUE(frame->router().route(res::kCmdRename));
    ASSERT_TRUE(dialogs.done());
    std::map<std::string, std::string> plainNames;
    for (const auto& [name, bytes] : servedFiles()) plainNames[doc.SwitchCipheredName("W:\\" + name, 1)] = bytes;
    EXPECT_EQ(plainNames, (std::map<std::string, std::string>{
                              {"W:\\a@Enc.txt", "a.txt"}, {"W:\\b@Enc.txt", "b.txt"}, {"W:\\c.txt", "c.txt"}}));
    std::vector<std::string> onServer;
    for (const auto& [name, bytes] : servedFiles()) onServer.push_back(name);
    EXPECT_EQ(names(), onServer) << "the list was read again";
}

// The batch cipher on the server's tree: every file but the program is
// enciphered in place of its source, another key deciphers nothing and
// deletes nothing (each file says why), and the right key gives every
// byte back.
TEST_F(FtpWorkInTheProgram, TheBatchCipherConvertsTheServersTreeAndAWrongKeyLeavesIt) {
    std::filesystem::create_directories(served / "sub");
    test::writeHostFile(served / "a.txt", "alpha text");
    test::writeHostFile(served / "pic.png", "\x89PNG\r\n\x1A\n png bytes");
    test::writeHostFile(served / "setup.exe", "MZ program");
    test::writeHostFile(served / "sub/b.txt", std::string(5000, 'b'));
    const auto before = servedFiles();
    startOnTheServer();
    CPkdDoc& doc = *app.document();
    doc.sys_val[kSysCipherKey] = "TOMBALUXqW3e1234";
    runBatchOnAll(res::kCmdCipherAll);
    const auto enciphered = servedFiles();
    std::vector<std::string> made;
    for (const auto& [name, bytes] : enciphered) made.push_back(name);
    EXPECT_EQ(made, (std::vector<std::string>{"a.-txt", "pic.+png", "setup.exe", "sub/b.-txt"}));

    doc.sys_val[kSysCipherKey] = "TOMBALUXzR7k5678";
    const std::vector<std::string> texts = runBatchOnAll(res::kCmdDecipherAll, 3);
    EXPECT_EQ(servedFiles(), enciphered);
    ASSERT_EQ(texts.size(), 4u);
    const std::string wrongKey = platform::sjisToUtf8(res::LoadStringWith(res::kStrWrongCipherKey, "W:\\pic.+png"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), wrongKey), 1) << "the picture tells it by its signature";

    doc.sys_val[kSysCipherKey] = "TOMBALUXqW3e1234";
    runBatchOnAll(res::kCmdDecipherAll);
    EXPECT_EQ(servedFiles(), before);
}

// A server that lists a name leading out of its folder gets nothing done
// with it: the file it points at stays as it is, and nothing is written
// beside it.
TEST_F(FtpWorkInTheProgram, TheBatchCipherPassesOverAServerNameThatLeadsOutOfItsFolder) {
    test::TempDir canned;
    test::writeHostFile(canned / "listing", "type=file;size=200;modify=20200101000000; ../up.-txt\r\n");
    std::filesystem::create_directories(served / "evil");
    startOnTheServer({.listing = canned / "listing", .listingFolder = "evil"});
    CPkdDoc& doc = *app.document();
    doc.sys_val[kSysCipherKey] = "TOMBALUXqW3e1234";
    test::writeHostFile(home / "up.txt", "above the folder");
    ASSERT_EQ(doc.CipherFileContents(3, "C:\\up.txt", ""), 0);
    std::filesystem::copy_file(home / "up.-txt", served / "up.-txt");
    ASSERT_TRUE(frame->router().route(res::kCmdReload));
    ASSERT_EQ(names(), (std::vector<std::string>{"evil", "up.-txt"}));
    markFromTheTop(1);
    test::ModalDriver boxes;
    boxes.then<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    ASSERT_TRUE(frame->router().route(res::kCmdDecipherAll));
    ASSERT_TRUE(boxes.done());
    EXPECT_EQ(servedFiles(), (std::map<std::string, std::string>{{"up.-txt", test::readHostFile(home / "up.-txt")}}));
}

}  // namespace
