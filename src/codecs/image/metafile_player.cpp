/*
 * Turns drawing calls in logical coordinates into pixel paths, text and bitmaps for the surface,
 * using the state in m_dc. Points are mapped when a figure is built, so later changes of the
 * mapping do not move it. Outside a path, shape draws at once; after beginPath, figures collect in
 * m_path until fillPath or selectClipPath uses them up, and endPath in between keeps them.
 * m_figureOpen tells whether the next line may carry on the path's last figure or must start a new
 * one.
 */
#include "codecs/image/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace codecs::image {
namespace {

constexpr double kPi = std::numbers::pi;

// Millimetres per logical unit of the metric map modes, from kMapLoMetric.
constexpr double kMmPerUnit[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};

// One Bézier piece of the ellipse (centre c, radii r) from angle a to b
// (radians, counter-clockwise on the screen, b − a at most a quarter turn).
void arcPiece(DrawPath& path, DrawPoint c, DrawPoint r, double a, double b, const Xform& t) {
    // The handle length that makes a cubic follow a circular arc: a quarter turn gives 4/3 ·
    // tan(22.5°), about 0.5523. A negative sweep makes k negative, which turns both handles round.
    const double k = 4.0 / 3.0 * std::tan((b - a) / 4);
    const auto at = [&](double angle) { return DrawPoint{c.x + r.x * std::cos(angle), c.y - r.y * std::sin(angle)}; };
    // The derivative of `at` by the angle, so it already carries the radii and k needs no further
    // scaling.
    const auto tangent = [&](double angle) { return DrawPoint{-r.x * std::sin(angle), -r.y * std::cos(angle)}; };
    const DrawPoint p0 = at(a), p3 = at(b), d0 = tangent(a), d3 = tangent(b);
    path.cubicTo(t.apply({p0.x + k * d0.x, p0.y + k * d0.y}), t.apply({p3.x - k * d3.x, p3.y - k * d3.y}), t.apply(p3));
}

// The arc from angle a sweeping `sweep` (radians, positive counter-clockwise).
void arcPath(DrawPath& path, DrawPoint c, DrawPoint r, double a, double sweep, const Xform& t) {
    // A full turn gives 4 pieces. The 1e-9 keeps rounding from splitting an exact quarter turn in
    // two, and the minimum of 1 avoids a division by zero for an empty sweep.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    const double step = sweep / pieces;
    for (int i = 0; i < pieces; ++i) arcPiece(path, c, r, a + i * step, a + (i + 1) * step, t);
}

}  // namespace

// The matrix product in row-vector order, so swapping the operands gives another transform: a
// shift by 5 then a scale by 2 has dx 10, the reverse has dx 5.
Xform Xform::then(const Xform& n) const {
    return {m11 * n.m11 + m12 * n.m21, m11 * n.m12 + m12 * n.m22, m21 * n.m11 + m22 * n.m21,
            m21 * n.m12 + m22 * n.m22, dx * n.m11 + dy * n.m21 + n.dx, dx * n.m12 + dy * n.m22 + n.dy};
}

MetafilePlayer::MetafilePlayer(platform::DrawingSurface& surface, const Xform& outer, DrawPoint pixelsPerMm)
    : m_surface(surface), m_outer(outer), m_pixelsPerMm(pixelsPerMm) {}

