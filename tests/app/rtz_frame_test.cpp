// Compressed rich text inside the real program: an ".rtz" opened from the
// list, edited in the text pane and saved back compressed, by the save
// question's Yes and by the pane's "RTF圧縮保存" command. python's zipfile
// reads the saved archive, its one entry deflated; opened again it shows
// the edit with its formatting. A text from an ".rtzx" goes back with its
// pictures. The list's "RTZX編集" enters an ".rtzx" as the archive it is
// and leaves it under its own name.
#include "app/list_edit_fixture.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "res/command_ids.h"
#include "support/temp_dir.h"
#include "support/zip_oracle.h"

#include <QFileDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

const std::string kMemoRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold\\b0 \\par}";

class RtzFrame : public test::ListEditFixture {
protected:
    void SetUp() override {
        ListEditFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        ASSERT_TRUE(test::writeOracleZip(home / "work/c_memo.rtz",
                                         {{test::OracleEntry::Kind::deflated, "c_memo.rtf", kMemoRtf}}));
        test::writeHostFile(home / "work/e_next.txt", "next\r\n");
        StartInWork();
        app.document()->rtf_view = TRUE;
    }
    // The next file dialog is answered with this host path.
    void ChooseInSaveDialog(const std::string& hostPath) {
        dialogs.then<QFileDialog>([hostPath](QFileDialog& d) {
            d.selectFile(QString::fromStdString(hostPath));
            static_cast<QDialog&>(d).accept();  // the dialog's own accept would ask about an existing file
        });
    }
    // The archive holds one deflated entry of the rich text with the edit.
    void ExpectSavedArchive(const std::string& hostArchive, const std::string& entry) {
        const auto members = test::readOracleZip(hostArchive);
        ASSERT_TRUE(members) << "zipfile cannot read " << hostArchive;
        ASSERT_EQ(members->size(), 1u);
        EXPECT_EQ((*members)[0].name, entry);
        EXPECT_EQ((*members)[0].data.rfind("{\\rtf1", 0), 0u) << (*members)[0].data;
        EXPECT_NE((*members)[0].data.find("X\\plain"), std::string::npos) << "the typed letter: " << (*members)[0].data;
        EXPECT_NE((*members)[0].data.find("Arial"), std::string::npos) << (*members)[0].data;
        const auto info = test::readOracleZipInfo(hostArchive);
        ASSERT_TRUE(info);
        EXPECT_EQ((*info)[0].method, 8) << "deflated";
    }
    // Opened again from the list: the edit is there and "bold" is bold.
    void ExpectReopenedWithTheEdit(const std::string& name) {
        MoveOnto("e_next.txt");
        MoveOnto(name);
        const std::string shown = control().GetWindowText();
        ASSERT_EQ(shown.rfind("Xplain", 0), 0u) << shown;
        const long at = static_cast<long>(shown.find("bold"));
        ASSERT_NE(at, -1);
        control().SetSel(at, at + 4);
        CHARFORMAT2 cf{};
        cf.cbSize = sizeof cf;
        control().GetSelectionCharFormat(cf);
        EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
        control().SetSel(1, 5);
        control().GetSelectionCharFormat(cf);
        EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
    }

    test::ModalDriver dialogs;
};

TEST_F(RtzFrame, TheSaveQuestionsYesWritesTheEditCompressed) {
    MoveOnto("c_memo.rtz");
    Edit();
    {
        test::EveryBoxYes yes;
        list().setFocus();
        QTest::keyClick(&list(), Qt::Key_Down);
        ASSERT_FALSE(yes.texts.empty());
        EXPECT_TRUE(yes.texts[0].contains(QStringLiteral("c_memo.rtz"))) << yes.texts[0].toStdString();
    }
    EXPECT_EQ(listPath(), "C:\\work\\e_next.txt");
    ExpectSavedArchive(home / "work/c_memo.rtz", "c_memo.rtf");
    ExpectReopenedWithTheEdit("c_memo.rtz");
    EXPECT_EQ(test::filesIn(home / "work"), (std::vector<std::string>{home / "work/c_memo.rtz", home / "work/e_next.txt"}));
}

TEST_F(RtzFrame, TheCompressedSaveCommandWritesTheEditUnderTheChosenName) {
    MoveOnto("c_memo.rtz");
    Edit();
    EXPECT_TRUE(app.frame()->router().update(res::kCmdSaveRtfCompressed).enabled);
    const std::string chosen = home / "work/d_copy.rtz";
    ChooseInSaveDialog(chosen);
    ASSERT_TRUE(app.frame()->router().route(res::kCmdSaveRtfCompressed));
    ExpectSavedArchive(chosen, "d_copy.rtf");
    EXPECT_FALSE(control().GetModify());
    ExpectReopenedWithTheEdit("d_copy.rtz");
}

// A cancelled dialog writes nothing and keeps the edit.
TEST_F(RtzFrame, ACancelledCompressedSaveWritesNothing) {
    MoveOnto("c_memo.rtz");
    const std::string before = test::readHostFile(home / "work/c_memo.rtz");
    Edit();
    dialogs.then<QFileDialog>([](QFileDialog& d) { d.reject(); });
    ASSERT_TRUE(app.frame()->router().route(res::kCmdSaveRtfCompressed));
    EXPECT_EQ(test::readHostFile(home / "work/c_memo.rtz"), before);
    EXPECT_TRUE(control().GetModify());
    EXPECT_EQ(test::filesIn(home / "work"), (std::vector<std::string>{home / "work/c_memo.rtz", home / "work/e_next.txt"}));
}

