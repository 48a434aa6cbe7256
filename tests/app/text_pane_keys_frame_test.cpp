// The text pane's keys, input method and right button in the real
// program: a Japanese CP932 text shown through the list is walked with
// the keys through the window layer (QTest key clicks on the control of
// the shown frame), and the caret, the selection, the status bar and the
// text show what each did.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/shown_text_fixture.h"
#include "convert/file_kind.h"
#include "doc/list_layout.h"
#include "doc/view_command.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/framework_ids.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

// The source literals are UTF-8 while the pane works on CP932 bytes, so Japanese input and
// expected text both pass through here before they meet the control.
std::string sjis(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

// Line 0 "日本語\tフィールド\t末尾" (positions 0-11), line 1 "二行目\tabc"
// (13-19), line 2 "三行目" (21-23), then numbered lines.
std::string japaneseText() {
    std::string text = "日本語\tフィールド\t末尾\r\n二行目\tabc\r\n三行目\r\n";
    // Numbering starts at 3 so that each number equals the line's zero-based index: 行49 stands at
    // LineIndex(49), which the activation test relies on.
    for (int i = 3; i < 200; ++i) text += "行" + std::to_string(i) + "\r\n";
    return sjis(text);
}

// The text as the control holds it: one CR for each CR LF.
std::string asControlText(std::string text) {
    // Erasing at + 1 drops the LF and keeps the CR, so positions counted in the result match the
    // control's. The search can resume right after the kept CR.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) text.erase(at + 1, 1);
    return text;
}

// Keys and input method events go to the pane's control, and the tests read the outcome back
// through Sel, Status and the window text. Positions count characters: a double-byte character, a
// tab and a paragraph end are one each.
class TextPaneKeysFrame : public test::ShownTextFixture {
protected:
    // Shows C:\work\<name> with the caret at the text's start.
    void Show(const std::string& name, const std::string& bytes) {
        // The qualified name reaches the base fixture's Show, which this one hides; without it the
        // call would recurse. The caret is then set to 0 because the positions expected in the
        // tests are counted from there.
        ShownTextFixture::Show(name, bytes);
        control().SetSel(0, 0);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&control(), key, mods); }
    std::pair<long, long> Sel() {
        long a = 0, b = 0;
        control().GetSel(a, b);
        return {a, b};
    }
    std::string Status(int pane) { return app.frame()->status_bar->GetPaneText(pane); }
    // Sends the input method's preedit, then its commit, to the control.
    void Compose(const QString& preedit, const QString& commit) {
        // The first event carries only preedit text and the second only the commit, whose empty
        // preedit ends the composition. sendEvent delivers at once and takes no ownership, so both
        // events can live on the stack.
        QInputMethodEvent composing(preedit, {});
        QApplication::sendEvent(&control(), &composing);
        QInputMethodEvent done;
        done.setCommitString(commit);
        QApplication::sendEvent(&control(), &done);
    }

};

TEST_F(TextPaneKeysFrame, TheKeysWalkAJapaneseTextAndTheStatusBarFollows) {
    Show("ja.txt", japaneseText());
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::pair<long, long> sel;
    } steps[] = {
        {"Right over a double-byte character", Qt::Key_Right, {}, {1, 1}},
        {"Down into the next line", Qt::Key_Down, {}, {14, 14}},
        {"End of the line", Qt::Key_End, {}, {20, 20}},
        {"Home of the line", Qt::Key_Home, {}, {13, 13}},
        {"Shift+Right selects", Qt::Key_Right, Qt::ShiftModifier, {13, 14}},
        {"and again", Qt::Key_Right, Qt::ShiftModifier, {13, 15}},
        {"Ctrl+Y to the line's end", Qt::Key_Y, Qt::ControlModifier, {20, 20}},
        {"Ctrl+T to the line's start", Qt::Key_T, Qt::ControlModifier, {13, 13}},
        {"Ctrl+'.' to the next field", Qt::Key_Period, Qt::ControlModifier, {17, 17}},
        {"Ctrl+'.' from the last field to the next line", Qt::Key_Period, Qt::ControlModifier, {21, 21}},
        {"Ctrl+',' back to the field before", Qt::Key_Comma, Qt::ControlModifier, {17, 17}},
        {"Ctrl+Home does nothing while no navigation is pending", Qt::Key_Home, Qt::ControlModifier, {17, 17}},
        {"Ctrl+End likewise", Qt::Key_End, Qt::ControlModifier, {17, 17}},
        {"Up", Qt::Key_Up, {}, {4, 4}},
    };
    // The checks do not stop the loop, so one wrong step can make later ones fail too; the trace
    // names the step, and the first failure is the one to look at.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        Key(s.key, s.mods);
        EXPECT_EQ(Sel(), s.sel);
    }
    // The last step, Up, went from 17 to 4, just past the first tab.
    EXPECT_EQ(Status(platform::kPaneLine), "     1/  8") << "line 1, after \"日本語\\t\"";
    // QTest sends the modifier keys' own press and release around a click with modifiers, so both
    // flags must be back at 0 after the walk.
    EXPECT_EQ(doc().ctrl_down, 0);
    EXPECT_EQ(doc().shift_down, 0);
    EXPECT_EQ(control().GetWindowText(), asControlText(japaneseText())) << "no key typed";
}