// Built afresh from m_dc on each call, as callers change the state directly through dc() and a
// cached copy would go stale.
Xform MetafilePlayer::toSurface() const {
    const DcState& d = m_dc;
    double sx = 1, sy = 1;
    if (d.mapMode >= kMapLoMetric && d.mapMode <= kMapTwips) {
        const double mm = kMmPerUnit[d.mapMode - kMapLoMetric];
        // The metric modes count y upwards and the surface downwards, hence the minus. At 10
        // pixels per mm, one kMapLoMetric unit (0.1 mm) is one pixel.
        sx = mm * m_pixelsPerMm.x, sy = -mm * m_pixelsPerMm.y;
    } else if (d.mapMode == kMapIsotropic || d.mapMode == kMapAnisotropic) {
        // A zero window extent falls back to scale 1 instead of dividing by zero. Opposite signs
        // of the extents mirror the axis.
        sx = d.windowExt.x != 0 ? d.viewportExt.x / d.windowExt.x : 1;
        sy = d.windowExt.y != 0 ? d.viewportExt.y / d.windowExt.y : 1;
        if (d.mapMode == kMapIsotropic) {
            // Both axes take the smaller scale but keep their own direction: 2 and -0.5 become 0.5
            // and -0.5.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx), sy = std::copysign(s, sy);
        }
    }
    // Sends the window origin to the viewport origin: with origin 100, scale 2 and viewport origin
    // 10 the offset is -190, and x = 100 lands on 10.
    const Xform page{sx, 0, 0, sy, d.viewportOrg.x - d.windowOrg.x * sx, d.viewportOrg.y - d.windowOrg.y * sy};
    return d.world.then(page).then(m_outer);
}

double MetafilePlayer::penWidth() const {
    const Xform t = toSurface();
    // The root of the determinant is the geometric mean of the scales, so a stretch of 4 by 1
    // doubles the pen. Rotation and mirroring leave the width alone.
    return m_dc.pen.width * std::sqrt(std::abs(t.m11 * t.m22 - t.m12 * t.m21));
}

void MetafilePlayer::saveDc() {
    if (m_saved.size() < kMaxSavedStates) m_saved.push_back(m_dc);
}

void MetafilePlayer::restoreDc(int which) {
    const long count = static_cast<long>(m_saved.size());
    // The index of the state to restore, which is also how many stay saved. With three saved, -1
    // gives 2 and 1 gives 0; a `which` of 0 gives -1 and is refused below.
    const long keep = which < 0 ? count + which : which - 1;
    if (keep < 0 || keep >= count) return;
    m_dc = m_saved[static_cast<std::size_t>(keep)];
    // The restored state and those saved after it are gone, so it cannot be restored twice.
    m_saved.resize(static_cast<std::size_t>(keep));
    // The surface holds its own clip, which must follow the restored one.
    m_surface.setClip(m_dc.clip);
}

void MetafilePlayer::createObject(std::uint32_t index, MetaObject object) {
    if (index < kMaxObjects) m_objects[index] = std::move(object);
}

void MetafilePlayer::selectObject(std::uint32_t index) {
    const auto found = m_objects.find(index);
    if (found == m_objects.end()) return;
    // The state takes a copy, so deleting or replacing the object later leaves the selected tool
    // as it was. Placeholders change nothing.
    if (const auto* pen = std::get_if<MetaPen>(&found->second)) m_dc.pen = *pen;
    else if (const auto* brush = std::get_if<MetaBrush>(&found->second)) m_dc.brush = *brush;
    else if (const auto* font = std::get_if<MetaFont>(&found->second)) m_dc.font = *font;
}

void MetafilePlayer::deleteObject(std::uint32_t index) { m_objects.erase(index); }

void MetafilePlayer::selectStockObject(std::uint32_t index) {
    constexpr int kGreys[] = {255, 192, 128, 64, 0};
    // Drops the high bit: 0x80000004 becomes 4, the black brush.
    const std::uint32_t stock = index & 0x7FFFFFFF;
    if (stock <= 4) m_dc.brush = {platform::kBrushSolid, RGB(kGreys[stock], kGreys[stock], kGreys[stock]), 0};
    else if (stock == 5) m_dc.brush.style = platform::kBrushNull;
    else if (stock == 6 || stock == 7) m_dc.pen = {platform::kPenSolid, 0, stock == 6 ? RGB(255, 255, 255) : 0};
    else if (stock == 8) m_dc.pen.style = platform::kPenNull;
    else if (stock >= 10 && stock <= 17) m_dc.font = {};
}

