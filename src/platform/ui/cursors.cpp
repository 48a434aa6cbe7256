/*
 * Builds a cursor from a table of strokes by painting the same shape twice, thin into the bitmap
 * and one pixel fatter into the mask. Qt combines the two into a black figure with a white rim.
 * Ids outside the table get one of Qt's stock cursors.
 */
#include "platform/ui/cursors.h"

#include "platform/cursor_id.h"

#include <QBitmap>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {

constexpr int kSize = 32;

// One stroke of a cursor: a filled polygon, or with two points a bar two
// pixels wide.
struct Stroke {
    std::vector<QPoint> points;
};

struct CursorShape {
    int id;
    // The hot spot is the pixel that counts as the mouse position, in the same 32 by 32 grid as
    // the points; the down arrow's (15, 27) is its tip.
    int hotX;
    int hotY;
    std::vector<Stroke> strokes;
};

const std::vector<CursorShape>& shapes() {
    static const std::vector<CursorShape> table = {
        {kCursorSizeHorizontal, 16, 16,
         {{{{15, 5}, {15, 27}}},
          {{{4, 16}, {27, 16}}},
          {{{2, 16}, {9, 9}, {9, 23}}},
          {{{29, 16}, {22, 9}, {22, 23}}}}},
        {kCursorPointer, 5, 2, {{{{5, 2}, {5, 24}, {10, 19}, {14, 28}, {17, 27}, {13, 18}, {20, 18}}}}},
        {kCursorDownArrow, 15, 27, {{{{15, 4}, {15, 20}}}, {{{6, 18}, {24, 18}, {15, 27}}}}},
        {kCursorCorners, 0, 0,
         {{{{4, 4}, {27, 27}}},
          {{{27, 4}, {4, 27}}},
          {{{0, 0}, {8, 0}, {0, 8}}},
          {{{31, 0}, {23, 0}, {31, 8}}},
          {{{0, 31}, {0, 23}, {8, 31}}},
          {{{31, 31}, {23, 31}, {31, 23}}}}},
        {kCursorSizeVertical, 0, 0,
         {{{{5, 15}, {27, 15}}},
          {{{16, 4}, {16, 27}}},
          {{{16, 2}, {9, 9}, {23, 9}}},
          {{{16, 29}, {9, 22}, {23, 22}}}}},
    };
    return table;
}

// Paints the strokes in colour 1 (the pen grown by `rim` pixels).
void paintStrokes(QBitmap& bitmap, const std::vector<Stroke>& strokes, int rim) {
    // A new QBitmap has undefined pixels, so it must be cleared before painting.
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    // A pen lies centred on the outline, so each rim pixel adds two to its width: rim 0 gives 1,
    // rim 1 gives 3.
    painter.setPen(QPen(Qt::color1, 1 + 2 * rim, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::color1);
    for (const Stroke& stroke : strokes) {
        if (stroke.points.size() == 2) {
            painter.setPen(QPen(Qt::color1, 2 + 2 * rim, Qt::SolidLine, Qt::SquareCap));
            painter.drawLine(stroke.points[0], stroke.points[1]);
            // Restores the outline pen, or a polygon after a bar would be drawn too thick.
            painter.setPen(QPen(Qt::color1, 1 + 2 * rim, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        } else {
            painter.drawPolygon(QPolygon(QList<QPoint>(stroke.points.begin(), stroke.points.end())));
        }
    }
}

}  // namespace

QCursor cursorOf(int id) {
    if (id == kCursorSizeAll) return QCursor(Qt::SizeAllCursor);
    const auto& table = shapes();
    const auto shape = std::find_if(table.begin(), table.end(), [id](const CursorShape& s) { return s.id == id; });
    if (shape == table.end()) return QCursor(Qt::ArrowCursor);
    // Qt's monochrome cursor: bitmap 1 and mask 1 is black, bitmap 0 and
    // mask 1 white, mask 0 transparent.
    QBitmap black(kSize, kSize);
    QBitmap mask(kSize, kSize);
    paintStrokes(black, shape->strokes, 0);
    // Pixels only this wider pass reaches have mask 1 and bitmap 0, which makes them white.
    paintStrokes(mask, shape->strokes, 1);
    return QCursor(black, mask, shape->hotX, shape->hotY);
}

}  // namespace platform::ui