TEST_F(TextPaneKeysFrame, PgDnAndPgUpMoveTheCaretAPageAndShiftSelects) {
    Show("ja.txt", japaneseText());
    Key(Qt::Key_PageDown);
    const long down = Sel().second;
    // How many lines make a page depends on the font and the pane's height, so the test sets lower
    // bounds instead of an exact line.
    EXPECT_GT(control().LineFromChar(down), 5);
    EXPECT_GT(control().GetFirstVisibleLine(), 0);
    char line[32];
    // Lines count from zero in the control and from one in the status bar. Six digits' width and
    // the slash make the seven characters compared below.
    std::snprintf(line, sizeof line, "%6ld/", control().LineFromChar(down) + 1);
    EXPECT_EQ(Status(platform::kPaneLine).substr(0, 7), line);
    Key(Qt::Key_PageUp, Qt::ShiftModifier);
    // GetSel gives the lower position first, so a selection made upwards from down to the top
    // reads as 0 and down.
    EXPECT_EQ(Sel(), std::make_pair(0L, down)) << "back to the top, selecting";
}

TEST_F(TextPaneKeysFrame, PgDnInAConvertedSpreadsheetMakesTheNextSheetTheTopLine) {
    std::string text = "[Sheet one]\r\n";
    for (int i = 1; i < 400; ++i) text += (i == 60 ? "[Sheet two]" : "row " + std::to_string(i)) + "\r\n";
    Show("book.txt", text);
    // The kind is set after Show, on a plain text file, so no real spreadsheet has to be
    // converted.
    pane().model().view_kind = convert::kKindExcel;  // as the spreadsheet's conversion shows it
    Key(Qt::Key_PageDown);
    EXPECT_EQ(control().GetFirstVisibleLine(), 60);
    EXPECT_EQ(Sel().second, control().LineIndex(60));
}

TEST_F(TextPaneKeysFrame, InLayout92LettersDoNothingWhileArrowsMove) {
    Show("ja.txt", japaneseText());
    doc().list_split = doc::kLayoutKeysOff;
    // The text is compared whole, so a letter, the space or a committed word that got through
    // would show. The caret ending at 2 comes from the two Right keys alone, since it started at
    // 0.
    const std::string before = control().GetWindowText();
    QTest::keyClicks(&control(), "ab ");
    Compose("に", "日本語");
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(control().GetWindowText(), before);
    EXPECT_EQ(Sel(), std::make_pair(2L, 2L));
}

TEST_F(TextPaneKeysFrame, InsertTogglesInsAndOvrAndTheControlsOverwrite) {
    Show("ja.txt", japaneseText());
    Key(Qt::Key_Insert);
    EXPECT_EQ(Status(platform::kPaneOvr), "Ovr");
    EXPECT_TRUE(control().overwriteMode());
    QTest::keyClicks(&control(), "xy");
    // The range counts characters, not bytes: x and y took the places of 日 and 本, so 語 is still at
    // position 2. Had they been inserted, 日 would be there.
    EXPECT_EQ(control().GetTextRange(0, 3), "xy" + sjis("語")) << "two characters overwritten";
    Key(Qt::Key_Insert);
    EXPECT_EQ(Status(platform::kPaneOvr), "Ins");
    EXPECT_FALSE(control().overwriteMode());
}

