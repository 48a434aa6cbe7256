// The list inside the real program: Down keys on a real folder bring the
// cursor file through the file-open dispatcher into the text pane, and
// the save command writes it back after an edit there.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/drive_table.h"
#include "platform/encoding.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

namespace {

// Answers every message box that opens with Yes or OK, recording its text.
class AgreeingBoxes {
public:
    AgreeingBoxes() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    std::vector<std::string> texts;

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        texts.push_back(platform::ui::fromQString(box->text()));
        QAbstractButton* agree = box->button(QMessageBox::Yes);
        if (!agree) agree = box->button(QMessageBox::Ok);
        if (agree) agree->click();
        else box->reject();
    }
    QTimer m_timer;
};

class ListEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override {
        // The rebuild changes into the folders it reads; they go with the test.
        EXPECT_EQ(::chdir("/"), 0);
    }
    // Destroyed last: the drives follow the restored home folder again.
    struct DrivesAfterwards {
        ~DrivesAfterwards() { platform::reloadDrives(); }
    } drivesAfterwards;
    test::TempDir home, prog;
    test::ScopedEnv homeEnv{"HOME", home.path()};
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};

    // Shows C:\work\memo.txt (a real file in the home folder) through the
    // first list's Down keys.
    void openMemoFromTheList(CPkdApp& app) {
        ::mkdir((home / "work").c_str(), 0755);
        test::writeHostFile(home / "work/memo.txt", "first line\r\n");
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        for (int i = 0; i < 4 && app.document()->cur_path_1 != kMemo; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(app.document()->cur_path_1, kMemo);
    }
    static constexpr const char* kMemo = "C:\\work\\memo.txt";
};

TEST_F(ListEndToEnd, AtStartTheCursorIsNeverOnTheEmptySummaryRow) {
    test::writeHostFile(home / "a.txt", "x");
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    for (int side : {1, 2}) {
        const FlistModel& model = app.frame()->ListPane(side)->model();
        ASSERT_GT(model.entry_count, 2) << side;
        EXPECT_LT(model.cursor_index, model.entry_count - 1) << side;
    }
    app.ExitInstance();
}

TEST_F(ListEndToEnd, DownKeysOpenAShiftJisTextFileUnderTheCursor) {
    // A fixture folder: a sub-folder, a picture and a Shift-JIS text whose
    // name is Japanese, in name order.
    const std::string name = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt";  // 日本語.txt
    ::mkdir((home / "fixture").c_str(), 0755);
    ::mkdir((home / "fixture/a_sub").c_str(), 0755);
    test::writeHostFile(home / "fixture/b.png", "x");
    test::writeHostFile(home / ("fixture/" + name), platform::utf8ToSjis("こんにちは、世界\r\n"));

    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    FlistModel& model = frame.ListPane(1)->model();
    model.EnterFolder("C:\\fixture", 1);
    ASSERT_EQ(model.cur_dir, "C:\\fixture");
    const std::string sjisName = platform::utf8ToSjis(name);
    model.cursor_index = 0;
    for (int i = 0; i < 5 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != sjisName; ++i)
        QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
    ASSERT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), sjisName);
    const CPkdDoc& doc = *app.document();
    EXPECT_EQ(doc.cur_path_1, "C:\\fixture\\" + sjisName);
    const std::string shown(doc.text_buf.data(), static_cast<std::size_t>(doc.text_len));
    EXPECT_NE(shown.find(platform::utf8ToSjis("こんにちは、世界")), std::string::npos);
    const std::string pane = frame.TextPane()->control().GetWindowText();
    EXPECT_NE(pane.find(platform::utf8ToSjis("こんにちは、世界")), std::string::npos) << "the text pane shows it";
    app.ExitInstance();
}

TEST_F(ListEndToEnd, TheSaveCommandWritesTheEditedTextAndKeepsABackup) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    openMemoFromTheList(app);
    CMainFrame& frame = *app.frame();

    auto& control = frame.TextPane()->control();
    control.setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return control.hasFocus(); }));
    QTest::keyClicks(&control, "edited ");
    ASSERT_TRUE(control.GetModify());

    AgreeingBoxes boxes;
    EXPECT_TRUE(frame.router().route(res::kCmdSave));
    EXPECT_EQ(test::readHostFile(home / "work/memo.txt"), "edited first line\r\n");
    ASSERT_FALSE(boxes.texts.empty());
    std::string overwrite(res::LoadStr(res::kStrOverwriteQuestion));
    overwrite.replace(overwrite.find("%s"), 2, kMemo);
    EXPECT_EQ(boxes.texts.front(), overwrite);

    std::vector<std::string> backups = test::filesIn(prog / "TMP/BACKUP");
    ASSERT_FALSE(backups.empty());
    std::sort(backups.begin(), backups.end());
    EXPECT_EQ(test::readHostFile(backups.front()), "first line\r\n");
    app.ExitInstance();
}

TEST_F(ListEndToEnd, SaveAsWritesTheTextUnderTheNameChosenInTheFileDialog) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    openMemoFromTheList(app);
    QString preset;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(test::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        preset = dialog->selectedFiles().value(0);
        dialog->selectFile(QString::fromStdString(home / "work/copy.txt"));
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(app.frame()->router().route(res::kCmdSaveAs));
    EXPECT_EQ(preset.toStdString(), home / "work/memo.txt");
    EXPECT_EQ(test::readHostFile(home / "work/copy.txt"), "first line\r\n");
    EXPECT_EQ(app.document()->cur_path_1, "C:\\work\\copy.txt");
    app.ExitInstance();
}

}  // namespace
