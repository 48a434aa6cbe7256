/*
 * Rasterises paths, text and bitmaps with one QPainter that stays open on one RGB32 image for the
 * surface's whole life. Each call is drawn at once, so later calls paint over earlier ones, and
 * the clip last set applies to all of them. Text and bitmaps change the painter's transform only
 * between save and restore, which keeps paths and clips in plain image coordinates. Pixels come in
 * and go out as 24-bit rows in DIB layout: bottom row first, blue-green-red, padded to four bytes.
 */
#include "platform/ui/qt_drawing_surface.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

QColor colourOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Points lie in one flat list that the ops consume in order: move and line take one, cubic takes
// three, close none. Move, line, cubic, close therefore needs five points; the list must hold
// enough, as nothing checks it here.
QPainterPath qtPath(const DrawPath& path) {
    QPainterPath out;
    const auto& pts = path.points();
    std::size_t at = 0;
    for (const DrawPath::Op op : path.ops()) {
        switch (op) {
            case DrawPath::Op::move: out.moveTo(pts[at].x, pts[at].y), ++at; break;
            case DrawPath::Op::line: out.lineTo(pts[at].x, pts[at].y), ++at; break;
            case DrawPath::Op::cubic:
                out.cubicTo(pts[at].x, pts[at].y, pts[at + 1].x, pts[at + 1].y, pts[at + 2].x, pts[at + 2].y);
                at += 3;
                break;
            case DrawPath::Op::close: out.closeSubpath(); break;
        }
    }
    return out;
}

Qt::PenStyle penStyleOf(int style) {
    switch (style) {
        case kPenDash: return Qt::DashLine;
        case kPenDot: return Qt::DotLine;
        case kPenDashDot: return Qt::DashDotLine;
        case kPenDashDotDot: return Qt::DashDotDotLine;
        case kPenNull: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

// A style that is neither null nor hatched paints solid. The hatch number indexes the table and is
// clamped first, so 9 gives DiagCrossPattern instead of reading past the end.
QBrush brushOf(const SurfaceBrush& b) {
    if (b.style == kBrushNull) return Qt::NoBrush;
    if (b.style != kBrushHatched) return colourOf(b.colour);
    constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                           Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(colourOf(b.colour), kHatches[std::clamp(b.hatch, 0, 5)]);
}

}  // namespace

std::unique_ptr<QtDrawingSurface> QtDrawingSurface::make(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    // A new QImage holds uninitialised pixels, so the white ground has to be painted.
    image.fill(Qt::white);
    return std::make_unique<QtDrawingSurface>(std::move(image));
}

// The painter opens on the member, not on the parameter, so m_image must stay declared before
// m_painter: it is built first and destroyed last.
QtDrawingSurface::QtDrawingSurface(QImage image) : m_image(std::move(image)), m_painter(&m_image) {
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

void QtDrawingSurface::drawPath(const DrawPath& path, const SurfaceBrush* fill, const SurfacePen* stroke, bool winding) {
    QPainterPath shape = qtPath(path);
    shape.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    // The fill goes first so that the outline stays visible on top of it. A null pointer or a null
    // style skips that half.
    if (fill && fill->style != kBrushNull) m_painter.fillPath(shape, brushOf(*fill));
    if (stroke && stroke->style != kPenNull) {
        // Widths below 1 are raised to 1, so a pen of width 0 still leaves a line one unit wide.
        QPen pen(colourOf(stroke->colour), std::max(1.0, stroke->width), penStyleOf(stroke->style), Qt::FlatCap,
                 Qt::MiterJoin);
        m_painter.strokePath(shape, pen);
    }
}

double QtDrawingSurface::drawText(const SurfaceText& t) {
    QFont font(QString::fromStdU16String(t.face));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(t.weight, 1, 1000)));
    font.setItalic(t.italic);
    font.setUnderline(t.underline);
    font.setStrikeOut(t.strikeOut);
    // GDI's positive heights are the cell (ascent and descent), negative
    // ones the characters' em height, which is Qt's pixel size.
    double em = std::abs(t.height);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    if (t.height > 0) {
        const QFontMetricsF cell(font);
        // Scales the em so that the whole cell gets the height asked for. With a height of 20 and
        // a cell measuring 25 at that size, em becomes 20 * 20 / 25 = 16, whose cell is about 20.
        if (cell.height() > 0) em = em * em / cell.height();
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    }
    const QFontMetricsF metrics(font);
    const QString text = QString::fromStdU16String(t.text);
    double width = 0;
    if (t.advances.empty()) width = metrics.horizontalAdvance(text);
    else for (double a : t.advances) width += a;
    double x = 0, y = 0;
    // Centre and baseline are compared as whole masks and before right and bottom, because in
    // GDI's flags they contain the bits of those two.
    if ((t.align & kAlignCenter) == kAlignCenter) x = -width / 2;
    else if (t.align & kAlignRight) x = -width;
    if ((t.align & kAlignBaseline) == kAlignBaseline) y = 0;
    else if (t.align & kAlignBottom) y = -metrics.descent();
    else y = metrics.ascent();

    m_painter.save();
    m_painter.translate(t.anchor.x, t.anchor.y);
    // Qt turns clockwise for positive angles; the minus makes a positive t.angle turn the text
    // counterclockwise about the anchor.
    m_painter.rotate(-t.angle);
    if (t.opaque) m_painter.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), colourOf(t.background));
    m_painter.setFont(font);
    m_painter.setPen(colourOf(t.colour));
    if (t.advances.empty()) {
        m_painter.drawText(QPointF(x, y), text);
    } else {
        // Given advances replace the font's own spacing, one per UTF-16 unit. Units beyond the end
        // of the list move x by 0.
        for (qsizetype i = 0; i < text.size(); ++i) {
            m_painter.drawText(QPointF(x, y), QString(text[i]));
            x += static_cast<std::size_t>(i) < t.advances.size() ? t.advances[static_cast<std::size_t>(i)] : 0;
        }
    }
    m_painter.restore();
    return width;
}