TEST_F(TextPaneKeysFrame, AnInputMethodsCommitLandsInTheTextAsCp932) {
    Show("ja.txt", japaneseText());
    // 21 to 24 covers 三行目 without its paragraph end at 24. The committed word is also three
    // characters long, so the text after it keeps its positions and the caret ends at 24.
    control().SetSel(21, 24);
    Compose(QString::fromUtf8("にほんご"), QString::fromUtf8("日本語"));
    EXPECT_EQ(control().GetTextRange(13, 25), sjis("二行目\tabc\r日本語\r")) << "in place of the selected 三行目";
    EXPECT_EQ(Sel(), std::make_pair(24L, 24L));
    EXPECT_TRUE(pane().GetModify());
}

TEST_F(TextPaneKeysFrame, CtrlLettersCutCopyAndPasteOnce) {
    Show("a.txt", "alpha beta\r\n");
    control().SetSel(0, 5);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "alpha");
    // The ten characters and the paragraph end put the end of the text at 11, so the paste makes a
    // new last line. A key handled by both the pane and the control would paste there twice.
    control().SetSel(11, 11);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(control().GetWindowText(), "alpha beta\ralpha") << "pasted once";
    control().SetSel(6, 10);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(control().GetWindowText(), "alpha \ralpha");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "beta");
}

TEST_F(TextPaneKeysFrame, TypingOverABoldWordKeepsItBold) {
    Show("a.txt", "plain word end\r\n");
    control().SetSel(6, 10);
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    control().SetSelectionCharFormat(cf);
    QTest::keyClicks(&control(), "xy");
    EXPECT_EQ(control().GetWindowText(), "plain xy end\r");
    // Both letters are checked, each selected alone: x replaced the selected word, while y was
    // typed at a bare caret after it.
    for (long at : {6L, 7L}) {
        SCOPED_TRACE(at);
        control().SetSel(at, at + 1);
        CHARFORMAT typed;
        control().GetSelectionCharFormat(typed);
        EXPECT_TRUE(typed.dwEffects & CFE_BOLD) << "typed text takes the format the caret had before typing";
    }
}

TEST_F(TextPaneKeysFrame, TheRightButtonsMenuRunsItsCommandsInThePane) {
    Show("a.txt", "alpha beta\r\n");
    control().SetSel(0, 5);
    std::vector<QString> texts;
    // The timer is set before the click because the menu holds the click until it closes. The
    // handler then runs while the menu is open, and if no menu came up, texts stays empty and the
    // size check fails.
    QTimer::singleShot(100, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) texts.push_back(action->text());
        // The entry is found by the command id in its data, not by its label, then made active so
        // that Return runs it and closes the menu.
        for (QAction* action : menu->actions())
            if (action->data().toInt() == platform::kIdEditCut) menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(control().viewport(), Qt::RightButton, {}, QPoint(40, 10));
    ASSERT_EQ(texts.size(), 8u) << "cut, copy, paste, find, replace and the print shift, with two separators";
    EXPECT_EQ(texts[0], QString::fromUtf8("切取り\tctrl+X"));
    EXPECT_TRUE(texts[7].startsWith(QString::fromUtf8("印刷右シフト\t"))) << texts[7].toStdString();
    EXPECT_EQ(control().GetWindowText(), " beta\r") << "the cut ran in the pane";
    EXPECT_EQ(pane().model().click_x, 40);
}

