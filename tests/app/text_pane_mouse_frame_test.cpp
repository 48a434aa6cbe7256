// The mouse in the real program's text pane: real mouse and wheel events
// on the control's viewport place the caret (and the position pane shows
// it), select Japanese text by a drag, scroll by lines, page over the top
// strip, and pan a picture larger than the pane.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/shown_text_fixture.h"
#include "codecs/image/bmp_test_support.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace {

class TextPaneMouseFrame : public test::ShownTextFixture {
protected:
    // Numbered lines of Japanese text.
    static std::string Lines(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += "第" + std::to_string(i) + "行の日本語テキスト\r\n";
        return platform::utf8ToSjis(text);
    }

    // The viewport point inside the character at position pos.
    QPoint At(long pos) {
        const POINT p = control().PosFromChar(pos);
        return {p.x + 3, p.y + 4};
    }
    void MoveWithButton(const QPoint& to) {
        QMouseEvent move(QEvent::MouseMove, to, viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
    void Wheel(const QPoint& at, int delta) {
        QWheelEvent wheel(at, viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &wheel);
    }
    int Scroll(bool vertical) { return app.frame()->TextPane()->ScrollPosition(vertical); }

    QWidget* viewport() { return control().viewport(); }
    std::string LinePane() { return g_status_bar->GetPaneText(platform::kPaneLine); }

};

TEST_F(TextPaneMouseFrame, AClickPlacesTheCaretAndThePositionPaneShowsItsLine) {
    Show("a.txt", Lines(5));
    for (int line : {3, 1, 5}) {
        SCOPED_TRACE(line);
        const long pos = control().LineIndex(line - 1) + 4;
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, At(pos));
        long s = 0;
        long e = 0;
        control().GetSel(s, e);
        EXPECT_EQ(s, pos);
        EXPECT_EQ(e, pos);
        EXPECT_NE(LinePane().find(std::to_string(line) + "/"), std::string::npos) << LinePane();
    }
}

TEST_F(TextPaneMouseFrame, ADragSelectsJapaneseText) {
    Show("a.txt", Lines(5));
    const long from = control().LineIndex(1) + 3;
    const long to = control().LineIndex(2) + 5;
    QTest::mousePress(viewport(), Qt::LeftButton, {}, At(from));
    MoveWithButton(At((from + to) / 2));
    MoveWithButton(At(to));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, At(to));
    long s = 0;
    long e = 0;
    control().GetSel(s, e);
    EXPECT_EQ(s, from);
    EXPECT_EQ(e, to);
    EXPECT_EQ(platform::sjisToUtf8(control().GetSelText()), "の日本語テキスト\r第3行の日");
}

TEST_F(TextPaneMouseFrame, TheWheelScrollsByLinesAndPagesOverTheTopStrip) {
    Show("a.txt", Lines(300));
    const QPoint main(viewport()->width() / 2, viewport()->height() / 2);
    Wheel(main, -120);
    const int line = Scroll(true);
    EXPECT_GT(line, 0) << "a turn down scrolls";
    EXPECT_LT(line, viewport()->height() / 2) << "by a line";
    Wheel(main, 120);
    EXPECT_EQ(Scroll(true), 0);
    // Over the top strip the turn pages down, as the Next key does.
    Wheel(QPoint(main.x(), 20), -120);
    EXPECT_GT(Scroll(true), viewport()->height() / 2) << "a page";
    EXPECT_GT(control().LineFromChar(-1), 5) << "the caret went along";
}

TEST_F(TextPaneMouseFrame, AWheelTurnAboveThePaneActivatesTheListAndScrollsNothing) {
    Show("a.txt", Lines(300));
    CMainFrame& frame = *app.frame();
    CFlistView* list = frame.ListPane(doc().active_side == 2 ? 2 : 1);
    ASSERT_TRUE(list->isVisible());
    const QPoint centre(list->width() / 2, list->height() / 2);
    ASSERT_LT(list->mapToGlobal(centre).y(), viewport()->mapToGlobal(QPoint(0, 0)).y()) << "the lists lie above the text";
    // The turn goes to the focused window, the text pane, with the pointer
    // over the list.
    QWheelEvent wheel(centre, list->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(frame.GetActiveView(), list);
    EXPECT_EQ(Scroll(true), 0);
}

TEST_F(TextPaneMouseFrame, APictureLargerThanThePaneIsPannedByADrag) {
    Show("big.bmp", test::largeGreyBmp());
    ASSERT_GT(control().horizontalScrollBar()->maximum(), 100) << "the picture reaches past the pane";
    ASSERT_GT(control().verticalScrollBar()->maximum(), 100);
    const QPoint start(300, 300);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, start);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::SizeAllCursor);
    MoveWithButton(start + QPoint(-50, -40));
    EXPECT_EQ(Scroll(false), 50);
    EXPECT_EQ(Scroll(true), 40);
    MoveWithButton(start + QPoint(-51, -41));
    EXPECT_EQ(Scroll(false), 50) << "a step of a pixel does not move it";
    // From the point of the last step that moved it.
    MoveWithButton(start + QPoint(-30, -20));
    EXPECT_EQ(Scroll(false), 30);
    EXPECT_EQ(Scroll(true), 20);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, start);
    EXPECT_EQ(app.frame()->TextPane()->model().scroll_h, 30);
}

}  // namespace
