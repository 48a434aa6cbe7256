// The pane's drawings besides its text: the control's format range and the
// display bitmap on a printer page, the marker pictures over the text and
// on printed pages, and the frame rectangle of the video area.
#include "platform/ui/device_context.h"
#include "platform/ui/print_job.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/ui/pkd_view.h"

#include <QPainter>
#include <QPen>

#include <cstring>

namespace {

// The pointer form of the cast yields null for a PrintDC of another kind, so each caller tests the
// result before it draws.
platform::ui::PrinterDC* printerOf(platform::PrintDC& dc) { return dynamic_cast<platform::ui::PrinterDC*>(&dc); }

}  // namespace

long CPkdView::PrintRange(platform::PrintDC& dc, long from, long to, const RECT& rect, const RECT& page) {
    platform::ui::PrinterDC* printer = printerOf(dc);
    // Without a printer nothing is drawn and the whole range counts as done.
    if (!printer) return to;
    FORMATRANGE fr;
    fr.hdc = &printer->painter();
    fr.rc = rect;
    fr.rcPage = page;
    fr.chrg.cpMin = from;
    fr.chrg.cpMax = to;
    return m_edit->FormatRange(fr, TRUE);
}

SIZE CPkdView::DisplayBitmapSize() const { return {m_picture.image().width(), m_picture.image().height()}; }

void CPkdView::PrintDisplayBitmap(platform::PrintDC& dc, const RECT& dest) {
    platform::ui::PrinterDC* printer = printerOf(dc);
    if (!printer || m_picture.empty()) return;
    // The picture is stretched to fill dest, whatever its own proportions.
    printer->painter().drawImage(QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top), m_picture.image());
}

void CPkdView::SetOverlayPictures(std::vector<textview::OverlayPicture> pictures) {
    m_overlays.clear();
    for (const textview::OverlayPicture& p : pictures) {
        Overlay overlay;
        // A picture that cannot be built is left out, so positions in m_overlays need not match
        // those in the list handed in.
        if (!overlay.picture.build(p.rows, p.info)) continue;
        overlay.rect = QRect(p.rect.left, p.rect.top, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top);
        m_overlays.push_back(std::move(overlay));
    }
    // Asked for even when the new list is empty, so that the old markers leave the screen.
    m_edit->viewport()->update();
}

void CPkdView::PaintOverlayPictures(QPainter& painter) const {
    if (m_model.image_state != 60) return;
    // The stored rectangles stay relative to the first character and only a moved copy is painted:
    // with that character scrolled to y = -200, a picture whose top is 250 appears at 50.
    const POINT first = PosFromChar(0);
    for (const Overlay& o : m_overlays) painter.drawImage(o.rect.translated(first.x, first.y), o.picture.image());
}

void CPkdView::SetFrameMark(std::optional<textview::FrameMark> mark) {
    const auto same = [](const textview::FrameMark& a, const textview::FrameMark& b) {
        return std::memcmp(&a.rect, &b.rect, sizeof a.rect) == 0 && a.strip == b.strip && a.square == b.square;
    };
    // With no new mark the test ends at !mark, so same() dereferences only when both marks are
    // there. An unchanged mark costs no repaint.
    if (mark.has_value() == m_frameMark.has_value() && (!mark || same(*mark, *m_frameMark))) return;
    m_frameMark = mark;
    m_edit->viewport()->update();
}

// A pen of width 1 along the four edges; the strip and the square 6 pixels
// left of the rectangle.
void CPkdView::PaintFrameMark(QPainter& painter) const {
    if (!m_frameMark) return;
    const RECT& r = m_frameMark->rect;
    painter.save();
    painter.setPen(QPen(platform::ui::toQColor(textview::kFrameMarkColour), 1));
    painter.setBrush(Qt::NoBrush);
    // Built from two corners, a QRect counts both: left 10 and right 30 make it 21 wide, not 20.
    painter.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
    // With left at 100 the strip covers columns 94 to 98 and leaves 99 free. The square comes
    // after it and so covers its top 5 rows.
    if (m_frameMark->strip) painter.fillRect(QRect(r.left - 6, r.top, 5, r.bottom - r.top), platform::ui::toQColor(*m_frameMark->strip));
    if (m_frameMark->square) painter.fillRect(QRect(r.left - 6, r.top, 5, 5), platform::ui::toQColor(*m_frameMark->square));
    painter.restore();
}

void CPkdView::PrintOverlayPictures(platform::PrintDC& dc, POINT origin) {
    platform::ui::PrinterDC* printer = printerOf(dc);
    if (!printer || m_model.image_state != 60) return;
    // Overlay rectangles are in pixels at 96 to the inch: at 600 dots per inch the factor is 6.25,
    // and 40 pixels become 250 dots.
    const double kx = dc.GetDeviceCaps(platform::LOGPIXELSX) / 96.0, ky = dc.GetDeviceCaps(platform::LOGPIXELSY) / 96.0;
    for (const Overlay& o : m_overlays) {
        // The origin is added unscaled, so it must already be in printer dots.
        const QRectF r(origin.x + o.rect.left() * kx, origin.y + o.rect.top() * ky, o.rect.width() * kx, o.rect.height() * ky);
        printer->painter().drawImage(r, o.picture.image());
    }
}
