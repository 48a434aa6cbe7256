/*
 * Turns Qt events into calls of Windows-style On... handlers, which subclasses override. Drawing
 * goes into an image the size of the window, and painting copies that image to the screen after
 * OnDraw has refreshed it if it was marked invalid. The window also remembers which of Shift and
 * Ctrl it has reported as down, so that it can send the missing OnKeyUp when the focus leaves. If
 * that happens inside a handler, the release waits until the handler is done.
 */
#include "platform/ui/window.h"

#include "platform/ui/menu_bar.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/vk_map.h"
#include "platform/vk_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform::ui {
namespace {

// The place of the previous-key-state bit in the flags Windows passes to key handlers.
constexpr unsigned kRepeatFlag = 1u << 14;

POINT clientPoint(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

unsigned keyFlags(const QKeyEvent* event) { return event->isAutoRepeat() ? kRepeatFlag : 0; }

int vkOf(const QKeyEvent* event) {
    return vkFromQtKey(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
}

struct ModifierKey {
    unsigned vk;
    Qt::KeyboardModifier held;
};

// The modifier keys whose state the panes keep from OnKeyDown and OnKeyUp.
constexpr ModifierKey kModifierKeys[] = {{VK_SHIFT, Qt::ShiftModifier}, {VK_CONTROL, Qt::ControlModifier}};

// The key's bit in m_modifiersDown: 1 for Shift, 2 for Ctrl. Other keys give 0, so callers can set
// or clear the result without a test.
unsigned modifierBit(int vk) {
    for (unsigned i = 0; i < std::size(kModifierKeys); ++i)
        if (static_cast<int>(kModifierKeys[i].vk) == vk) return 1u << i;
    return 0;
}

// Alt alone and Alt with a key are system keys, as Windows sends them:
// for the menu bar. Ctrl with Alt is AltGr, which types.
bool isSystemKey(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (event->key() == Qt::Key_Alt) return true;
    // Shift and Ctrl stay ordinary keys even while Alt is held, so that their presses and releases
    // reach the handlers and m_modifiersDown.
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control) return false;
    return mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier);
}

}  // namespace

// Marks an input handler running in the window; the release a focus change
// left for later comes when the outermost one returns.
class Window::HandlerScope {
public:
    explicit HandlerScope(Window& window) : m_window(&window) { ++window.m_handlerDepth; }
    ~HandlerScope() {
        // The test also does the counting down, and only for a window that still exists. Inner
        // scopes stop here with the depth still above 0.
        if (!m_window || --m_window->m_handlerDepth > 0 || !m_window->m_releaseAfterHandler) return;
        m_window->m_releaseAfterHandler = false;
        // The focus came back (a dialog closed): the keys may still be
        // held; the next input's modifiers tell.
        if (m_window->hasFocus()) m_window->m_settleAtNextInput = true;
        else m_window->releaseModifiers();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    QPointer<Window> m_window;  // a handler may close the window
};

unsigned mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

Window::Window(QWidget* parent) : QWidget(parent), m_timers(*this) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt need not clear the background, since paintEvent covers the whole window with the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Window::~Window() = default;

void Window::OnKeyDown(unsigned, unsigned, unsigned) {}
void Window::OnKeyUp(unsigned, unsigned, unsigned) {}
void Window::OnChar(unsigned, unsigned, unsigned) {}
void Window::OnLButtonDown(unsigned, POINT) {}
void Window::OnLButtonUp(unsigned, POINT) {}
void Window::OnLButtonDblClk(unsigned, POINT) {}
void Window::OnRButtonDown(unsigned, POINT) {}
void Window::OnRButtonUp(unsigned, POINT) {}
void Window::OnMouseMove(unsigned, POINT) {}
// FALSE makes wheelEvent ignore the event, which Qt then offers to the parent.
BOOL Window::OnMouseWheel(unsigned, short, POINT) { return FALSE; }
void Window::OnSize(unsigned, int, int) {}
void Window::OnTimer(int) {}
void Window::OnSetFocus() {}
void Window::OnKillFocus() {}
void Window::OnDraw(DeviceContext& dc) { dc.FillSolidRect(GetClientRect(), RGB(255, 255, 255)); }

// Draws straight into the kept image. The callback asks for a repaint without marking the image
// invalid, as OnDraw would then paint over what was drawn. It captures this, so the context must
// not outlive the window.
std::unique_ptr<DeviceContext> Window::GetDC() {
    ensureImageSize();
    return std::make_unique<DeviceContext>(m_image, [this] { update(); });
}

void Window::Invalidate() {
    m_invalid = true;
    update();
}

void Window::RenderIfInvalid() {
    // The size comes first because a change of size marks the image invalid. The mark is cleared
    // before OnDraw, so an Invalidate made during drawing holds for the next paint.
    ensureImageSize();
    if (!m_invalid) return;
    m_invalid = false;
    DeviceContext dc(m_image);
    OnDraw(dc);
}

RECT Window::GetClientRect() const { return {0, 0, width(), height()}; }

void Window::ensureImageSize() {
    // At least 1 by 1, because an image with an empty side is null and cannot be drawn on. The old
    // picture is kept at the top left, and new area is white until OnDraw runs.
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (m_image.size() == size) return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    m_image = std::move(grown);
    m_invalid = true;
}

// Sends OnKeyUp for modifiers reported as down that are neither in `held` nor the key `exceptVk`.
// The bit is cleared before the call, so a release from within the handler does not send it twice.
void Window::releaseModifiers(Qt::KeyboardModifiers held, int exceptVk) {
    for (const ModifierKey& m : kModifierKeys) {
        const unsigned bit = modifierBit(static_cast<int>(m.vk));
        if (!(m_modifiersDown & bit) || held.testFlag(m.held) || static_cast<int>(m.vk) == exceptVk) continue;
        m_modifiersDown &= ~bit;
        OnKeyUp(m.vk, 1, 0);
    }
}

// Acts once after the focus came back. Key events pass their own key as the exception: on a Shift
// release the modifiers no longer show Shift, and OnKeyUp would come here and again from
// keyReleaseEvent.
void Window::settleModifiers(Qt::KeyboardModifiers held, int exceptVk) {
    if (!std::exchange(m_settleAtNextInput, false)) return;
    releaseModifiers(held, exceptVk);
}

void Window::keyPressEvent(QKeyEvent* event) {
    const int vk = vkOf(event);
    settleModifiers(event->modifiers(), vk);
    if (isSystemKey(event)) {
        // The window system gives Alt with a mnemonic to the menu bar
        // first; one that reached the window goes there too.
        QMenuBar* bar = window()->findChild<QMenuBar*>();
        if (!bar || !openMenuByMnemonic(*bar, event->key())) event->ignore();
        return;
    }
    const HandlerScope scope(*this);
    const unsigned flags = keyFlags(event);
    // Noted before OnKeyDown, so that a focus change inside the handler already finds the key
    // down.
    m_modifiersDown |= modifierBit(vk);
    if (vk) OnKeyDown(static_cast<unsigned>(vk), 1, flags);
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) {
        // OnChar gets bytes, not characters: U+3042 arrives as 0x82 and then 0xA0.
        for (unsigned char byte : fromQString(text)) OnChar(byte, 1, flags);
    } else if (text.size() == 1) {
        OnChar(text.at(0).unicode(), 1, flags);  // control characters: Enter, Tab, Esc, Backspace
    }
}

