// Find and replace in the text pane of the real program: Ctrl+F on the
// pane opens the search dialog, whose buttons find a Japanese word whose
// second byte is a backslash without taking the same bytes across two
// characters; Replace and its "replace all" button give the bytes a
// character-aware reference replace gives, with the count in the status
// bar; F3 and the menu's find next go on from the match.
// (F3 after Ctrl+F waits for the key release that clears find_repeat,
// which the pane's key handling brings.)
#include "app/frame_fixture.h"
#include "app/search_replace_dlg.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui/command_router.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/status_bar.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

namespace {

// ヵ is 0x83 0x95, so "ヵ\示" holds the bytes of 表示 (0x95 0x5C 0x8E 0xA6)
// from its second byte on; the only 表示 of the line is the later one.
const std::string kLine = platform::utf8ToSjis("ヵ\\示 と 表示、表の表\r\n");

class FindInTextPane : public test::FrameFixture {
protected:
    void SetUp() override {
        Start();
        ui.setStatusBar(frame->status_bar);  // as the application joins them
        ::mkdir((home / "work").c_str(), 0755);
    }
    // Opens the text in the pane and gives the pane the focus.
    void Show(const std::string& text) {
        test::writeHostFile(home / "work/a.txt", text);
        doc->OpenFileByType(platform::toSystemPath(home / "work/a.txt"), 0);
        control().setFocus();
        ASSERT_TRUE(test::waitUntil([this] { return control().hasFocus(); }));
        QApplication::processEvents();
        ASSERT_EQ(frame->GetActiveView(), frame->TextPane());
    }
    platform::ui::CRichEditCtrl& control() { return frame->TextPane()->control(); }
    std::pair<long, long> Sel() {
        long s = 0, e = 0;
        control().GetSel(s, e);
        return {s, e};
    }
    CSearchReplaceDlg* Dialog() { return frame->SearchDialogs().LastDialog(); }
    void Press(int id) { QTest::mouseClick(qobject_cast<QPushButton*>(Dialog()->GetDlgItem(id)), Qt::LeftButton); }
    std::string Message() { return frame->status_bar->GetPaneText(platform::kPaneMessage); }
};

TEST_F(FindInTextPane, CtrlFOpensTheDialogWhoseButtonsFindTheWordAndNotItsBytesAcrossCharacters) {
    Show(kLine);
    QTest::keyClick(&control(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_TRUE(Dialog()->isVisible());
    EXPECT_FALSE(Dialog()->m_replaceEdit->isVisible()) << "find part only";
    CPkdView* pane = frame->TextPane();
    const QRect placed = Dialog()->frameGeometry();
    EXPECT_EQ(placed.left() + placed.width(), pane->mapToGlobal(QPoint(pane->width(), 0)).x() - 30)
        << "30 pixels in from the pane's right edge";
    ASSERT_TRUE(test::waitUntil([this] { return QApplication::focusWidget() == Dialog()->m_findEdit; }))
        << "the dialog takes the keyboard, so the search text is typed into its field";
    QInputMethodEvent typed;  // as an input method commits the word
    typed.setCommitString(QString::fromUtf8("表示"));
    QCoreApplication::sendEvent(QApplication::focusWidget(), &typed);
    EXPECT_EQ(control().GetTextLength(), static_cast<long>(platform::sjisToUtf16(kLine).size()) - 1) << "the pane got no keys";
    Press(33089);
    EXPECT_EQ(Sel(), std::make_pair(6L, 8L));
    EXPECT_EQ(control().GetTextRange(6, 8), platform::utf8ToSjis("表示"));
    // Nothing more down: the end is told and the caret goes there; the up
    // button finds the word again from the end.
    Press(33089);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndDown));
    EXPECT_EQ(Sel(), std::make_pair(control().GetTextLength(), control().GetTextLength()));
    Press(33088);
    EXPECT_EQ(Sel(), std::make_pair(6L, 8L));
}

TEST_F(FindInTextPane, ReplaceAllGivesTheReferenceBytesAndTheCountInTheStatusBar) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += kLine;
    Show(text);
    ASSERT_TRUE(frame->router().route(res::kCmdReplace));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->m_replaceEdit->isVisible());
    const std::string find = platform::utf8ToSjis("表");
    const std::string replacement = platform::utf8ToSjis("[表]");  // holds the search text
    Dialog()->m_findEdit->setText(platform::ui::toQString(find));
    Dialog()->m_replaceEdit->setText(platform::ui::toQString(replacement));
    Press(4);
    // The reference: each 表 that starts a character, paragraph ends as
    // the control reads them.
    std::string shown = text;
    for (std::size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at)) shown.erase(at + 1, 1);
    std::string want = shown;
    int count = 0;
    for (std::size_t at = platform::findText(want, find); at != std::string::npos;
         at = platform::findText(want, find, at + replacement.size())) {
        want.replace(at, find.size(), replacement);
        ++count;
    }
    EXPECT_EQ(count, 600);
    EXPECT_TRUE(control().GetWindowText() == want);
    EXPECT_EQ(Message(), platform::utf8ToSjis("600 箇所置換しました。"));
    // One step undoes the whole replace.
    ASSERT_TRUE(control().Undo());
    EXPECT_TRUE(control().GetWindowText() == shown);
}

TEST_F(FindInTextPane, F3AndTheMenusFindNextGoOnFromTheMatch) {
    Show(platform::utf8ToSjis("表示 表示 表示\r\n"));
    ASSERT_TRUE(frame->router().route(res::kCmdSearch));
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->m_findEdit->setText(QString::fromUtf8("表示"));
    Press(33089);
    EXPECT_EQ(Sel(), std::make_pair(0L, 2L));
    QTest::keyClick(&control(), Qt::Key_F3);
    EXPECT_EQ(Sel(), std::make_pair(3L, 5L));
    ASSERT_TRUE(frame->router().route(res::kCmdFindNext));
    EXPECT_EQ(Sel(), std::make_pair(6L, 8L));
    QTest::keyClick(&control(), Qt::Key_F3);
    EXPECT_EQ(Message(), res::LoadStr(res::kStrSearchEndDown));
}

}  // namespace
