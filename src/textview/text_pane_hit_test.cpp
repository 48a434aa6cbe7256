// Where a point lies against the pane's frame rectangle (shape_rect, in
// content pixels): near a corner, near an edge or inside, with the resize
// or move cursor that goes with it.
#include "platform/cursor_id.h"
#include "textview/text_pane_model.h"

#include <cstdlib>

namespace {

// Tolerances outside and inside the edges; a rectangle narrower or lower
// than kSmallSide keeps only kSmallInner inside its edges.
constexpr int kOuter = 10;
constexpr int kInner = 10;
constexpr int kSmallInner = 3;
constexpr int kSmallSide = 45;

// Within tolerance of an edge: `outside` pixels on one side, `inside` on
// the other (the signs tell which side is which).
bool nearEdge(int d, int below, int above) { return -below < d && d < above; }

bool strictlyBetween(int d1, int d2, int t) { return (d1 > t && d2 < -t) || (d1 < -t && d2 > t); }
bool between(int d1, int d2, int t) { return (d1 >= t && d2 <= -t) || (d1 <= -t && d2 >= t); }

int shapeCode(int dx1, int dy1, int dx2, int dy2, int t) {
    const bool nearY1 = nearEdge(dy1, kOuter, t);
    const bool nearY2 = nearEdge(dy2, t, kOuter);
    const bool inY = strictlyBetween(dy1, dy2, t);
    if (nearEdge(dx1, kOuter, t)) return nearY1 ? 1 : nearY2 ? 2 : inY ? 5 : 0;
    if (nearEdge(dx2, t, kOuter)) return nearY1 ? 3 : nearY2 ? 4 : inY ? 6 : 0;
    if (between(dx1, dx2, t)) return nearY1 ? 7 : nearY2 ? 8 : between(dy1, dy2, t) ? 9 : 0;
    return 0;
}

int cursorOfCode(int code) {
    if (code <= 4) return platform::kCursorCorners;
    if (code <= 6) return platform::kCursorSizeHorizontal;
    if (code <= 8) return platform::kCursorSizeVertical;
    return platform::kCursorSizeAll;
}

}  // namespace

int TextPaneModel::HitTestShape(int x, int y) {
    const int px = x + m_control.ScrollPosition(false);
    const int py = y + m_control.ScrollPosition(true);
    const auto [x1, y1, x2, y2] = shape_rect;
    const int t = std::abs(x2 - x1) < kSmallSide || std::abs(y2 - y1) < kSmallSide ? kSmallInner : kInner;
    const int code = shapeCode(px - x1, py - y1, px - x2, py - y2, t);
    if (code != 0) m_control.SetPaneCursor(cursorOfCode(code));
    return code;
}
