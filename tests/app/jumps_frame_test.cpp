// Jumps and per-type programs in the real program: a jump records the
// list's place (the folder, or the shown file with its text size) and a
// later jump by button, key or command goes back there; Shift with a jump
// registers instead; the association commands take a program through the
// real input dialog, or "default" after the question.
#include "app/input_dlg.h"
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/command_router.h"
#include "platform/ui/qt_text.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <sys/stat.h>

namespace {

// Answers the modal windows that open, in order: an input dialog gets a
// text and OK, or Cancel when the text is null; a message box gets the
// button asked for. Records every box's text.
class ScriptedAnswers {
public:
    struct Answer {
        const char* input = nullptr;  // for the input dialog; nullptr: Cancel
        QMessageBox::StandardButton button = QMessageBox::Ok;
        bool isInput = false;
    };
    static Answer input(const char* text) { return {text, QMessageBox::Ok, true}; }
    static Answer cancelInput() { return {nullptr, QMessageBox::Ok, true}; }
    static Answer box(QMessageBox::StandardButton button) { return {nullptr, button, false}; }

    explicit ScriptedAnswers(std::deque<Answer> answers) : m_answers(std::move(answers)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    std::vector<std::string> boxTexts;
    bool allUsed() const { return m_answers.empty(); }

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || m_answers.empty()) return;
        const Answer next = m_answers.front();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (next.isInput) return;
            m_answers.pop_front();
            boxTexts.push_back(platform::ui::fromQString(box->text()));
            if (QAbstractButton* b = box->button(next.button)) b->click();
            else box->reject();
        } else if (auto* dialog = qobject_cast<CInputDlg*>(modal)) {
            if (!next.isInput) return;
            m_answers.pop_front();
            if (!next.input) {
                dialog->OnCancel();
                return;
            }
            dialog->m_inputEdit->setText(QString::fromUtf8(next.input));
            dialog->OnOK();
        }
    }
    std::deque<Answer> m_answers;
    QTimer m_timer;
};

class JumpsFrameTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        test::ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        test::writeHostFile(home / "work/memo.txt", "jump back here\r\n");
        app = std::make_unique<CPkdApp>(std::vector<std::string>{}, "");
        ASSERT_TRUE(app->InitInstance());
        frame().ActivateListPane(0, 0);
    }
    void TearDown() override {
        app->ExitInstance();
        app.reset();
        test::ProgramFixture::TearDown();
    }
    CMainFrame& frame() { return *app->frame(); }
    CPkdDoc& doc() { return *app->document(); }
    FlistModel& list() { return frame().ListPane(1)->model(); }
    std::string shownText() { return std::string(doc().text_buf.data(), static_cast<std::size_t>(doc().text_len)); }

    // Shows C:\work\memo.txt through the list's Down keys.
    void showMemo() {
        list().EnterFolder("C:\\work", 1);
        for (int i = 0; i < 4 && doc().cur_path_1 != kMemo; ++i) QTest::keyClick(frame().ListPane(1), Qt::Key_Down);
        ASSERT_EQ(doc().cur_path_1, kMemo);
    }
    static constexpr const char* kMemo = "C:\\work\\memo.txt";
    std::unique_ptr<CPkdApp> app;
};

TEST_F(JumpsFrameTest, AShownFileIsRegisteredWithItsSizeAndAJumpOpensItAgain) {
    showMemo();
    const char letter = doc().FontSizeLetter();
    ASSERT_TRUE(frame().router().route(res::kCmdRegisterJump2));
    EXPECT_EQ(doc().sys_val[12], std::string(kMemo) + "#" + letter);

    ASSERT_TRUE(frame().router().route(res::kCmdDriveC));
    ASSERT_EQ(list().cur_dir, "C:");
    ASSERT_TRUE(frame().router().route(res::kCmdJump2));
    EXPECT_EQ(list().cur_dir, "C:\\work");
    EXPECT_EQ(doc().cur_path_1, kMemo);
    EXPECT_NE(shownText().find("jump back here"), std::string::npos) << "the jump opens the file again";
}

