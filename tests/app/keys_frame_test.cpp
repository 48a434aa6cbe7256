// Keys through the window layer in the real program: a Ctrl whose release
// went to another window no longer holds in the list, Alt with a letter
// opens the menu bar's popup instead of reaching the list, a letter or an
// accelerator of a menu command does nothing while that command's menu
// item is disabled, and the letters of frame commands run them through the
// frame's command map.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "res/command_ids.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

// Starts the program on a folder of four files with list 1 active, then sends it real key events
// and checks the state they leave in the list's model and the document. The tests share one frame,
// which the application owns. Where a key could open a dialog, its handler is queued before the
// key is sent, because a modal dialog can hold up the sending call until it closes. Tests that
// expect nothing to happen mostly show first that the same key works when allowed.
class KeysInTheProgram : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            test::writeHostFile(home / ("work/" + std::string(name)), "x");
        ASSERT_TRUE(app.InitInstance());
        frame = app.frame();
        frame->activateWindow();
        // Activation arrives through the event loop, so the test waits for it. Menu and
        // accelerator shortcuts match only in the active window.
        ASSERT_TRUE(test::waitUntil([this] { return frame->isActiveWindow(); }));
        frame->ActivateListPane(0, 0);
        model().EnterFolder("C:\\work", 1);
        ASSERT_EQ(model().cur_dir, "C:\\work");
    }
    void TearDown() override {
        // A non-fatal check, so the base class still cleans up when a queued step was left over.
        EXPECT_TRUE(driver.done()) << "a dialog step never ran";
        ProgramFixture::TearDown();
    }
    FlistModel& model() { return frame->ListPane(1)->model(); }
    CFlistView* list() { return frame->ListPane(1); }
    // Presses the key in the list and tells whether a modal dialog opened
    // (it is closed again).
    bool OpensADialog(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        bool opened = false;
        // Armed before the key goes out: if the dialog runs its own event loop inside keyClick,
        // only a timer already pending can close it.
        QTimer::singleShot(200, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                opened = true;
                dialog->close();
            }
        });
        QTest::keyClick(list(), key, modifiers);
        // Outlasts the 200 ms timer, so when no dialog opens the callback still runs while the
        // local flag it captures by reference exists.
        QTest::qWait(250);
        return opened;
    }
    int markedRows() {
        int n = 0;
        // Each comparison adds 0 or 1, so only rows whose mark is exactly 1 count.
        for (int i = 0; i < model().entry_count; ++i) n += model().entry_marked[i] == 1;
        return n;
    }

    CPkdApp app{{}, ""};
    CMainFrame* frame = nullptr;
    test::ModalDriver driver;
};

TEST_F(KeysInTheProgram, ACtrlReleasedInAnotherWindowNoLongerMarksWithPlainArrows) {
    struct Case {
        const char* where;
        std::function<void()> pressCtrlAndGo;  // Ctrl down in the list, its release elsewhere
    };
    const Case cases[] = {
        {"Ctrl+F: the search dialog takes the focus and gets the release",
         [this] {
             // Queued first, since the key press below is what opens the dialog. The release goes
             // to the dialog's focused field, or to the dialog itself if nothing has focus, so the
             // list never sees it.
             driver.then<QDialog>([](QDialog& dlg) {
                 QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, Qt::Key_Control);
                 dlg.reject();
             });
             QTest::keyPress(list(), Qt::Key_F, Qt::ControlModifier);
         }},
        {"Ctrl+End, then the focus goes to another field, which gets the release",
         [this] {
             QTest::keyPress(list(), Qt::Key_End, Qt::ControlModifier);
             // A child of the frame that lives only for this step; its destructor takes it out of
             // the frame, and the loop then gives the focus back to the list.
             QLineEdit field(frame);
             field.show();
             field.setFocus();
             QTest::keyRelease(&field, Qt::Key_Control);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        frame->activateWindow();
        ASSERT_TRUE(test::waitUntil([this] { return frame->isActiveWindow(); }));
        list()->setFocus();
        ASSERT_TRUE(list()->hasFocus());
        QTest::keyClick(list(), Qt::Key_Home);
        c.pressCtrlAndGo();
        // The next plain keys must reach the list, so any dialog of the step has to be gone first.
        ASSERT_TRUE(test::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Home);
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Down);
        // The list's model and the document each keep their own Ctrl flag, and both have to be
        // cleared.
        EXPECT_EQ(model().ctrl_held, 0);
        EXPECT_EQ(app.document()->ctrl_down, 0);
        EXPECT_EQ(markedRows(), 1) << "plain arrows mark only the cursor's row";
    }
}