DrawPath MetafilePlayer::figure(const std::vector<DrawPoint>& points, bool closed) const {
    DrawPath path;
    if (points.empty()) return path;
    const Xform t = toSurface();
    path.moveTo(t.apply(points.front()));
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(t.apply(points[i]));
    if (closed) path.close();
    return path;
}

// Drawn now, or added to the path being built.
void MetafilePlayer::shape(const DrawPath& path, bool fill) {
    // In a path the figure is only collected, and `fill` has no effect; fillPath decides later.
    // Clearing m_figureOpen makes the next line start its own figure.
    if (m_inPath) {
        m_path.append(path);
        m_figureOpen = false;
        return;
    }
    const platform::SurfacePen pen{m_dc.pen.style, penWidth(), m_dc.pen.colour};
    const platform::SurfaceBrush brush{m_dc.brush.style, m_dc.brush.colour, m_dc.brush.hatch};
    m_surface.drawPath(path, fill ? &brush : nullptr, &pen, m_dc.winding);
}

void MetafilePlayer::moveTo(DrawPoint p) {
    // Adds nothing to the path yet: the next line or curve that starts here writes the move
    // itself, so repeated moves leave no empty figures.
    m_dc.position = p;
    m_figureOpen = false;
}

void MetafilePlayer::lineTo(DrawPoint p) { polyline({p}, true); }

void MetafilePlayer::polyline(const std::vector<DrawPoint>& points, bool fromPosition) {
    if (points.empty()) return;
    if (m_inPath) {
        const Xform t = toSurface();
        std::size_t first = 0;
        if (!m_figureOpen || !fromPosition) {  // a polyline starts its own figure
            // Without the current position the first point becomes the start, and first++ keeps
            // the loop below from drawing to it again.
            m_path.moveTo(t.apply(fromPosition ? m_dc.position : points[first++]));
            m_figureOpen = true;
        }
        for (std::size_t i = first; i < points.size(); ++i) m_path.lineTo(t.apply(points[i]));
    } else {
        std::vector<DrawPoint> line;
        if (fromPosition) line.push_back(m_dc.position);
        line.insert(line.end(), points.begin(), points.end());
        shape(figure(line, false), false);
    }
    if (fromPosition) m_dc.position = points.back();
}

void MetafilePlayer::polyBezier(const std::vector<DrawPoint>& points, bool fromPosition) {
    // Each piece takes three points after its start, which is either the current position or
    // points[0]. Seven points without the position make two pieces; one or two left over are
    // ignored.
    std::size_t first = fromPosition ? 0 : 1;
    if (points.size() < first + 3) return;
    const Xform t = toSurface();
    DrawPath path;
    const bool continues = m_inPath && m_figureOpen && fromPosition;
    // A curve that continues an open figure must not move first, or the figure would break in two.
    if (!continues) path.moveTo(t.apply(fromPosition ? m_dc.position : points.front()));
    for (; first + 3 <= points.size(); first += 3)
        path.cubicTo(t.apply(points[first]), t.apply(points[first + 1]), t.apply(points[first + 2]));
    // The loop has stepped past the last whole piece, so first - 1 is its end point.
    if (fromPosition) m_dc.position = points[first - 1];
    if (m_inPath) {
        m_path.append(path);
        m_figureOpen = true;
    } else {
        shape(path, false);
    }
}

void MetafilePlayer::polyPolygon(const std::vector<std::vector<DrawPoint>>& polygons) {
    DrawPath path;
    // One path for all polygons lets the fill mode see them together: in alternate mode an inner
    // polygon becomes a hole.
    for (const auto& polygon : polygons) path.append(figure(polygon, true));
    shape(path, true);
}

void MetafilePlayer::polyPolyline(const std::vector<std::vector<DrawPoint>>& lines) {
    DrawPath path;
    for (const auto& line : lines) path.append(figure(line, false));
    shape(path, false);
}

void MetafilePlayer::rectangle(DrawPoint a, DrawPoint b) {
    shape(figure({a, {b.x, a.y}, b, {a.x, b.y}}, true), true);
}

