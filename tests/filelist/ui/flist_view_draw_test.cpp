// The list's drawing, read back from the backing image: the path bar's
// boxes, the re-laid column separators of the title row, the selection bar
// of the cursor row in the active and inactive colours, and the rows below
// the list filled with the background.
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/scripted_ui_services.h"
#include "platform/ui/popup_menu.h"
#include "support/frame_probe.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QScrollBar>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBack = RGB(216, 216, 216), kOnSel = RGB(0, 0, 160), kOffSel = RGB(128, 128, 128);
constexpr COLORREF kPass1 = RGB(224, 224, 128), kPass2 = RGB(200, 200, 128);
constexpr COLORREF kOnTitle = RGB(160, 160, 208);

// COLORREF keeps red in its lowest byte, QRgb keeps blue there and has an alpha byte on top, so
// the colours must be rebuilt before they can be compared with image pixels.
QRgb rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The view is declared after the document it refers to and is therefore destroyed before it. The
// scratch home folder and its environment variable are in place before either is built.
class FlistViewDraw : public ::testing::Test {
protected:
    void SetUp() override {
        doc.list1_pane_id = 1;
        doc.list2_pane_id = 2;
        doc.flback = kBack;
        doc.onselct = kOnSel;
        doc.ofselct = kOffSel;
        doc.pass1 = kPass1;
        doc.pass2 = kPass2;
        doc.ontitle = doc.oftitle = kOnTitle;
        doc.bttlht = 18;
        doc.btitle_size = doc.stitle_size = 100;
        view = std::make_unique<CFlistView>(doc, 1);
        // The list draws in 500 pixels left of its scroll bar.
        scrollBar = view->findChild<QScrollBar*>();
        ASSERT_NE(scrollBar, nullptr);
        // The scroll bar's width is added to 500, so the drawing area, and with it each x position
        // in the tests, is the same whatever the style's bar width.
        view->resize(500 + scrollBar->sizeHint().width(), 300);
        view->show();
        FlistModel& m = view->model();
        m.IdentifyPaneSide(1);
        m.list_active = 1;
        m.cur_dir = "C:\\d";
        // "..", three files, the empty row, the summary row.
        for (int row = 1; row <= 3; ++row) {
            // Rows 1 to 3 become b.txt, c.txt and d.txt, so the cursor on row 2 stands on c.txt.
            FlistModel::StoreNameSlot(m.name_slots_1, row, std::string(1, static_cast<char>('a' + row)) + ".txt");
            FlistModel::StoreNameSlot(m.name_slots_3, row, "txt");
            m.entry_size[static_cast<std::size_t>(row)] = 10;
            m.entry_extra[static_cast<std::size_t>(row)] = 1000;
        }
        m.entry_count = 5;
        m.cursor_index = 2;
    }
    // Reads the image the list draws into, so a test can check the result right after a draw call,
    // without waiting for a paint event.
    QRgb pixel(int x, int y) const { return view->backingImage().pixel(x, y); }

    test::TempDir home;
    test::ScopedEnv env{"DUOPAN_HOME", home.path()};
    platform::ScriptedUiServices ui;
    test::FrameProbe frame;
    CPkdDoc doc{&ui, ""};
    std::unique_ptr<CFlistView> view;
    QScrollBar* scrollBar = nullptr;
};

TEST_F(FlistViewDraw, TheTitleRowShowsTheReLaidColumns) {
    // 9999 lies far outside the 500 pixels, so the drawing has to lay the columns out again; the
    // date edge then comes to 361.
    doc.f_list_d = 9999;
    doc.redraw_cnt = 2;
    view->model().DrawListFrame(1);
    EXPECT_EQ(view->model().col_date_x, 361);
    EXPECT_EQ(doc.redraw_cnt, 1) << "the other list re-lays too";
    // 18 for the path bar, 2 for the gap and 9 for half a row give y 29.
    const int y = 18 + 2 + 9;  // inside the title row
    EXPECT_EQ(pixel(360, y), rgb(RGB(160, 160, 80))) << "shadow left of the date edge";
    EXPECT_EQ(pixel(361, y), rgb(RGB(32, 32, 32))) << "dark on the date edge";
    EXPECT_EQ(pixel(362, y), rgb(RGB(255, 255, 255))) << "highlight right of it";
    EXPECT_EQ(pixel(420, y + 6), rgb(kOnTitle)) << "the date head's box";
}

