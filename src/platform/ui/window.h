#pragma once
// The window base of the panes: Qt events become the On... handlers with
// Windows-style arguments (virtual-key codes, MK_ flags, client points),
// timers run by id, and drawing goes to a backing image.
//
// Painting: OnDraw repaints the whole client into the backing image when
// the window was invalidated or resized; a handler that draws at once takes
// GetDC(). paintEvent only shows the image, so drawing is deterministic and
// tests read the pixels with backingImage().
//
// Wheel turns go to the focused window of ours, as Windows sends them.
//
// Keys: Alt with a key (not with Ctrl, which makes AltGr) and Alt alone are
// the system keys: they belong to the menu bar's mnemonics and never reach
// OnKeyDown, OnChar or OnKeyUp. Shift and Ctrl that went down here come up
// here (OnKeyUp) when the focus goes to another window, where their release
// would go. A handler that moved the focus itself (a dialog it opened)
// keeps its key's state until it returns; when the focus is back by then,
// the next key or click releases those its modifiers no longer hold. A
// menu that opens keeps them.

#include "platform/mouse_flags.h"
#include "platform/ui/device_context.h"
#include "platform/ui/timer_set.h"
#include "platform/win_types.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace platform::ui {

using platform::MouseFlags;
using platform::MK_LBUTTON;
using platform::MK_RBUTTON;
using platform::MK_SHIFT;
using platform::MK_CONTROL;
using platform::MK_MBUTTON;

// The size types of OnSize.
enum SizeType : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// One wheel notch, as Windows counts it.
inline constexpr int WHEEL_DELTA = 120;

class Window : public QWidget, public TimerOwner {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // Keys: nChar is the VK code; nRepCnt 1; nFlags bit 14 set for a repeat.
    virtual void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    virtual void OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    // One call per Shift-JIS byte of the typed text, as an ANSI window gets them.
    virtual void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    virtual void OnLButtonDown(unsigned nFlags, POINT point);
    virtual void OnLButtonUp(unsigned nFlags, POINT point);
    virtual void OnLButtonDblClk(unsigned nFlags, POINT point);
    virtual void OnRButtonDown(unsigned nFlags, POINT point);
    virtual void OnRButtonUp(unsigned nFlags, POINT point);
    virtual void OnMouseMove(unsigned nFlags, POINT point);
    // zDelta in WHEEL_DELTA units; point in screen coordinates, as Windows
    // gives it. TRUE when handled.
    virtual BOOL OnMouseWheel(unsigned nFlags, short zDelta, POINT point);
    virtual void OnSize(unsigned nType, int cx, int cy);
    virtual void OnTimer(int nIDEvent);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    // Draws the whole client area.
    virtual void OnDraw(DeviceContext& dc);

    void SetTimer(int id, int elapseMs) { m_timers.SetTimer(id, elapseMs); }
    bool KillTimer(int id) { return m_timers.KillTimer(id); }
    bool IsTimerRunning(int id) const { return m_timers.IsRunning(id); }

    // A context over the backing image; the window repaints when it ends.
    std::unique_ptr<DeviceContext> GetDC();
    // Marks the client for OnDraw at the next paint.
    void Invalidate();
    // Runs OnDraw into the backing image now, if the client is invalid.
    void RenderIfInvalid();
    const QImage& backingImage() const { return m_image; }
    RECT GetClientRect() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class HandlerScope;

    void ensureImageSize();
    // OnKeyUp for each modifier key that went down here and is not in
    // `held`; `exceptVk` is the key of the event itself.
    void releaseModifiers(Qt::KeyboardModifiers held = {}, int exceptVk = 0);
    // releaseModifiers at the first input after a handler's focus change.
    void settleModifiers(Qt::KeyboardModifiers held, int exceptVk = 0);

    TimerSet m_timers;
    QImage m_image;
    bool m_invalid = true;
    unsigned m_modifiersDown = 0;  // bits of the modifier keys (kModifierKeys)
    int m_handlerDepth = 0;
    bool m_releaseAfterHandler = false;
    bool m_settleAtNextInput = false;
};

// The MK_ flags of the buttons and modifiers held.
unsigned mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

}  // namespace platform::ui
