#include "platform/ui/window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/vk_map.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace platform::ui {
namespace {

constexpr unsigned kRepeatFlag = 1u << 14;

POINT clientPoint(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

unsigned keyFlags(const QKeyEvent* event) { return event->isAutoRepeat() ? kRepeatFlag : 0; }

int vkOf(const QKeyEvent* event) {
    return vkFromQtKey(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace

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
BOOL Window::OnMouseWheel(unsigned, short, POINT) { return FALSE; }
void Window::OnSize(unsigned, int, int) {}
void Window::OnTimer(int) {}
void Window::OnSetFocus() {}
void Window::OnKillFocus() {}
void Window::OnDraw(DeviceContext& dc) { dc.FillSolidRect(GetClientRect(), RGB(255, 255, 255)); }

std::unique_ptr<DeviceContext> Window::GetDC() {
    ensureImageSize();
    return std::make_unique<DeviceContext>(m_image, [this] { update(); });
}

void Window::Invalidate() {
    m_invalid = true;
    update();
}

void Window::RenderIfInvalid() {
    ensureImageSize();
    if (!m_invalid) return;
    m_invalid = false;
    DeviceContext dc(m_image);
    OnDraw(dc);
}

RECT Window::GetClientRect() const { return {0, 0, width(), height()}; }

void Window::ensureImageSize() {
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

void Window::keyPressEvent(QKeyEvent* event) {
    const unsigned flags = keyFlags(event);
    if (int vk = vkOf(event)) OnKeyDown(static_cast<unsigned>(vk), 1, flags);
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F) {
        for (unsigned char byte : fromQString(text)) OnChar(byte, 1, flags);
    } else if (text.size() == 1) {
        OnChar(text.at(0).unicode(), 1, flags);  // control characters: Enter, Tab, Esc, Backspace
    }
}

void Window::keyReleaseEvent(QKeyEvent* event) {
    if (int vk = vkOf(event)) OnKeyUp(static_cast<unsigned>(vk), 1, keyFlags(event));
}

void Window::mousePressEvent(QMouseEvent* event) {
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) OnLButtonDown(flags, clientPoint(event));
    else if (event->button() == Qt::RightButton) OnRButtonDown(flags, clientPoint(event));
}

void Window::mouseReleaseEvent(QMouseEvent* event) {
    const unsigned flags = mouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) OnLButtonUp(flags, clientPoint(event));
    else if (event->button() == Qt::RightButton) OnRButtonUp(flags, clientPoint(event));
}

void Window::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(mouseFlags(event->buttons(), event->modifiers()), clientPoint(event));
    else
        mousePressEvent(event);
}

void Window::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(mouseFlags(event->buttons(), event->modifiers()), clientPoint(event));
}

void Window::wheelEvent(QWheelEvent* event) {
    Window* target = qobject_cast<Window*>(QApplication::focusWidget());
    if (!target) target = this;
    const QPoint global = event->globalPosition().toPoint();
    const int delta = event->angleDelta().y();
    const short zDelta = static_cast<short>(std::clamp(delta, -32768, 32767));
    if (!target->OnMouseWheel(mouseFlags(event->buttons(), event->modifiers()), zDelta, {global.x(), global.y()}))
        event->ignore();
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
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
    OnKillFocus();
}

}  // namespace platform::ui
