// The mouse in the text pane over the fake control: the status strip's
// media zones and separator switch, panning a picture, the frame
// rectangle's hit test, the wheel's zones and the block rectangle's clicks,
// drags and painting.
#include "codecs/image/bmp_test_support.h"
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "platform/cursor_id.h"
#include "platform/mouse_flags.h"
#include "platform/encoding.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "textview/pane/pane_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MK_LBUTTON;
using Key = test::FakeTextControl::Key;
using ScrollMessage = test::FakeTextControl::ScrollMessage;
constexpr int kCharWidth = test::FakeTextControl::kCharWidth;
constexpr int kLineHeight = test::FakeTextControl::kLineHeight;
constexpr COLORREF kBlock = 0xFFE0C0;

// What the views see of each update: the media code, the document state
// and the update mode as the update carries them.
struct UpdateRecorder : doc::DocView {
    explicit UpdateRecorder(CPkdDoc& d) : doc(d) {}
    void OnUpdate() override { seen.push_back({doc.view_cmd, doc.doc_state, doc.update_mode}); }
    struct Update {
        int cmd;
        int state;
        int mode;
    };
    CPkdDoc& doc;
    std::vector<Update> seen;
};

std::string smallBmp() {
    test::BmpFields f;
    f.width = 40;
    f.height = 20;
    f.bits = 24;
    return test::buildBmp(f, std::string(static_cast<std::size_t>(test::strideOf(40, 24) * 20), '\0'));
}

class TextPaneMouse : public test::PaneFixture {
protected:
    // The fake's geometry puts the frame's bottom 460 pixels below the
    // client's top and its left 95 pixels left of it (the strip's X is
    // the client x + 95, its Y the client y - 460).
    static POINT StripPoint(int x) { return {x - 95, 430}; }

    // A medium opened: its file is shown and play_state leaves -1 (the
    // player sets it again after each code; it is to come, so each case
    // opens the medium anew).
    void OpenMedium() {
        Open("tune.wav", "RIFF....WAVEfmt ");
        ASSERT_NE(pane.play_state, -1);
        // The recorder comes before the pane, which hands view_cmd on.
        doc.RemoveView(&recorder);
        doc.RemoveView(&view);
        doc.AddView(&recorder);
        doc.AddView(&view);
    }
    void OpenText(const std::string& utf8) { Open("a.txt", platform::utf8ToSjis(utf8)); }

    // The client point of position pos, nudged into its character.
    POINT PointOf(long pos) const {
        const POINT p = control.PosFromChar(pos);
        return {p.x + 2, p.y + 4};
    }

    UpdateRecorder recorder{doc};
};

