/*
 * Draws GDI-style calls straight into an image through one QPainter that stays open for the
 * object's lifetime. Text colours, background mode and current position are kept here, while font
 * and pen live in the painter.
 */
#include "platform/ui/device_context.h"

#include "platform/ui/qt_text.h"

#include <QFontMetrics>
#include <QImage>

namespace platform::ui {

QColor toQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

DeviceContext::DeviceContext(QImage& image, std::function<void()> onDone)
    : m_painter(&image), m_onDone(std::move(onDone)) {
    m_painter.setPen(toQColor(0));
}

DeviceContext::~DeviceContext() {
    // Ended by hand because members are destroyed only after this body, and the callback should
    // find the image with no painter active on it.
    m_painter.end();
    if (m_onDone) m_onDone();
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    COLORREF old = m_textColor;
    m_textColor = color;
    return old;
}

COLORREF DeviceContext::SetBkColor(COLORREF color) {
    COLORREF old = m_bkColor;
    m_bkColor = color;
    return old;
}

int DeviceContext::SetBkMode(int mode) {
    int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

void DeviceContext::SelectFont(const QFont& font) { m_painter.setFont(font); }

void DeviceContext::SelectPen(COLORREF color, int width) {
    m_painter.setPen(QPen(toQColor(color), width));
}

void DeviceContext::TextOut(int x, int y, std::string_view sjis) {
    const QString text = toQString(sjis);
    const QFontMetrics metrics(m_painter.font());
    if (m_bkMode == OPAQUE)
        m_painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), toQColor(m_bkColor));
    // QPainter draws text in the pen's colour, so the selected pen is put aside and restored for
    // later lines and frames.
    const QPen pen = m_painter.pen();
    m_painter.setPen(toQColor(m_textColor));
    // Qt takes y as the baseline; adding the ascent makes the caller's y the top.
    m_painter.drawText(x, y + metrics.ascent(), text);
    m_painter.setPen(pen);
}

SIZE DeviceContext::GetTextExtent(std::string_view sjis) const {
    const QFontMetrics metrics(m_painter.font());
    return {metrics.horizontalAdvance(toQString(sjis)), metrics.height()};
}

void DeviceContext::FillSolidRect(const RECT& rect, COLORREF color) {
    m_painter.fillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, toQColor(color));
}

void DeviceContext::MoveTo(int x, int y) { m_pos = QPoint(x, y); }

void DeviceContext::LineTo(int x, int y) {
    m_painter.drawLine(m_pos, QPoint(x, y));
    m_pos = QPoint(x, y);
}

void DeviceContext::FrameRect(const RECT& rect) {
    // With a one-pixel pen drawRect covers one pixel more than its width, so left 0 and right 10
    // pass 9 and paint columns 0 to 9.
    m_painter.drawRect(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
}

}  // namespace platform::ui