TEST_F(FlistViewDraw, ThePathBarHasOneBoxPerLevelAndGreyAfterTheLast) {
    FlistModel& m = view->model();
    m.DrawListFrame(1);
    // " >|C:|d": each segment as wide as its characters and one
    // separator, 8 pixels a character: ">" 16, "C:" 24, "d" 16.
    EXPECT_EQ(m.seg_end[0], 16);
    // Each entry is the running right edge: 16, then 16 + 24 = 40, then 40 + 16 = 56, and a 0 ends
    // the list. The pixels read below, at 37 and 53, lie three before an edge and in the bar's
    // last line, away from the letters.
    EXPECT_EQ(m.seg_end[1], 40);
    EXPECT_EQ(m.seg_end[2], 56);
    EXPECT_EQ(m.seg_end[3], 0);
    EXPECT_EQ(pixel(37, 17), rgb(kPass1)) << "an upper level";
    EXPECT_EQ(pixel(53, 17), rgb(kPass2)) << "the current folder";
    EXPECT_EQ(pixel(200, 17), rgb(RGB(192, 192, 192))) << "the rest of the bar";
}

TEST_F(FlistViewDraw, TheCursorRowShowsTheSelectionColourOfTheListsState) {
    FlistModel& m = view->model();
    // Two rows of 18 for path bar and title, 4 for gaps, one row for entry 1 and half a row give y
    // 67. At x 495 the pixel is at the right end of the row, clear of the text.
    const int cursorRowY = 2 * 18 + 4 + 1 * 18 + 9;  // the row of entry 2
    m.DrawListRows(1);
    EXPECT_EQ(pixel(495, cursorRowY), rgb(kOnSel));
    EXPECT_EQ(m.entry_marked[2], 1) << "the active list's cursor entry is part of the selection";
    EXPECT_EQ(pixel(495, cursorRowY - 18), rgb(kBack));
    // The active draw has set this mark; it is cleared so that the check below shows whether the
    // inactive draw sets it again.
    m.entry_marked[2] = 0;
    m.DrawListRows(0);
    EXPECT_EQ(pixel(495, cursorRowY), rgb(kOffSel));
    EXPECT_EQ(m.entry_marked[2], 0) << "the inactive list marks nothing";
    // Rows from entry_count + 2 on are filled with the background.
    const int belowY = 2 * 18 + 4 + 6 * 18 + 9;
    EXPECT_EQ(pixel(10, belowY), rgb(kBack));
}

TEST_F(FlistViewDraw, TheScrollBarShowsAndMovesTheScrollPosition) {
    FlistModel& m = view->model();
    m.scroll_max = 40;
    m.scroll_pos = 12;
    m.DrawListRows(1);
    EXPECT_EQ(scrollBar->maximum(), 40);
    EXPECT_EQ(scrollBar->value(), 12);
    // triggerAction acts as a user's click would, so this checks the way back from the bar to the
    // model, after the draw has checked the way from the model to the bar.
    scrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m.scroll_pos, 13);
    scrollBar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(m.scroll_pos, 40) << "the bottom is row 100, within the range";
    EXPECT_EQ(scrollBar->value(), 40);
}

TEST_F(FlistViewDraw, PaintsTheFrameSkipsAreCountedDown) {
    // Each grab() makes the view paint once and takes one from the count: 2, 1, 0. The third grab
    // checks that it stays at 0 and does not go negative.
    frame.paint_skip = 2;
    view->grab();
    view->grab();
    EXPECT_EQ(frame.paint_skip, 0);
    view->grab();
    EXPECT_EQ(frame.paint_skip, 0);
}

TEST(PopupMenu, RowsBecomeActionsWithTheirIdsAndChecks) {
    QMenu menu;
    // The two bytes are Shift-JIS for the one katakana letter expected below, so the text must be
    // converted for Qt. A row with id 0 and no text becomes a separator but still takes its place
    // among the actions.
    platform::ui::buildPopupMenu(menu, {{33171, "\x83\x74", true}, {0, "", false}, {33175, "x", false}});
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->data().toInt(), 33171);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_EQ(actions[0]->text(), QStringLiteral("フ"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_FALSE(actions[2]->isChecked());
}

}  // namespace