TEST_F(TextPaneMouse, StripZonesHaveExclusiveBoundsAndSendTheirMediaCodes) {
    // The ruler pane (status pane 1) spans 400..520 of the strip.
    const struct {
        int x;
        int code;  // 0: no zone, the click reaches the control
    } cases[] = {
        {10, 0},   {11, doc::kMediaStop},     {49, doc::kMediaStop},      {50, 0},
        {60, 0},   {61, doc::kMediaPlayNamed}, {100, 0},                  {110, 0},
        {111, doc::kMediaPlayPause},           {160, 0},                  {375, 0},
        {376, doc::kMediaStepBack},            {399, doc::kMediaStepBack}, {400, 95},
        // The seek bar: 95 + (X - left) * 265 / 225, truncated.
        {401, 96}, {520, 236}, {521, doc::kMediaStepForward}, {544, doc::kMediaStepForward},
        {545, 265}, {564, 288}, {565, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        OpenMedium();
        recorder.seen.clear();
        control.mouseDefaults = 0;
        pane.OnLButtonDown(MK_LBUTTON, StripPoint(c.x));
        if (c.code == 0) {
            EXPECT_TRUE(recorder.seen.empty());
            EXPECT_EQ(control.mouseDefaults, 1) << "a strip click on no zone goes to the control";
            continue;
        }
        // A seek code first has the views update the lists.
        const bool seek = c.code >= doc::kMediaSeekPointFirst;
        ASSERT_EQ(recorder.seen.size(), seek ? 2u : 1u);
        if (seek) {
            EXPECT_EQ(recorder.seen[1].mode, doc::kUpdateListRebuild);
        }
        EXPECT_EQ(recorder.seen[0].cmd, c.code);
        EXPECT_EQ(recorder.seen[0].state, doc::kDocReopening);
        EXPECT_EQ(recorder.seen[0].mode, doc::kUpdateText);
        EXPECT_EQ(doc.doc_state, doc::kDocNothingShown);
        EXPECT_EQ(doc.view_cmd, doc::kViewCmdNone) << "the pane took the code";
        EXPECT_EQ(control.mouseDefaults, 0) << "the control never sees a media click";
    }
}

TEST_F(TextPaneMouse, TheSeparatorZoneTogglesTheSeparatorAndShowsTheFileAgainEvenInAMacro) {
    OpenMedium();
    const struct {
        int before;
        int after;
        int macro;
    } cases[] = {{',', '0', 0}, {'0', ',', 0}, {'x', '0', 0}, {'0', ',', 1}};
    for (int x : {190, 270}) {
        pane.OnLButtonDown(MK_LBUTTON, StripPoint(x));
        EXPECT_EQ(doc.sep_char, '0') << x << " lies outside the zone";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        doc.sep_char = c.before;
        doc.macro_state = c.macro;
        recorder.seen.clear();
        control.mouseDefaults = 0;
        pane.OnLButtonDown(MK_LBUTTON, StripPoint(230));
        EXPECT_EQ(doc.sep_char, c.after);
        EXPECT_FALSE(recorder.seen.empty()) << "the file is shown again";
        EXPECT_EQ(control.mouseDefaults, 0);
    }
}

TEST_F(TextPaneMouse, WhileAMacroRunsAStripCodeIsNotSentAndTheClickReachesTheControl) {
    OpenText("macro text\r\n");
    ASSERT_EQ(pane.play_state, -1);
    doc.AddView(&recorder);
    doc.macro_state = 1;
    control.SetModify(true);
    pane.OnLButtonDown(MK_LBUTTON, StripPoint(30));
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(control.mouseDefaults, 1);
    EXPECT_FALSE(control.GetModify()) << "a macro's click clears the modified flag";
}

TEST_F(TextPaneMouse, OverAMediumAClickBelowTheFrameIsDroppedAndOneInThePaneGoesOn) {
    OpenMedium();
    control.captured = true;
    // Y = y - 460: 6 lies below the frame, 5 at its edge; X = x + 95
    // beyond the frame's width 1000.
    const struct {
        POINT point;
        int defaults;
    } cases[] = {{{100, 466}, 0}, {{100, 465}, 1}, {{100, 10}, 1}, {{906, 10}, 0}, {{-96, 10}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point.x * 1000 + c.point.y);
        control.mouseDefaults = 0;
        control.captured = true;
        pane.OnLButtonDown(MK_LBUTTON, c.point);
        EXPECT_FALSE(control.captured) << "a click off the strip releases the capture";
        EXPECT_EQ(control.mouseDefaults, c.defaults);
    }
}

TEST_F(TextPaneMouse, AClickGoesToTheControlAndThenToThePositionPane) {
    OpenText("一行目\r\n二行目\r\n");
    const std::size_t shown = ui.statusTexts(platform::kPaneLine).size();
    pane.OnLButtonDown(MK_LBUTTON, PointOf(5));
    EXPECT_EQ(control.mouseDefaults, 1);
    EXPECT_EQ(ui.statusTexts(platform::kPaneLine).size(), shown + 1);
    EXPECT_EQ(frame.toolbars.back(), convert::kKindText * 10000) << "the toolbar is set for the shown kind";
}

TEST_F(TextPaneMouse, WithTheAlternativeToolbarAClickCollapsesTheSelectionAndReachesTheControlTwice) {
    OpenText("select some words\r\n");
    doc.toolbar_alt = 1;
    control.SetSel(3, 9);
    pane.OnLButtonDown(MK_LBUTTON, PointOf(12));
    long s = 0;
    long e = 0;
    control.GetSel(s, e);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 3);
    EXPECT_EQ(control.mouseDefaults, 2);
}