DrawPath MetafilePlayer::ellipsePath(DrawPoint a, DrawPoint b) const {
    // Absolute radii let the two corners come in either order.
    const DrawPoint c{(a.x + b.x) / 2, (a.y + b.y) / 2}, r{std::abs(b.x - a.x) / 2, std::abs(b.y - a.y) / 2};
    const Xform t = toSurface();
    DrawPath path;
    path.moveTo(t.apply({c.x + r.x, c.y}));
    arcPath(path, c, r, 0, 2 * kPi, t);
    path.close();
    return path;
}

void MetafilePlayer::ellipse(DrawPoint a, DrawPoint b) { shape(ellipsePath(a, b), true); }

void MetafilePlayer::roundRect(DrawPoint a, DrawPoint b, DrawPoint corner) {
    const double l = std::min(a.x, b.x), r = std::max(a.x, b.x), top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // `corner` is the full width and height of the corner ellipse, hence the halves. The limit of
    // half a side keeps opposite corners from overlapping: a corner of 80 on a side of 60 gets
    // radius 30.
    const DrawPoint radius{std::min(std::abs(corner.x) / 2, (r - l) / 2), std::min(std::abs(corner.y) / 2, (bottom - top) / 2)};
    const Xform t = toSurface();
    DrawPath path;
    // Starts on the right side below the top corner and goes round by the top, left and bottom, a
    // quarter turn per corner; close() draws the rest of the right side.
    path.moveTo(t.apply({r, top + radius.y}));
    arcPath(path, {r - radius.x, top + radius.y}, radius, 0, kPi / 2, t);
    path.lineTo(t.apply({l + radius.x, top}));
    arcPath(path, {l + radius.x, top + radius.y}, radius, kPi / 2, kPi / 2, t);
    path.lineTo(t.apply({l, bottom - radius.y}));
    arcPath(path, {l + radius.x, bottom - radius.y}, radius, kPi, kPi / 2, t);
    path.lineTo(t.apply({r - radius.x, bottom}));
    arcPath(path, {r - radius.x, bottom - radius.y}, radius, 3 * kPi / 2, kPi / 2, t);
    path.close();
    shape(path, true);
}

void MetafilePlayer::arc(ArcKind kind, DrawPoint a, DrawPoint b, DrawPoint start, DrawPoint end) {
    const DrawPoint c{(a.x + b.x) / 2, (a.y + b.y) / 2}, r{std::abs(b.x - a.x) / 2, std::abs(b.y - a.y) / 2};
    // A flat box has no angles, and the divisions below need radii other than zero.
    if (r.x == 0 || r.y == 0) return;
    // The radial points' angles on the ellipse, counter-clockwise from start.
    const double from = std::atan2((c.y - start.y) / r.y, (start.x - c.x) / r.x);
    double sweep = std::atan2((c.y - end.y) / r.y, (end.x - c.x) / r.x) - from;
    // From 90° to 0° gives -90°, which becomes 270°. Equal angles give a whole turn.
    if (sweep <= 0) sweep += 2 * kPi;
    const Xform t = toSurface();
    DrawPath path;
    // A pie starts at the centre, so close() draws the second radius; a chord starts on the curve
    // and closes straight across.
    if (kind == ArcKind::pie) path.moveTo(t.apply(c)), path.lineTo(t.apply({c.x + r.x * std::cos(from), c.y - r.y * std::sin(from)}));
    else path.moveTo(t.apply({c.x + r.x * std::cos(from), c.y - r.y * std::sin(from)}));
    arcPath(path, c, r, from, sweep, t);
    if (kind != ArcKind::arc) path.close();
    shape(path, kind != ArcKind::arc);
}