TEST_F(TextPaneKeysFrame, ARightClickOnTheStatusStripSendsTheMediaCodeAndOpensNoMenu) {
    Show("a.txt", "alpha\r\n");
    // The click is sent to the text control, but its point is worked out to fall on the status
    // bar's ruler pane.
    const RECT ruler = app.frame()->status_bar->GetItemRect(platform::kPaneRuler);
    QWidget* client = control().viewport();
    const QPoint paneTop = client->mapToGlobal(QPoint(0, 0));
    const QRect frame = app.frame()->frameGeometry();
    // dx = pane.left - frame.left + x - 5, dy = pane.top + y - frame.bottom
    const int x = ruler.left + 10 + 5 - (paneTop.x() - frame.left());
    // Putting x and y into the two formulas gives dx = ruler.left + 10 and dy = -3: ten pixels
    // into the ruler and three above the frame's lower edge. Top plus height is used because
    // QRect::bottom() is one less.
    const int y = frame.top() + frame.height() - 3 - paneTop.y();
    // Cleared first, so that the code checked at the end can only have been set after this point.
    doc().view_cmd = doc::kViewCmdNone;
    bool menuOpened = false;
    QTimer::singleShot(100, [&menuOpened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuOpened = true;
            popup->close();
        }
    });
    QTest::mouseClick(client, Qt::RightButton, {}, QPoint(x, y));
    // With no menu the click returns at once, so the wait must outlast the 100 ms timer. Otherwise
    // menuOpened would be checked before the handler had looked, and the handler would write to it
    // after the test's end.
    QTest::qWait(150);
    EXPECT_FALSE(menuOpened);
    // The 10 is the click's distance from the ruler's left edge. In integer arithmetic 10 * 265 /
    // 225 is 11, so the expected code is 406.
    EXPECT_EQ(doc().view_cmd, 395 + 10 * 265 / 225);
}

TEST_F(TextPaneKeysFrame, CtrlReleasedInAnotherPaneNoLongerHoldsInTheTextPane) {
    Show("ja.txt", japaneseText());
    // Only the press is sent. The release never reaches this control, so losing the focus has to
    // clear both the pane's flag and the document's.
    QTest::keyPress(&control(), Qt::Key_Control);
    ASSERT_EQ(pane().model().ctrl_held, 1);
    ASSERT_EQ(doc().ctrl_down, 1);
    app.frame()->ActivateListPane(0, 0);
    ASSERT_TRUE(test::waitUntil([&] { return !control().hasFocus(); }));
    EXPECT_EQ(pane().model().ctrl_held, 0);
    EXPECT_EQ(doc().ctrl_down, 0);
    // Alt with a letter is the menu bar's: the pane's media and edit keys
    // never see it.
    app.frame()->ActivateTextPane(0);
    ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
    const std::string before = control().GetWindowText();
    QKeyEvent altX(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x");
    QApplication::sendEvent(&control(), &altX);
    // Closes a menu that the key may have opened, so it does not stay up into the next test.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    EXPECT_EQ(control().GetWindowText(), before);
}

TEST_F(TextPaneKeysFrame, ActivationWithAPendingLineSelectsItAndKeepsTheCaption) {
    Show("ja.txt", japaneseText());
    // The list is made active first so that the later call really switches panes; nav_code is set
    // in between, just before the activation that uses it up.
    app.frame()->ActivateListPane(0, 0);
    const QString caption = app.frame()->windowTitle();
    doc().nav_code = 150;
    app.frame()->ActivateTextPane(0);
    // The code 150 selects the line at index 49. The selection runs to the start of the next line,
    // so it includes the paragraph end.
    EXPECT_EQ(Sel(), std::make_pair(long{control().LineIndex(49)}, long{control().LineIndex(50)}));
    EXPECT_EQ(control().GetTextRange(control().LineIndex(49), control().LineIndex(50)), sjis("行49\r"));
    EXPECT_EQ(app.frame()->windowTitle(), caption);
    EXPECT_EQ(doc().nav_code, 0);
}

TEST_F(TextPaneKeysFrame, ActivationPutsTheShownFileInTheRecentFilesAndTheCaption) {
    Show("ja.txt", japaneseText());
    app.frame()->ActivateListPane(0, 0);
    // No line is pending in nav_code here, unlike in the test above, so this activation is
    // expected to put the file's path in the caption.
    app.frame()->ActivateTextPane(0);
    const std::vector<std::string>& recent = app.recentFiles().entries();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.front(), "C:\\work\\ja.txt");
    EXPECT_EQ(app.frame()->windowTitle().toStdString(), "C:\\work\\ja.txt");
}

}  // namespace
