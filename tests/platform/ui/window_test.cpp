// The window base: Qt events reach the On... handlers with Windows-style
// arguments, timers run by id, and drawing lands in the backing image.
#include "platform/ui/box_answerer.h"
#include "platform/ui/window.h"
#include "platform/vk_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace platform::ui;

namespace {

// Sends Qt events straight to a window and checks what its handlers receive. Probe overrides them
// to record their arguments in public fields, so a test creates one, sends events or waits for
// timers, and compares the records. Its drawing handler fills the client with one known colour and
// counts its calls, which shows both what was painted and how often. Tests that depend on the
// focus show a parent widget first and wait until Qt reports the focus, since activation may come
// later than the call that asks for it.
class Probe : public Window {
public:
    void OnKeyDown(unsigned nChar, unsigned, unsigned nFlags) override {
        keys.push_back(static_cast<int>(nChar));
        flags.push_back(nFlags);
    }
    void OnChar(unsigned nChar, unsigned, unsigned) override { chars.push_back(static_cast<int>(nChar)); }
    BOOL OnMouseWheel(unsigned, short zDelta, POINT) override {
        wheel.push_back(zDelta);
        return TRUE;
    }
    void OnLButtonDown(unsigned nFlags, POINT p) override {
        clickFlags = nFlags;
        click = p;
    }
    void OnTimer(int id) override {
        ticks.push_back(id);
        if (killOnTick) KillTimer(id);
    }
    void OnDraw(DeviceContext& dc) override {
        ++draws;
        dc.FillSolidRect(GetClientRect(), RGB(10, 20, 30));
    }
    std::vector<int> keys, chars, ticks;
    std::vector<unsigned> flags;
    std::vector<short> wheel;
    unsigned clickFlags = 0;
    POINT click;
    bool killOnTick = false;
    int draws = 0;
};

TEST(WindowTest, KeysArriveAsVirtualKeysAndShiftJisChars) {
    Probe w;
    // The key code and the text are independent here: OnKeyDown gets its 'A' from the key, while
    // OnChar gets its bytes from the text "あ".
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromUtf8("あ"));
    QApplication::sendEvent(&w, &press);
    // The keypad modifier makes this VK_NUMPAD5 instead of '5', and the last argument marks the
    // event as an auto-repeat.
    QKeyEvent pad(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, "5", true);
    QApplication::sendEvent(&w, &pad);
    EXPECT_EQ(w.keys, (std::vector<int>{'A', VK_NUMPAD5}));
    EXPECT_EQ(w.flags[0], 0u);
    // Bit 14 of these flags is bit 30 of the Win32 key message's lParam, which tells that the key
    // was already down.
    EXPECT_NE(w.flags[1] & (1u << 14), 0u) << "an auto-repeat sets the previous-state bit";
    // "あ" is 0x82 0xA0 in Shift-JIS: one OnChar per byte.
    EXPECT_EQ(w.chars, (std::vector<int>{0x82, 0xA0, '5'}));
}

TEST(WindowTest, WheelGoesToTheFocusedWindowAlsoWhenAChildOfItHasTheFocus) {
    QWidget top;
    // The parent set below owns these widgets and deletes them, so the test does not.
    auto* under = new Probe;
    auto* focused = new Probe;
    under->setParent(&top);
    focused->setParent(&top);
    // A pane's control inside its window.
    auto* child = new QLineEdit(focused);
    top.show();
    top.activateWindow();
    for (QWidget* focus : {static_cast<QWidget*>(focused), static_cast<QWidget*>(child)}) {
        focused->wheel.clear();
        focus->setFocus();
        ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == focus; }));
        QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The event is sent to the window without the focus, as if the pointer were over it, and
        // must be passed on to the focused one.
        QApplication::sendEvent(under, &wheel);
        EXPECT_TRUE(under->wheel.empty());
        EXPECT_EQ(focused->wheel, (std::vector<short>{-120}));
    }
}