void QtDrawingSurface::drawBitmap(std::span<const unsigned char> rows, int width, int height, const RECT& source,
                                  const DrawPoint dest[3]) {
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const auto stride = static_cast<std::size_t>((width * 3 + 3) / 4 * 4);
    if (width < 1 || height < 1 || rows.size() < stride * static_cast<std::size_t>(height)) return;
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) return;
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = rows.data() + stride * static_cast<std::size_t>(height - 1 - y);
        unsigned char* out = image.scanLine(y);
        // Row y is read from the bottom up and its blue and red bytes change places, giving the
        // top-down RGB that Format_RGB888 expects.
        for (int x = 0; x < width; ++x) out[3 * x] = src[3 * x + 2], out[3 * x + 1] = src[3 * x + 1], out[3 * x + 2] = src[3 * x];
    }
    const double sw = source.right - source.left, sh = source.bottom - source.top;
    if (sw == 0 || sh == 0) return;
    // The source rectangle's pixels onto the three corners given.
    const QTransform onto((dest[1].x - dest[0].x) / sw, (dest[1].y - dest[0].y) / sw, (dest[2].x - dest[0].x) / sh,
                          (dest[2].y - dest[0].y) / sh, dest[0].x, dest[0].y);
    m_painter.save();
    // In Qt's products the left matrix acts first: the source corner moves to the origin, then is
    // mapped onto dest.
    m_painter.setTransform(QTransform::fromTranslate(-source.left, -source.top) * onto, true);
    m_painter.drawImage(QRectF(source.left, source.top, sw, sh), image, QRectF(source.left, source.top, sw, sh));
    m_painter.restore();
}

void QtDrawingSurface::setClip(std::span<const DrawPath> clip) {
    m_painter.setClipping(false);
    // Clipping is off for the first path, which replaces the old clip; later paths intersect with
    // it. An empty list leaves drawing unclipped.
    for (const DrawPath& path : clip) m_painter.setClipPath(qtPath(path), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

std::vector<unsigned char> QtDrawingSurface::rows24() const {
    const int w = m_image.width(), h = m_image.height();
    const auto stride = static_cast<std::size_t>((w * 3 + 3) / 4 * 4);
    std::vector<unsigned char> rows(stride * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        // Reading pixels as QRgb relies on the 32-bit format that make chose.
        const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        unsigned char* out = rows.data() + stride * static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            out[3 * x] = static_cast<unsigned char>(qBlue(line[x]));
            out[3 * x + 1] = static_cast<unsigned char>(qGreen(line[x]));
            out[3 * x + 2] = static_cast<unsigned char>(qRed(line[x]));
        }
    }
    return rows;
}

}  // namespace platform