TEST_F(TextPaneMouse, APictureIsPannedByDragsBeyondTwoPixels) {
    Open("p.bmp", smallBmp());
    ASSERT_TRUE(convert::isImageKind(pane.view_kind));
    // A picture larger than the client: 2000 by 1500 pixels.
    control.scrollLimit[0] = 2000;
    control.scrollLimit[1] = 1500;
    control.scrollPos[0] = 300;
    control.scrollPos[1] = 200;
    pane.OnLButtonDown(MK_LBUTTON, {100, 100});
    EXPECT_EQ(control.cursor, platform::kCursorSizeAll);
    EXPECT_EQ(control.mouseDefaults, 0) << "panning starts without the control";
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage).back(), "");
    const struct {
        POINT to;
        int h;
        int v;
    } steps[] = {
        {{102, 98}, 300, 200},   // within 2 pixels: nothing moves
        {{103, 98}, 297, 202},   // 3 across: the picture follows the pointer
        {{103, 108}, 297, 192},  // the reference point moved along
        {{4000, 108}, 0, 192},   // kept within the picture
    };
    for (const auto& s : steps) {
        pane.OnMouseMove(MK_LBUTTON, s.to);
        EXPECT_EQ(control.scrollPos[0], s.h) << s.to.x;
        EXPECT_EQ(control.scrollPos[1], s.v) << s.to.y;
        EXPECT_EQ(control.cursor, platform::kCursorSizeAll);
    }
    EXPECT_EQ(control.mouseDefaults, 0);
    // With Shift held too the move is no pan.
    pane.OnMouseMove(MK_LBUTTON | platform::MK_SHIFT, {200, 200});
    EXPECT_EQ(control.scrollPos[0], 0);
    EXPECT_EQ(control.mouseDefaults, 1);
}

TEST_F(TextPaneMouse, APictureThatFitsThePaneDoesNotPan) {
    Open("p.bmp", smallBmp());
    pane.OnLButtonDown(MK_LBUTTON, {100, 100});
    pane.OnMouseMove(MK_LBUTTON, {150, 150});
    EXPECT_EQ(control.scrollPos[0], 0);
    EXPECT_EQ(control.scrollPos[1], 0);
    EXPECT_EQ(pane.click_x, 150) << "the reference point follows all the same";
}

TEST_F(TextPaneMouse, TheHitTestFindsCornersEdgesAndInsideWithItsTolerances) {
    OpenText("frame\r\n");
    const struct {
        int rect[4];
        POINT at;
        int code;
        int cursor;  // 0: unchanged
    } cases[] = {
        // A large rectangle: 10 pixels each side of an edge.
        {{100, 100, 400, 300}, {91, 91}, 1, platform::kCursorCorners},
        {{100, 100, 400, 300}, {90, 95}, 0, 0},
        {{100, 100, 400, 300}, {109, 291}, 2, platform::kCursorCorners},
        {{100, 100, 400, 300}, {405, 95}, 3, platform::kCursorCorners},
        {{100, 100, 400, 300}, {391, 309}, 4, platform::kCursorCorners},
        {{100, 100, 400, 300}, {95, 200}, 5, platform::kCursorSizeHorizontal},
        {{100, 100, 400, 300}, {395, 200}, 6, platform::kCursorSizeHorizontal},
        {{100, 100, 400, 300}, {250, 109}, 7, platform::kCursorSizeVertical},
        {{100, 100, 400, 300}, {250, 305}, 8, platform::kCursorSizeVertical},
        {{100, 100, 400, 300}, {110, 110}, 9, platform::kCursorSizeAll},
        {{100, 100, 400, 300}, {250, 320}, 0, 0},
        {{100, 100, 400, 300}, {420, 200}, 0, 0},
        // A small rectangle keeps 3 pixels inside its edges.
        {{100, 100, 140, 300}, {102, 102}, 1, platform::kCursorCorners},
        {{100, 100, 140, 300}, {103, 101}, 7, platform::kCursorSizeVertical},
        {{100, 100, 140, 300}, {120, 150}, 9, platform::kCursorSizeAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x * 1000 + c.at.y);
        std::copy(std::begin(c.rect), std::end(c.rect), pane.shape_rect);
        control.cursor = 0;
        EXPECT_EQ(pane.HitTestShape(c.at.x, c.at.y), c.code);
        EXPECT_EQ(control.cursor, c.cursor);
    }
    // The rectangle is in content pixels: scrolled by 50, the point is 50
    // further on.
    control.scrollPos[1] = 50;
    EXPECT_EQ(pane.HitTestShape(110, 60), 9);
    control.mouseDefaults = 0;
    pane.OnLButtonUp(0, {110, 60});
    EXPECT_EQ(control.mouseDefaults, 1) << "the release reaches the control";
}

