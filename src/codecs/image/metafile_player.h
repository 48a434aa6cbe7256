#pragma once
// What both metafile readers share: the device context's state as the
// records change it (mapping, world transform, pens, brushes, fonts,
// colours, the current position, a path being built, clipping, the saved
// states) and the drawing calls in the file's logical coordinates, mapped
// to the surface's pixels and handed to it (platform/drawing_surface.h).
//
// Logical coordinates go through the world transform (enhanced metafiles
// only), then the page mapping of the map mode (window to viewport; the
// metric modes by the reference device's pixels per millimetre), then the
// `outer` transform that places the picture on the surface. Arcs, ellipses
// and rounded corners become Bézier figures here, so the surface only
// fills and strokes paths. Objects live in a table of at most
// kMaxObjects entries; indexes past it are ignored.

#include "platform/drawing_surface.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace codecs::image {

using platform::DrawPath;
using platform::DrawPoint;

// x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy (the XFORM layout).
struct Xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    DrawPoint apply(DrawPoint p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }
    // This transform, then `next`.
    Xform then(const Xform& next) const;
};

struct MetaPen {
    int style = platform::kPenSolid;
    double width = 0;  // logical units; 0 one pixel
    COLORREF colour = 0;
};
struct MetaBrush {
    int style = platform::kBrushSolid;
    COLORREF colour = 0xFFFFFF;
    int hatch = 0;
};
struct MetaFont {
    std::u16string face;
    double height = -12;  // logical units, as LOGFONT's lfHeight
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    double escapement = 0;  // tenths of a degree
};
// Objects a file may create that draw nothing here (palettes, regions,
// pattern brushes) still take their slot.
struct MetaPlaceholder {};
using MetaObject = std::variant<MetaPen, MetaBrush, MetaFont, MetaPlaceholder>;

enum MapMode : int {
    kMapText = 1, kMapLoMetric = 2, kMapHiMetric = 3, kMapLoEnglish = 4, kMapHiEnglish = 5, kMapTwips = 6,
    kMapIsotropic = 7, kMapAnisotropic = 8
};

struct DcState {
    MetaPen pen;
    MetaBrush brush;
    MetaFont font;
    COLORREF textColour = 0, background = 0xFFFFFF;
    bool opaque = true;    // background mode OPAQUE (2); TRANSPARENT is 1
    unsigned textAlign = 0;
    bool winding = false;  // polygon fill mode WINDING (2); ALTERNATE is 1
    int mapMode = kMapText;
    DrawPoint windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
    Xform world;
    DrawPoint position;
    std::vector<DrawPath> clip;  // surface pixels
};

enum class ArcKind { arc, chord, pie };

class MetafilePlayer {
public:
    static constexpr std::size_t kMaxObjects = 65536;
    static constexpr std::size_t kMaxSavedStates = 1024;
    // Clip paths kept at most; further ones are left out (each costs the
    // surface an intersection whenever the clip changes).
    static constexpr std::size_t kMaxClipPaths = 64;

    // `pixelsPerMm` is the reference device's, for the metric map modes.
    MetafilePlayer(platform::DrawingSurface& surface, const Xform& outer, DrawPoint pixelsPerMm);

    DcState& dc() { return m_dc; }
    void saveDc();
    // A negative `which` counts back from the newest saved state, a
    // positive one names a state by its number from 1.
    void restoreDc(int which);

    void createObject(std::uint32_t index, MetaObject object);
    void selectObject(std::uint32_t index);
    void deleteObject(std::uint32_t index);
    // Stock objects of enhanced metafiles (the high bit set in the index).
    void selectStockObject(std::uint32_t index);

    void moveTo(DrawPoint p);
    void lineTo(DrawPoint p);
    void polyline(const std::vector<DrawPoint>& points, bool fromPosition);
    void polyBezier(const std::vector<DrawPoint>& points, bool fromPosition);
    void polyPolygon(const std::vector<std::vector<DrawPoint>>& polygons);
    void polyPolyline(const std::vector<std::vector<DrawPoint>>& lines);
    void rectangle(DrawPoint topLeft, DrawPoint bottomRight);
    void roundRect(DrawPoint topLeft, DrawPoint bottomRight, DrawPoint corner);
    void ellipse(DrawPoint topLeft, DrawPoint bottomRight);
    void arc(ArcKind kind, DrawPoint topLeft, DrawPoint bottomRight, DrawPoint start, DrawPoint end);
    // advances: logical units per character, or empty.
    void text(DrawPoint at, std::u16string text, const std::vector<double>& advances);
    // 24-bit bottom-up rows; `source` in pixels from the picture's top-left.
    void bitmap(DrawPoint topLeft, DrawPoint size, std::vector<unsigned char> rows, int width, int height,
                const RECT& source);

    void beginPath();
    void endPath() { m_inPath = false; }
    void abortPath() { m_inPath = false, m_path = {}; }
    void closeFigure();
    void fillPath(bool fill, bool stroke);
    // RGN_AND 1 intersects, RGN_COPY 5 replaces; other modes intersect.
    void selectClipPath(int mode);
    void intersectClipRect(DrawPoint topLeft, DrawPoint bottomRight);

private:
    Xform toSurface() const;
    DrawPoint map(DrawPoint p) const { return toSurface().apply(p); }
    double penWidth() const;
    // A closed figure through the logical points, mapped.
    DrawPath figure(const std::vector<DrawPoint>& points, bool closed) const;
    void shape(const DrawPath& path, bool fill);
    DrawPath ellipsePath(DrawPoint topLeft, DrawPoint bottomRight) const;

    platform::DrawingSurface& m_surface;
    Xform m_outer;
    DrawPoint m_pixelsPerMm;
    DcState m_dc;
    std::vector<DcState> m_saved;
    std::unordered_map<std::uint32_t, MetaObject> m_objects;
    bool m_inPath = false;
    DrawPath m_path;  // surface pixels
    bool m_figureOpen = false;
};

}  // namespace codecs::image