void MetafilePlayer::text(DrawPoint at, std::u16string text, const std::vector<double>& advances) {
    if (text.empty() || m_inPath) return;
    constexpr unsigned kUpdatePosition = 1;
    const bool fromPosition = (m_dc.textAlign & kUpdatePosition) != 0;
    if (fromPosition) at = m_dc.position;
    const Xform t = toSurface();
    // Lengths of the mapped unit axes, so they stay positive and right under rotation.
    const double xScale = std::hypot(t.m11, t.m12), yScale = std::hypot(t.m21, t.m22);
    platform::SurfaceText out;
    out.text = std::move(text);
    out.face = m_dc.font.face;
    out.anchor = t.apply(at);
    // The positive scale keeps the sign of the height.
    out.height = m_dc.font.height * yScale;
    if (out.height == 0) out.height = -12;
    out.weight = m_dc.font.weight;
    out.italic = m_dc.font.italic, out.underline = m_dc.font.underline, out.strikeOut = m_dc.font.strikeOut;
    // Escapement turns counter-clockwise as the page shows it, with the
    // turn of the world transform's x axis added.
    out.angle = m_dc.font.escapement / 10 + std::atan2(-t.m12, t.m11) * 180 / kPi;
    // The position flag is dealt with here, so the surface gets the alignment alone.
    out.align = m_dc.textAlign & ~kUpdatePosition;
    for (double a : advances) out.advances.push_back(a * xScale);
    out.colour = m_dc.textColour;
    out.opaque = m_dc.opaque;
    out.background = m_dc.background;
    const double width = m_surface.drawText(out);
    // Brings the drawn width back to logical units, so the next text starts behind this one. The
    // check avoids dividing by a collapsed scale.
    if (fromPosition && xScale > 0) m_dc.position.x += width / xScale;
}

void MetafilePlayer::bitmap(DrawPoint topLeft, DrawPoint size, std::vector<unsigned char> rows, int width, int height,
                            const RECT& source) {
    if (m_inPath) return;
    const Xform t = toSurface();
    // Top-left, top-right and bottom-left are enough for a parallelogram, so rotation, skew and
    // mirroring all carry over.
    const DrawPoint corners[3] = {t.apply(topLeft), t.apply({topLeft.x + size.x, topLeft.y}),
                                  t.apply({topLeft.x, topLeft.y + size.y})};
    m_surface.drawBitmap(rows, width, height, source, corners);
}

void MetafilePlayer::beginPath() {
    m_inPath = true;
    m_path = {};
    m_figureOpen = false;
}

void MetafilePlayer::closeFigure() {
    // A closed figure cannot be continued, so the next line begins anew from the current position.
    if (m_inPath && m_figureOpen) m_path.close();
    m_figureOpen = false;
}

void MetafilePlayer::fillPath(bool fill, bool stroke) {
    m_inPath = false;
    // Pen, brush and fill mode are those in force now, while the points keep the mapping they were
    // added with.
    const platform::SurfacePen pen{m_dc.pen.style, penWidth(), m_dc.pen.colour};
    const platform::SurfaceBrush brush{m_dc.brush.style, m_dc.brush.colour, m_dc.brush.hatch};
    m_surface.drawPath(m_path, fill ? &brush : nullptr, stroke ? &pen : nullptr, m_dc.winding);
    m_path = {};
}

void MetafilePlayer::selectClipPath(int mode) {
    constexpr int kRgnCopy = 5;
    m_inPath = false;
    if (mode == kRgnCopy) m_dc.clip.clear();
    if (!m_path.empty() && m_dc.clip.size() < kMaxClipPaths) m_dc.clip.push_back(std::move(m_path));
    // Also empties a path that was not moved because the list was full, so it cannot be used
    // again.
    m_path = {};
    m_surface.setClip(m_dc.clip);
}

void MetafilePlayer::intersectClipRect(DrawPoint a, DrawPoint b) {
    if (m_dc.clip.size() >= kMaxClipPaths) return;
    // Stored as a mapped four-point figure, so a rotated world transform gives a rotated clip.
    m_dc.clip.push_back(figure({a, {b.x, a.y}, b, {a.x, b.y}}, true));
    m_surface.setClip(m_dc.clip);
}

}  // namespace codecs::image
