#pragma once
// A device context over a window's backing image, in the manner of GDI:
// handlers draw at once (text in Shift-JIS, colours as COLORREF) and the
// window shows the image on its next paint. The context paints only while
// it lives; its destructor asks the window for a repaint.

#include "platform/win_types.h"

#include <QFont>
#include <QPainter>

#include <functional>
#include <string_view>

class QImage;

namespace platform::ui {

enum BackgroundMode { TRANSPARENT = 1, OPAQUE = 2 };

class DeviceContext {
public:
    // Paints into `image`; `onDone` runs when the context ends (the window's
    // repaint request).
    explicit DeviceContext(QImage& image, std::function<void()> onDone = {});
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    void SelectFont(const QFont& font);
    // A pen of this colour and width for lines and frames.
    void SelectPen(COLORREF color, int width = 1);

    // Text at (x, y), its top-left corner; with OPAQUE the cell behind it
    // is filled with the background colour first.
    void TextOut(int x, int y, std::string_view sjis);
    SIZE GetTextExtent(std::string_view sjis) const;
    void FillSolidRect(const RECT& rect, COLORREF color);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // An unfilled frame in the current pen, right and bottom exclusive.
    void FrameRect(const RECT& rect);

private:
    QPainter m_painter;
    std::function<void()> m_onDone;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    QPoint m_pos;
};

QColor toQColor(COLORREF color);

}  // namespace platform::ui