TEST_F(KeysInTheProgram, AltWithALetterOpensTheMenuBarsPopupAndNeverTheListsCommand) {
    QMenu* fileMenu = frame->menuBar()->actions().front()->menu();
    int fileMenuShown = 0;
    QObject::connect(fileMenu, &QMenu::aboutToShow, [&] { ++fileMenuShown; });
    const int autoView = app.document()->auto_view;
    const auto closePopup = [] {
        // An open popup takes the keyboard, so it is closed before the next key is tried.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    };

    QTest::keyClick(list(), Qt::Key_F, Qt::AltModifier);  // through the shortcut map, as the window system sends it
    EXPECT_EQ(fileMenuShown, 1);
    closePopup();
    // A frame that no window manager made active matches no shortcut of
    // its menu bar: the key itself reaches the list.
    QWidget other;
    other.show();
    other.activateWindow();
    // With another window active the frame's shortcuts no longer match, which sets up the second
    // way for Alt+F to arrive.
    ASSERT_TRUE(test::waitUntil([&] { return other.isActiveWindow(); }));
    bool searchOpened = false;
    QTimer::singleShot(300, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            searchOpened = true;
            dialog->close();
        }
    });
    QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
    // Delivers the event straight to the list, past the shortcut map. The count rising from 1 to 2
    // shows that the key still ended at the menu bar.
    QApplication::sendEvent(list(), &altF);
    EXPECT_EQ(fileMenuShown, 2);
    closePopup();
    // Longer than the 300 ms timer, so the check for a search dialog has run before its result is
    // read.
    QTest::qWait(350);
    EXPECT_FALSE(searchOpened) << "Alt+F started the list's search";

    QKeyEvent altH(QEvent::KeyPress, Qt::Key_H, Qt::AltModifier, "h");  // no popup has H
    QApplication::sendEvent(list(), &altH);
    EXPECT_EQ(app.document()->auto_view, autoView) << "Alt+H is no plain H";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(KeysInTheProgram, TheSortKeysDoNothingInTheDriveListWhereTheirMenuItemsAreDisabled) {
    list()->setFocus();
    ASSERT_TRUE(list()->hasFocus());
    const int before = model().sort_mode;
    QTest::keyClick(list(), Qt::Key_D);
    const int sortMode = model().sort_mode;
    // Proves that the key works in a folder; otherwise the unchanged mode in the drive list would
    // prove nothing.
    ASSERT_NE(sortMode, before) << "in a folder D sorts by date";

    QTest::keyClick(list(), Qt::Key_L);
    ASSERT_NE(model().drive_list_shown, 0);
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_E, Qt::Key_N, Qt::Key_S}) {
        SCOPED_TRACE(testing::Message() << "Qt key " << static_cast<int>(key));
        QTest::keyClick(list(), key);
        EXPECT_EQ(model().sort_mode, sortMode);
    }
    // None of the four keys left the drive list, so each was tried while it was shown.
    EXPECT_NE(model().drive_list_shown, 0);
}

TEST_F(KeysInTheProgram, AnAcceleratorOfADisabledMenuItemRunsNothing) {
    // The accelerators take keys of the focused widget only.
    const auto focusTheList = [this] {
        frame->activateWindow();
        ASSERT_TRUE(test::waitUntil([this] { return frame->isActiveWindow(); }));
        list()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), list());
    };
    focusTheList();
    ASSERT_TRUE(frame->router().update(res::kCmdEditFind).enabled);
    EXPECT_TRUE(OpensADialog(Qt::Key_F, Qt::ControlModifier)) << "Ctrl+F opens the search in a folder";

    // The search dialog had the focus, so the list needs it again before the next key.
    focusTheList();
    QTest::keyClick(list(), Qt::Key_L);
    ASSERT_NE(model().drive_list_shown, 0);
    // Checks the precondition separately: the command must report itself disabled before the
    // missing dialog means anything.
    ASSERT_FALSE(frame->router().update(res::kCmdEditFind).enabled) << "no search in the drive list";
    EXPECT_FALSE(OpensADialog(Qt::Key_F, Qt::ControlModifier)) << "Ctrl+F ran the disabled search";
}

TEST_F(KeysInTheProgram, TheLayoutLetterStepsTheLayoutAsTheFramesMenuCommandDoes) {
    list()->setFocus();
    ASSERT_TRUE(list()->hasFocus());
    CPkdDoc& doc = *app.document();
    const int start = doc.list_split;
    frame->router().route(res::kCmdListDisplay);
    const int byMenu = doc.list_split;
    // If the command left the layout as it was, a letter that did nothing would pass the last
    // comparison too.
    ASSERT_NE(byMenu, start);
    // Puts the starting value back so that the letter steps from the same layout as the command
    // did.
    doc.list_split = start;
    QTest::keyClick(list(), Qt::Key_Q);
    EXPECT_EQ(doc.list_split, byMenu);
}

}  // namespace