// A text with pictures goes back with them: the edited text and the JPEG,
// not the BMP display copy of that JPEG.
TEST_F(RtzFrame, AnRtzxIsSavedWithItsPicturesUnderTheChosenName) {
    ASSERT_TRUE(test::writeOracleZip(home / "work/f_pics.rtzx",
                                     {{test::OracleEntry::Kind::deflated, "f_pics.rtf", kMemoRtf},
                                      {test::OracleEntry::Kind::stored, "IMAGE01.jpg", "jpeg bytes"},
                                      {test::OracleEntry::Kind::stored, "IMAGE01.bmp", "bmp copy"}}));
    list().model().EnterFolder("C:\\work", 1);
    MoveOnto("f_pics.rtzx");
    Edit();
    const std::string chosen = home / "work/g_sent.rtzx";
    ChooseInSaveDialog(chosen);
    ASSERT_TRUE(app.frame()->router().route(res::kCmdSaveRtfCompressed));
    const auto members = test::readOracleZip(chosen);
    ASSERT_TRUE(members) << "no readable archive";
    std::vector<std::string> names;
    for (const auto& m : *members) names.push_back(m.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"IMAGE01.jpg", "f_pics.rtf"}));
    const auto text = std::find_if(members->begin(), members->end(), [](const auto& m) { return m.name == "f_pics.rtf"; });
    ASSERT_NE(text, members->end());
    EXPECT_NE(text->data.find("X\\plain"), std::string::npos) << "the typed letter: " << text->data;
    EXPECT_EQ(listPath(), "C:\\work\\g_sent.rtzx");
}

// In the list, RTF圧縮保存 compresses the rich text file under the cursor
// into its ".rtz".
TEST_F(RtzFrame, TheListCompressesTheCurrentRichTextIntoItsRtz) {
    test::writeHostFile(home / "work/a_part.rtf", kMemoRtf);
    list().model().EnterFolder("C:\\work", 1);
    MoveOnto("a_part.rtf");
    app.frame()->ActivateListPane(0, 0);
    ASSERT_TRUE(app.frame()->router().route(res::kCmdSaveRtfCompressed));
    const auto members = test::readOracleZip(home / "work/a_part.rtz");
    ASSERT_TRUE(members) << "no readable archive";
    ASSERT_EQ(members->size(), 1u);
    EXPECT_EQ((*members)[0].name, "a_part.rtf");
    EXPECT_EQ((*members)[0].data, kMemoRtf);
}

// With several entries marked it packs them into the ".rtzx" the user
// names.
TEST_F(RtzFrame, TheListPacksMarkedEntriesIntoTheChosenRtzx) {
    test::writeHostFile(home / "work/a_part.rtf", kMemoRtf);
    test::writeHostFile(home / "work/b_pic.jpg", "jpeg bytes");
    list().model().EnterFolder("C:\\work", 1);
    MoveOnto("a_part.rtf");
    QTest::keyPress(&list(), Qt::Key_Shift);
    QTest::keyClick(&list(), Qt::Key_Down);
    QTest::keyRelease(&list(), Qt::Key_Shift);
    app.frame()->ActivateListPane(0, 0);
    const std::string chosen = home / "work/h_both.rtzx";
    ChooseInSaveDialog(chosen);
    ASSERT_TRUE(app.frame()->router().route(res::kCmdSaveRtfCompressed));
    const auto members = test::readOracleZip(chosen);
    ASSERT_TRUE(members) << "no readable archive";
    ASSERT_EQ(members->size(), 2u);
    EXPECT_EQ(*members, (std::vector<test::OracleMember>{{"a_part.rtf", kMemoRtf, (*members)[0].time},
                                                          {"b_pic.jpg", "jpeg bytes", (*members)[1].time}}));
}

TEST_F(RtzFrame, EditingAnRtzxEntersItAsAnArchiveAndKeepsItsName) {
    ASSERT_TRUE(test::writeOracleZip(home / "work/f_pics.rtzx",
                                     {{test::OracleEntry::Kind::deflated, "f_pics.rtf", kMemoRtf},
                                      {test::OracleEntry::Kind::stored, "IMAGE01.jpg", "jpeg bytes"}}));
    list().model().EnterFolder("C:\\work", 1);
    MoveOnto("f_pics.rtzx");
    app.frame()->ActivateListPane(0, 0);  // the list clicked, as the rich text took the focus
    ASSERT_TRUE(app.frame()->router().route(res::kCmdEditRtzx));
    EXPECT_TRUE(test::hostFileExists(home / "work/f_pics.rtzx"));
    EXPECT_FALSE(test::hostFileExists(home / "work/f_pics.zip"));
    EXPECT_EQ(test::readHostFile(home / "work/f_pics_DIR/IMAGE01.jpg"), "jpeg bytes");
    EXPECT_EQ(listPath(), "C:\\work\\f_pics_DIR") << "the list goes to the parts";
}

}  // namespace