TEST_F(TextPaneMouse, TheWheelActsByWhereThePointerIs) {
    // The pane lies at 100..740 by 100..500 on the screen. Keys sent with
    // Ctrl held (the left 50 pixels hold it) go through the key table,
    // which keeps Ctrl with an arrow, Home, End or a paging key for rule
    // drawing and pending navigation: none reaches the control here.
    const struct {
        const char* why;
        const char* file;
        POINT at;
        bool up;
        int ctrl;
        int listSplit;
        int arrange;
        std::vector<ScrollMessage> scrolls;
        std::vector<unsigned> keys;
        std::vector<int> activated;
    } cases[] = {
        {"above, lists above", "a.txt", {300, 99}, false, 0, 0, 0, {}, {}, {0}},
        {"above, lists beside", "a.txt", {300, 99}, false, 0, 10, 0, {}, {}, {}},
        {"below", "a.txt", {300, 501}, false, 0, 0, 0, {}, {}, {}},
        {"right, lists beside", "a.txt", {741, 300}, false, 0, 10, 1, {}, {}, {0}},
        {"right, top", "a.txt", {741, 120}, true, 0, 0, 0, {{false, 2}}, {}, {}},
        {"right, low", "a.txt", {741, 300}, false, 0, 0, 0, {{false, 1}}, {}, {}},
        {"left, lists there", "a.txt", {99, 300}, false, 0, 0, 0, {{false, 1}}, {}, {}},
        {"left, quiet arrangement", "a.txt", {99, 300}, false, 0, 0, 3, {}, {}, {}},
        {"top strip of text", "a.txt", {300, 120}, false, 0, 0, 0, {}, {platform::VK_NEXT}, {}},
        {"top strip of text, up", "a.txt", {300, 120}, true, 0, 0, 0, {}, {platform::VK_PRIOR}, {}},
        {"top strip, Ctrl, corner", "a.txt", {120, 120}, true, 1, 0, 0, {}, {}, {}},
        {"top strip, Ctrl", "a.txt", {300, 120}, false, 1, 0, 0, {{false, 3}}, {}, {}},
        {"top strip of a table, left", "t.csv", {140, 120}, false, 0, 0, 0, {}, {}, {}},
        {"top strip of a table", "t.csv", {151, 120}, false, 0, 0, 0, {{true, 3}}, {}, {}},
        {"top strip of a table, up", "t.csv", {151, 120}, true, 0, 0, 0, {{true, 2}}, {}, {}},
        {"top strip of a table, Ctrl", "t.csv", {151, 120}, true, 1, 0, 0, {{false, 2}}, {}, {}},
        {"top strip of a picture", "p.bmp", {120, 120}, false, 0, 0, 0, {{true, 3}}, {}, {}},
        {"left strip", "a.txt", {120, 300}, false, 0, 0, 0, {}, {}, {}},
        {"left strip, Ctrl", "a.txt", {120, 300}, true, 1, 0, 0, {}, {}, {}},
        {"main area", "a.txt", {300, 300}, false, 0, 0, 0, {{true, 1}}, {}, {}},
        {"main area, up", "a.txt", {300, 300}, true, 0, 0, 0, {{true, 0}}, {}, {}},
        {"main area, Ctrl", "a.txt", {300, 300}, false, 1, 0, 0, {{false, 1}}, {}, {}},
    };
    const std::string files[][2] = {{"a.txt", "some text\r\n"}, {"t.csv", "a,b\r\n1,2\r\n"}, {"p.bmp", smallBmp()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        for (const auto& f : files)
            if (f[0] == c.file) Open(f[0], f[1]);
        control.scrolls.clear();
        control.keys.clear();
        frame.activated.clear();
        doc.list_split = c.listSplit;
        doc.active_side = 1;
        doc.wheel_lock = 7;
        frame.arrange_mode = c.arrange;
        pane.ctrl_held = c.ctrl;
        EXPECT_EQ(pane.OnMouseWheel(0, static_cast<short>(c.up ? 120 : -120), c.at), -1);
        EXPECT_EQ(control.scrolls, c.scrolls);
        std::vector<unsigned> keys;
        for (const Key& k : control.keys) keys.push_back(k.vk);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(frame.activated, c.activated);
        EXPECT_EQ(pane.ctrl_held, c.ctrl) << "Ctrl's state comes back";
        EXPECT_EQ(doc.wheel_lock, 7) << "the wheel lock comes back";
    }
}

TEST_F(TextPaneMouse, TheLeftStripHoldsCtrlWhileItsKeyIsSent) {
    OpenText("left strip\r\n");
    // Pending navigation lets a Ctrl arrow through to the control.
    doc.nav_code = 1;
    pane.OnMouseWheel(0, -120, {120, 300});
    ASSERT_EQ(control.keys.size(), 1u);
    EXPECT_TRUE(control.keys[0].ctrl);
    EXPECT_EQ(pane.ctrl_held, 0);
}

TEST_F(TextPaneMouse, TheWheelInTheMainAreaActivatesTheTextPaneAfterAListHadTheToolbar) {
    OpenText("main\r\n");
    frame.toolbar_key = 999;
    pane.OnMouseWheel(0, -120, {300, 300});
    EXPECT_EQ(frame.textActivations, 0);
    frame.toolbar_key = 1000;
    pane.OnMouseWheel(0, -120, {300, 300});
    EXPECT_EQ(frame.textActivations, 1);
}

TEST_F(TextPaneMouse, OverAMediumTheMoveTakesTheCaptureAndShowsTheMediaCursors) {
    OpenMedium();
    doc.media_state = 1;
    ASSERT_EQ(doc.media_path, pane.shown_path);
    // The client is 640 by 400.
    const struct {
        POINT at;
        bool captured;
        int cursor;
    } cases[] = {
        {{5, 200}, false, platform::kCursorPointer},      {{10, 200}, true, platform::kCursorPointer},
        {{540, 200}, true, platform::kCursorPointer},     {{541, 200}, false, platform::kCursorPointer},
        {{600, 390}, true, platform::kCursorPointer},     {{600, 391}, true, platform::kCursorDownArrow},
        {{600, 419}, true, platform::kCursorDownArrow},   {{600, 420}, true, platform::kCursorPointer},
        {{600, 421}, false, platform::kCursorPointer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x * 1000 + c.at.y);
        control.mouseDefaults = 0;
        pane.OnMouseMove(0, c.at);
        EXPECT_EQ(control.captured, c.captured);
        EXPECT_EQ(control.cursor, c.cursor);
        EXPECT_EQ(control.mouseDefaults, 1);
    }
    doc.macro_state = 1;
    control.cursor = 0;
    pane.OnMouseMove(0, {600, 400});
    EXPECT_EQ(control.cursor, 0) << "a running macro keeps the cursor";
    EXPECT_TRUE(control.captured);
    // The medium stopped: the next move gives the capture back.
    doc.media_state = -1;
    pane.OnMouseMove(0, {600, 400});
    EXPECT_FALSE(control.captured);
}

TEST_F(TextPaneMouse, AnotherTextSlotShowsThePointer) {
    OpenText("slot\r\n");
    doc.text_slot = pane.timer_base + 1;
    pane.OnMouseMove(0, {50, 50});
    EXPECT_EQ(control.cursor, platform::kCursorPointer);
    EXPECT_EQ(control.mouseDefaults, 1);
}

// Block editing: lines of 8-pixel characters, 20 pixels high.
class TextPaneBlock : public TextPaneMouse {
protected:
    // Shows the file (once: a painted block counts as an edit) and clicks
    // at `at` with block editing on.
    void StartBlock(const char* file, POINT at) {
        if (pane.shown_path != PathOf(file)) Open(file, text);
        pane.block_mode = 1;
        // A rectangle with width is cleared by the first click.
        if (pane.blk_x1 >= 0 && pane.blk_x2 != pane.blk_x1) pane.OnLButtonDown(MK_LBUTTON, at);
        pane.OnLButtonDown(MK_LBUTTON, at);
        control.mouseDefaults = 0;
    }
    // The characters of line `line` with the block colour, as a mask.
    std::string Painted(int line) const {
        std::string mask;
        for (long p = control.LineIndex(line); p < pane.LineEndChar(line); ++p) mask += control.BackColorAt(p) == kBlock ? '#' : '.';
        return mask;
    }
    std::string text = "0123456789abcdef\r\n0123456789abcdef\r\n0123456789abcdef\r\n0123456789abcdef\r\n";
};

TEST_F(TextPaneBlock, AClickStartsAnEmptyRectangleAtThePointAndAClickOnARectangleWithWidthClearsIt) {
    StartBlock("b.txt", {4 * kCharWidth + 3, kLineHeight + 5});
    EXPECT_EQ(pane.blk_line1, 1);
    EXPECT_EQ(pane.blk_line2, 1);
    EXPECT_EQ(pane.blk_x1, 4 * kCharWidth + 2);
    EXPECT_EQ(pane.blk_x2, pane.blk_x1);
    EXPECT_EQ(pane.paint_first, 99999);
    EXPECT_EQ(pane.click_x, 4 * kCharWidth + 3);
    pane.blk_x2 = pane.blk_x1 + 40;
    pane.OnLButtonDown(MK_LBUTTON, {5, 5});
    EXPECT_EQ(pane.blk_x1, -1);
    EXPECT_EQ(pane.blk_x2, -1);
}

TEST_F(TextPaneBlock, DragStepsCountFromEightPixelsAcrossAndTenDownUpToForty) {
    const POINT start{2 * kCharWidth + 1, 5};
    const struct {
        POINT by;
        bool acts;
    } cases[] = {
        {{7, 9}, false}, {{-7, -9}, false}, {{8, 0}, true}, {{0, 10}, true}, {{-8, 0}, true},
        {{40, 0}, true}, {{41, 0}, false}, {{0, 41}, false}, {{41, 9}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by.x * 100 + c.by.y);
        StartBlock("b.txt", start);
        const int x2 = pane.blk_x2;
        const int line2 = pane.blk_line2;
        pane.OnMouseMove(MK_LBUTTON, {start.x + c.by.x, start.y + c.by.y});
        EXPECT_EQ(control.mouseDefaults, 1);
        EXPECT_EQ(pane.click_x != start.x || pane.click_y != start.y, c.acts) << "the reference point moves only with a step";
        EXPECT_EQ(pane.blk_x2 != x2 || pane.blk_line2 != line2, c.acts);
    }
}

TEST_F(TextPaneBlock, ADragPaintsTheRectangleAndTheStepBackTakesTheColourOff) {
    StartBlock("b.txt", {2 * kCharWidth + 1, 5});
    // Right and down in two steps: columns 2 to 7 of lines 0 to 2.
    pane.OnMouseMove(MK_LBUTTON, {45, 20});
    EXPECT_EQ(Painted(0), "..####..........");
    pane.OnMouseMove(MK_LBUTTON, {65, 40});
    EXPECT_EQ(pane.blk_line2, 2);
    EXPECT_EQ(Painted(0), "..######........");
    EXPECT_EQ(Painted(1), "..######........");
    EXPECT_EQ(Painted(2), "..######........");
    EXPECT_EQ(Painted(3), "................");
    EXPECT_EQ(pane.paint_first, 0);
    EXPECT_EQ(pane.paint_last, 2);
    long s = 0;
    long e = 0;
    control.GetSel(s, e);
    EXPECT_EQ(s, e) << "the selection collapses";
    // A step back up: line 2 leaves the rectangle.
    pane.OnMouseMove(MK_LBUTTON, {65, 20});
    EXPECT_EQ(pane.blk_line2, 1);
    EXPECT_EQ(Painted(2), "................");
    // A step back left of more than one character: all that the
    // rectangle left lose the colour.
    pane.OnMouseMove(MK_LBUTTON, {45, 20});
    EXPECT_EQ(Painted(0), "..####..........");
    EXPECT_EQ(Painted(1), "..####..........");
    EXPECT_TRUE(control.redrawOn);
    EXPECT_EQ(doc.redraw_lock, 0);
    EXPECT_FALSE(control.selectionHidden);
}

TEST_F(TextPaneBlock, ADragBelowTheLastLinePaintsDownToTheLastLine) {
    text = "0123456789\r\n0123456789\r\n0123456789";
    StartBlock("c.txt", {2 * kCharWidth + 1, 2 * kLineHeight + 5});
    pane.OnMouseMove(MK_LBUTTON, {5 * kCharWidth, 2 * kLineHeight + 5 + 30});
    EXPECT_EQ(pane.blk_line2, control.GetLineCount()) << "one past the last line";
    EXPECT_EQ(Painted(2), "..###.....");
    EXPECT_EQ(Painted(1), "..........");
    long s = 0;
    long e = 0;
    control.GetSel(s, e);
    EXPECT_EQ(s, e);
    EXPECT_LE(e, control.GetTextLength());
    EXPECT_EQ(doc.redraw_lock, 0);
}

TEST_F(TextPaneBlock, AShiftClickSpansTheRectangleFromTheSelectionsStart) {
    StartBlock("b.txt", {kCharWidth + 1, 5});
    control.SetSel(1, 1);
    doc.shift_down = 1;
    pane.OnLButtonDown(MK_LBUTTON, {5 * kCharWidth + 2, 2 * kLineHeight + 5});
    EXPECT_EQ(doc.shift_down, 0);
    EXPECT_EQ(pane.blk_line1, 0);
    EXPECT_EQ(pane.blk_line2, 2);
    EXPECT_EQ(pane.blk_x1, kCharWidth - 2);
    EXPECT_EQ(pane.blk_x2, 5 * kCharWidth) << "the first character from x - 4 on";
    // x2 is the edge left of that character: columns 1 to 4.
    EXPECT_EQ(Painted(0), ".####...........");
    EXPECT_EQ(Painted(2), ".####...........");
}

TEST_F(TextPaneBlock, RichTextWidensItsBlockByAtMostTwentyKeysAStep) {
    text = "{\\rtf1 0123456789abcdefghijklmnopqrstuvwxyz\\par 0123456789abcdefghijklmnopqrstuvwxyz\\par}";
    const struct {
        POINT to;
        unsigned vk;
        std::size_t count;
    } cases[] = {
        {{8 + 36, 5}, platform::VK_RIGHT, 9},   // 36 pixels right of the edge: 9 keys
        {{8 + 40, 5}, platform::VK_RIGHT, 10},
        {{8 - 16, 5}, platform::VK_LEFT, 3},
        {{8, 5 + kLineHeight}, platform::VK_DOWN, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.x * 100 + c.to.y);
        StartBlock("r.rtf", {8, 5});
        ASSERT_EQ(pane.view_kind, convert::kKindRichText);
        control.keys.clear();
        pane.OnMouseMove(MK_LBUTTON, c.to);
        ASSERT_EQ(control.keys.size(), c.count);
        for (const Key& k : control.keys) EXPECT_EQ(k, (Key{c.vk, true, false})) << "Shift held, as the block keys read it";
        EXPECT_EQ(doc.shift_down, 0);
        EXPECT_EQ(doc.redraw_lock, 0);
        EXPECT_TRUE(control.redrawOn);
    }
    // 100 pixels right in one step is beyond the 40-pixel range; reached
    // in steps, the edge is 100 pixels away and 25 keys would be due.
    StartBlock("r.rtf", {8, 5});
    pane.blk_x2 = 8 - 60;
    control.keys.clear();
    pane.OnMouseMove(MK_LBUTTON, {8 + 40, 5});
    EXPECT_EQ(control.keys.size(), 20u);
}

}  // namespace