TEST_F(JumpsFrameTest, AFolderIsRegisteredWhenNoTextIsShownAndDigitKeysJump) {
    list().EnterFolder("C:\\work", 1);
    doc().text_buf[0] = 0;  // nothing loaded
    ASSERT_TRUE(frame().router().route(res::kCmdRegisterJump3));
    EXPECT_EQ(doc().sys_val[13], "C:\\work");

    ASSERT_TRUE(frame().router().route(res::kCmdDriveC));
    QTest::keyClick(frame().ListPane(1), Qt::Key_3);
    EXPECT_EQ(list().cur_dir, "C:\\work");

    QTest::keyClick(frame().ListPane(1), Qt::Key_5);  // an empty record stands for C:
    EXPECT_EQ(list().cur_dir, "C:");
}

TEST_F(JumpsFrameTest, ShiftWithAJumpButtonRegistersAndStays) {
    list().EnterFolder("C:\\work", 1);
    doc().text_buf[0] = 0;
    QTest::keyPress(frame().ListPane(1), Qt::Key_Shift);
    ASSERT_EQ(doc().shift_down, 1);
    ASSERT_TRUE(frame().router().route(res::kCmdJump2));
    QTest::keyRelease(frame().ListPane(1), Qt::Key_Shift);
    EXPECT_EQ(doc().sys_val[12], "C:\\work");
    EXPECT_EQ(list().cur_dir, "C:\\work");
}

TEST_F(JumpsFrameTest, AssociationsTakeProgramsOrDefaultAfterTheQuestion) {
    using A = ScriptedAnswers;
    const std::string question(res::LoadStr(res::kStrUseSystemAssociation));
    struct Case {
        int command;
        std::size_t entry;
        std::deque<A::Answer> answers;
        const char* stored;  // nullptr: the entry stays as it was
        std::size_t boxes;
    } cases[] = {
        {res::kCmdAssocPdf, 5, {A::input("/usr/bin/viewer.exe")}, "/usr/bin/viewer.exe", 0},
        {res::kCmdAssocHtml, 6, {A::input("/opt/web.lnk")}, "/opt/web.lnk", 0},
        // Mixed case is no program ending: the question follows.
        {res::kCmdAssocDoc, 2, {A::input("/opt/writer.Exe"), A::box(QMessageBox::Ok)}, "default", 1},
        {res::kCmdAssocXls, 3, {A::cancelInput(), A::box(QMessageBox::Ok)}, "default", 1},
        // Cancel to the question: told to choose a program, nothing stored.
        {res::kCmdAssocRtf, 4, {A::input("/opt/a.txt"), A::box(QMessageBox::Cancel), A::box(QMessageBox::Ok)}, nullptr, 2},
        {res::kCmdRegisterSchedule, 0, {A::input("/home/plan.sch")}, "/home/plan.sch", 0},
        {res::kCmdRegisterSchedule, 0, {A::input("/usr/bin/cal.exe")}, "/usr/bin/cal.exe", 0},
    };
    for (Case& c : cases) {
        doc().sys_val[c.entry] = "before";
        ScriptedAnswers answers(c.answers);
        ASSERT_TRUE(frame().router().route(c.command)) << c.command;
        EXPECT_TRUE(answers.allUsed()) << c.command;
        EXPECT_EQ(doc().sys_val[c.entry], c.stored ? c.stored : "before") << c.command;
        ASSERT_EQ(answers.boxTexts.size(), c.boxes) << c.command;
        if (c.boxes >= 1) {
            EXPECT_EQ(answers.boxTexts[0], question);
        }
        if (c.boxes == 2) {
            EXPECT_EQ(answers.boxTexts[1], std::string(res::LoadStr(res::kStrChooseProgram)));
        }
    }
}

TEST_F(JumpsFrameTest, ShiftMinusRegistersTheScheduleFile) {
    ScriptedAnswers answers({ScriptedAnswers::input("/home/plan.sch")});
    QTest::keyPress(frame().ListPane(1), Qt::Key_Shift);
    QTest::keyClick(frame().ListPane(1), Qt::Key_Minus);
    QTest::keyRelease(frame().ListPane(1), Qt::Key_Shift);
    EXPECT_EQ(doc().sys_val[0], "/home/plan.sch");
}

}  // namespace