void Window::keyReleaseEvent(QKeyEvent* event) {
    const int vk = vkOf(event);
    settleModifiers(event->modifiers(), vk);
    if (isSystemKey(event)) {
        event->ignore();
        return;
    }
    const HandlerScope scope(*this);
    m_modifiersDown &= ~modifierBit(vk);
    if (vk) OnKeyUp(static_cast<unsigned>(vk), 1, keyFlags(event));
}

void Window::mousePressEvent(QMouseEvent* event) {
    settleModifiers(event->modifiers());
    const HandlerScope scope(*this);
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) OnLButtonDown(flags, clientPoint(event));
    else if (event->button() == Qt::RightButton) OnRButtonDown(flags, clientPoint(event));
}

void Window::mouseReleaseEvent(QMouseEvent* event) {
    settleModifiers(event->modifiers());
    const HandlerScope scope(*this);
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) OnLButtonUp(flags, clientPoint(event));
    else if (event->button() == Qt::RightButton) OnRButtonUp(flags, clientPoint(event));
}

void Window::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click in place of the second press, so the other buttons are handled as a
    // press here or that press would be lost.
    if (event->button() != Qt::LeftButton) return mousePressEvent(event);
    settleModifiers(event->modifiers());
    const HandlerScope scope(*this);
    OnLButtonDblClk(mouseFlags(event->buttons(), event->modifiers()), clientPoint(event));
}

void Window::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(mouseFlags(event->buttons(), event->modifiers()), clientPoint(event));
}

void Window::wheelEvent(QWheelEvent* event) {
    // The focus may lie on a child of the window (a pane's control).
    Window* target = nullptr;
    // The wheel goes to the window with the focus, not the one under the pointer; without such a
    // window it stays here.
    for (QWidget* w = QApplication::focusWidget(); w && !target; w = w->parentWidget()) target = qobject_cast<Window*>(w);
    if (!target) target = this;
    target->settleModifiers(event->modifiers());
    const QPoint global = event->globalPosition().toPoint();
    const int delta = event->angleDelta().y();
    const short zDelta = static_cast<short>(std::clamp(delta, -32768, 32767));
    // Unlike the other mouse handlers, this one gets screen coordinates.
    if (!target->OnMouseWheel(mouseFlags(event->buttons(), event->modifiers()), zDelta, {global.x(), global.y()}))
        event->ignore();
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The image is resized before OnSize, so a handler that draws has the new area.
    ensureImageSize();
    OnSize(SIZE_RESTORED, width(), height());
}

void Window::paintEvent(QPaintEvent*) {
    RenderIfInvalid();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void Window::timerEvent(QTimerEvent* event) {
    if (!m_timers.fire(event, [this](int id) { OnTimer(id); })) QWidget::timerEvent(event);
}

void Window::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    OnSetFocus();
}

void Window::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A menu that opens keeps the keys: Shift with a menu item is read then.
    if (event->reason() != Qt::PopupFocusReason) {
        // If Shift with a key opens a dialog, the focus leaves at depth 1 and the release is put
        // off. Once the dialog has closed and the focus is back, the first key, button or wheel
        // event without Shift brings OnKeyUp(VK_SHIFT).
        if (m_handlerDepth > 0) m_releaseAfterHandler = true;
        else releaseModifiers();
    }
    OnKillFocus();
}

}  // namespace platform::ui
