#pragma once
// A raster the metafile player draws on, without Qt: a white picture of a
// fixed size in pixels, drawn with paths, texts and bitmaps in its own
// pixel coordinates (the player maps the file's coordinates first), and
// read back as 24-bit rows. platform/ui/qt_drawing_surface.h draws over a
// QImage with QPainter.

#include "platform/win_types.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct DrawPoint {
    double x = 0, y = 0;
};

// Figures of straight and cubic Bézier segments; a cubic takes three points.
class DrawPath {
public:
    enum class Op : std::uint8_t { move, line, cubic, close };
    void moveTo(DrawPoint p) { m_ops.push_back(Op::move), m_points.push_back(p); }
    void lineTo(DrawPoint p) { m_ops.push_back(Op::line), m_points.push_back(p); }
    void cubicTo(DrawPoint c1, DrawPoint c2, DrawPoint end) {
        m_ops.push_back(Op::cubic), m_points.insert(m_points.end(), {c1, c2, end});
    }
    void close() { m_ops.push_back(Op::close); }
    void append(const DrawPath& other) {
        m_ops.insert(m_ops.end(), other.m_ops.begin(), other.m_ops.end());
        m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
    }
    bool empty() const { return m_ops.empty(); }
    const std::vector<Op>& ops() const { return m_ops; }
    const std::vector<DrawPoint>& points() const { return m_points; }

private:
    std::vector<Op> m_ops;
    std::vector<DrawPoint> m_points;
};

// GDI's pen and brush styles as the files store them.
enum PenStyle : int { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4, kPenNull = 5 };
enum BrushStyle : int { kBrushSolid = 0, kBrushNull = 1, kBrushHatched = 2 };

struct SurfacePen {
    int style = kPenSolid;
    double width = 1;  // pixels; below 1 draws one pixel wide
    COLORREF colour = 0;
};

struct SurfaceBrush {
    int style = kBrushSolid;
    COLORREF colour = 0xFFFFFF;
    int hatch = 0;  // HS_HORIZONTAL 0 … HS_DIAGCROSS 5
};

// Text alignment bits (TA_*): the anchor's place on the text.
enum TextAlign : unsigned { kAlignRight = 2, kAlignCenter = 6, kAlignBottom = 8, kAlignBaseline = 24 };

struct SurfaceText {
    std::u16string text;
    std::u16string face;
    DrawPoint anchor;
    double height = 12;  // pixels: negative the characters' height, positive the cell's
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    double angle = 0;  // degrees counter-clockwise
    unsigned align = 0;
    std::vector<double> advances;  // pixels per character; empty: the font's own
    COLORREF colour = 0;
    bool opaque = false;  // the text's box filled with background first
    COLORREF background = 0xFFFFFF;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    // The path filled with `fill` (by the winding rule or alternate) and
    // outlined with `stroke`; either may be null.
    virtual void drawPath(const DrawPath& path, const SurfaceBrush* fill, const SurfacePen* stroke, bool winding) = 0;
    // Returns the text's advance in pixels along its direction.
    virtual double drawText(const SurfaceText& text) = 0;
    // 24-bit rows, bottom-up, 4-byte aligned, of width × height pixels;
    // the part `source` (pixels from the top-left) stretched over the
    // quadrilateral whose corners are dest[0] (source top-left), dest[1]
    // (top-right) and dest[2] (bottom-left).
    virtual void drawBitmap(std::span<const unsigned char> rows, int width, int height, const RECT& source,
                            const DrawPoint dest[3]) = 0;
    // Drawing from now on stays inside every path of `clip`; none: anywhere.
    virtual void setClip(std::span<const DrawPath> clip) = 0;
    // The picture as 24-bit rows, bottom-up, each padded to 4 bytes.
    virtual std::vector<unsigned char> rows24() const = 0;
};

}  // namespace platform