// A pane keeps Shift and Ctrl from OnKeyDown and OnKeyUp; a release that
// goes to the window the focus went to must still come up in the pane.
TEST(WindowTest, ModifiersComeUpWhenTheFocusGoesElsewhereAfterTheHandlerThatMovedIt) {
    struct Keys : Window {
        void OnKeyDown(unsigned nChar, unsigned, unsigned) override {
            events.push_back("down " + std::to_string(nChar));
            // 'F' leaves the focus elsewhere, while 'D' takes it back before the handler returns.
            // The entry pushed last shows whether a release comes during the handler or after it.
            if (nChar == 'F' || nChar == 'D') {
                elsewhere->setFocus();  // as a dialog the key opens takes the focus
                if (nChar == 'D') setFocus();  // and gives it back as it closes
                events.push_back("handler ends");
            }
        }
        void OnKeyUp(unsigned nChar, unsigned, unsigned) override { events.push_back("up " + std::to_string(nChar)); }
        // Has to be set before an 'F' or 'D' key is sent, because the handler uses it without a
        // check.
        QWidget* elsewhere = nullptr;
        std::vector<std::string> events;
    };
    QWidget top;
    auto* pane = new Keys;
    auto* other = new QWidget;
    other->setFocusPolicy(Qt::StrongFocus);
    pane->setParent(&top);
    other->setParent(&top);
    pane->elsewhere = other;
    top.show();
    top.activateWindow();
    pane->setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == pane; }));
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(pane, &ctrl);
    QKeyEvent f(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    QApplication::sendEvent(pane, &f);
    // 17 is Ctrl and 70 is 'F'. The release is made up by the window, as no key release event is
    // sent in this test.
    EXPECT_EQ(pane->events, (std::vector<std::string>{"down 17", "down 70", "handler ends", "up 17"}))
        << "Ctrl holds to the end of the handler that moved the focus, then comes up";

    // The focus back by the handler's end: the next keys' modifiers tell.
    pane->events.clear();
    pane->setFocus();
    QApplication::sendEvent(pane, &ctrl);
    QKeyEvent d(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    QApplication::sendEvent(pane, &d);
    // This event still carries the Ctrl modifier, so the window has no reason to report a release.
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    QApplication::sendEvent(pane, &ctrlDown);
    EXPECT_EQ(pane->events, (std::vector<std::string>{"down 17", "down 68", "handler ends", "down 40"}))
        << "a Ctrl still held stays down";
    pane->events.clear();
    // Ctrl is not pressed again: the window still counts it as down from the steps before. The
    // plain arrow key that follows lacks the modifier, and that brings up "up 17" ahead of "down
    // 40".
    QApplication::sendEvent(pane, &d);
    QKeyEvent plainDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(pane, &plainDown);
    EXPECT_EQ(pane->events, (std::vector<std::string>{"down 68", "handler ends", "up 17", "down 40"}))
        << "a Ctrl released in the dialog comes up before the next key";

    pane->events.clear();
    pane->setFocus();
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(pane, &shift);
    // No handler is running here, so the release of Shift comes with the focus change itself.
    other->setFocus();
    EXPECT_EQ(pane->events, (std::vector<std::string>{"down 16", "up 16"}));
    // Moving the focus away again must add nothing, because Shift already counts as up.
    other->setFocus();
    pane->setFocus();
    other->setFocus();
    EXPECT_EQ(pane->events.size(), 2u) << "a key comes up once";
}

TEST(WindowTest, MouseFlagsCarryButtonsAndModifiers) {
    Probe w;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(&w, &press);
    EXPECT_EQ(w.clickFlags, unsigned(MK_LBUTTON | MK_SHIFT | MK_CONTROL));
    EXPECT_EQ(w.click, (POINT{3, 4}));
}

TEST(WindowTest, TimersTickByIdUntilKilled) {
    Probe w;
    w.SetTimer(3, 1);
    w.SetTimer(9, 1);
    w.SetTimer(9, 1);  // setting an id again restarts it, never doubles it
    // Six ticks in all are enough, in whatever share the two timers deliver them; the loop below
    // checks that no other id turns up.
    ASSERT_TRUE(test::waitUntil([&] { return w.ticks.size() >= 6; }));
    EXPECT_TRUE(w.KillTimer(3));
    EXPECT_TRUE(w.KillTimer(9));
    // Killing a timer that is no longer running reports FALSE and does nothing else.
    EXPECT_FALSE(w.KillTimer(9));
    // The count is taken after both timers are killed, so a tick still delivered by the event loop
    // afterwards would show as a difference.
    const std::size_t n = w.ticks.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ticks.size(), n);
    for (int id : w.ticks) EXPECT_TRUE(id == 3 || id == 9);

    Probe once;  // a handler that kills its own timer while it runs
    once.killOnTick = true;
    once.SetTimer(5, 1);
    ASSERT_TRUE(test::waitUntil([&] { return !once.ticks.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(once.ticks, (std::vector<int>{5}));
    EXPECT_FALSE(once.IsTimerRunning(5));
}

TEST(WindowTest, DrawingGoesToTheBackingImage) {
    Probe w;
    w.resize(40, 30);
    w.RenderIfInvalid();
    EXPECT_EQ(w.draws, 1);
    EXPECT_EQ(w.backingImage().size(), QSize(40, 30));
    // The last pixel of a 40 by 30 image, which is filled only if the client rectangle covers the
    // full size.
    EXPECT_EQ(w.backingImage().pixel(39, 29), qRgb(10, 20, 30));
    w.RenderIfInvalid();
    EXPECT_EQ(w.draws, 1) << "a valid client is not drawn again";
    {
        // The block ends the life of the device context before the image is read.
        auto dc = w.GetDC();
        // The rectangle covers pixels 5 to 9 both ways, so (7, 7) is red and (10, 10) keeps the
        // background.
        dc->FillSolidRect({5, 5, 10, 10}, RGB(255, 0, 0));
        dc->SelectPen(RGB(0, 0, 255));
        dc->MoveTo(0, 20);
        dc->LineTo(39, 20);
    }
    EXPECT_EQ(w.backingImage().pixel(7, 7), qRgb(255, 0, 0)) << "COLORREF is 0x00BBGGRR";
    EXPECT_EQ(w.backingImage().pixel(10, 10), qRgb(10, 20, 30)) << "right and bottom are exclusive";
    EXPECT_EQ(w.backingImage().pixel(20, 20), qRgb(0, 0, 255));
    w.resize(60, 30);
    w.RenderIfInvalid();
    EXPECT_EQ(w.draws, 2) << "a resize redraws the whole client";
}

TEST(WindowTest, TextOutPaintsShiftJisTextInTheTextColour) {
    Probe w;
    w.resize(80, 30);
    w.RenderIfInvalid();
    {
        auto dc = w.GetDC();
        dc->SetTextColor(RGB(255, 255, 0));
        // Keeps the text output from filling a box behind the glyphs, so that the pixels counted
        // below come from the glyphs.
        dc->SetBkMode(TRANSPARENT);
        const SIZE extent = dc->GetTextExtent("\x93\xFA\x96\x7B");  // 日本
        EXPECT_GT(extent.cx, 0);
        dc->TextOut(2, 2, "\x93\xFA\x96\x7B");
    }
    // Counts pixels near yellow instead of exact matches, because smoothed glyph edges mix with
    // the background. The background has a red of 10 and so is not counted.
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (qRed(w.backingImage().pixel(x, y)) > 128 && qBlue(w.backingImage().pixel(x, y)) < 100) ++ink;
    EXPECT_GT(ink, 10);
}

}  // namespace
