/*
 * Plays an enhanced metafile onto a drawing surface: the header gives the transform from the
 * picture's frame to the surface, then the records are walked in file order. Each one goes through
 * a single switch that either sets a field of the player's current DcState or calls a method of
 * MetafilePlayer, which carries the objects, path and saved states from record to record.
 * Parameters are addressed from behind a record's 8-byte type and size, so offsets stored inside a
 * record are lowered by 8 before use. Playback ends at the end record, at a bitmap that cannot be
 * decoded, or at a record size that does not fit the file.
 */
#include "codecs/image/emf_reader.h"

#include "codecs/image/metafile_bitmap.h"
#include "codecs/image/metafile_player.h"
#include "codecs/image/metafile_record.h"

#include <cmath>
#include <vector>

namespace codecs::image {
namespace {

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
// Set in an object number that means a stock object and not one the file created.
constexpr std::uint32_t kStockBit = 0x80000000;

// The values are the type numbers stored in the file. The 16-bit point records start at 85, above
// all the 32-bit ones, and record() tells the two apart by that.
enum Record : std::uint32_t {
    kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6,
    kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11,
    kSetViewportOrg = 12, kEof = 14, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetTextAlign = 22,
    kSetTextColor = 24, kSetBkColor = 25, kMoveTo = 27, kIntersectClipRect = 30, kSaveDc = 33, kRestoreDc = 34,
    kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38, kCreateBrush = 39,
    kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47,
    kLineTo = 54, kArcTo = 55, kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62,
    kStrokeAndFillPath = 63, kStrokePath = 64, kSelectClipPath = 67, kAbortPath = 68, kStretchDiBits = 81,
    kCreateFontW = 82, kExtTextOutW = 84, kPolyBezier16 = 85, kPolygon16 = 86, kPolyline16 = 87,
    kPolyBezierTo16 = 88, kPolylineTo16 = 89, kPolyPolyline16 = 90, kPolyPolygon16 = 91, kCreatePatternBrush = 93,
    kCreateDibPatternBrush = 94, kExtCreatePen = 95, kCreatePalette = 49,
};

DrawPoint pointAt(const RecordParams& p, std::size_t at) { return {double(p.i32(at)), double(p.i32(at + 4))}; }

// `count` points at `at`, 32- or 16-bit; none when they run past the record.
std::vector<DrawPoint> points(const RecordParams& p, std::size_t at, std::size_t count, bool wide) {
    const std::size_t size = wide ? 8 : 4;
    std::vector<DrawPoint> out;
    // Tested before the reserve, so a huge count in a damaged record allocates nothing.
    if (!p.has(at, count * size)) return out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i, at += size)
        out.push_back(wide ? pointAt(p, at) : DrawPoint{double(p.i16(at)), double(p.i16(at + 2))});
    return out;
}

// The poly-poly records: bounds, figure count, point count, the counts,
// then the points.
std::vector<std::vector<DrawPoint>> figures(const RecordParams& p, bool wide) {
    const std::size_t n = p.u32(16), total = p.u32(20);
    std::vector<std::vector<DrawPoint>> out;
    if (!p.has(24, n * 4)) return out;
    // The points start behind the count table: with two figures, at 24 + 8 = 32.
    const std::vector<DrawPoint> all = points(p, 24 + n * 4, total, wide);
    std::size_t used = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t count = p.u32(24 + 4 * i);
        // used never exceeds all.size(), so the subtraction cannot wrap, whereas a sum of used and
        // count might. With six points and counts 3 and 5, the first figure is kept and the
        // second, with three points left, ends the list.
        if (count > all.size() - used) break;
        out.emplace_back(all.begin() + static_cast<long>(used), all.begin() + static_cast<long>(used + count));
        used += count;
    }
    return out;
}

// Takes UTF-16 code units and stops early at the record's end; zeros are kept, so a caller with a
// padded field cuts it itself.
std::u16string utf16At(const RecordParams& p, std::size_t at, std::size_t count) {
    std::u16string out;
    for (std::size_t i = 0; i < count && p.has(at + 2 * i, 2); ++i) out.push_back(static_cast<char16_t>(p.u16(at + 2 * i)));
    return out;
}

Xform xformAt(const RecordParams& p, std::size_t at) {
    return {p.f32(at), p.f32(at + 4), p.f32(at + 8), p.f32(at + 12), p.f32(at + 16), p.f32(at + 20)};
}

// A NaN or infinity let into the world transform would spread to the coordinates of later records,
// so such a matrix is ignored.
bool finite(const Xform& x) {
    return std::isfinite(x.m11) && std::isfinite(x.m12) && std::isfinite(x.m21) && std::isfinite(x.m22) &&
           std::isfinite(x.dx) && std::isfinite(x.dy);
}

// A LOGFONTW behind the 4-byte object number. Width (at 8), orientation (at 16) and the five bytes
// from character set to pitch (27 to 31) are not used.
void font(MetafilePlayer& player, const RecordParams& p) {
    MetaFont f;
    f.height = p.i32(4);
    f.escapement = p.i32(12);
    f.weight = p.i32(20);
    f.italic = p.u8(24) != 0, f.underline = p.u8(25) != 0, f.strikeOut = p.u8(26) != 0;
    f.face = utf16At(p, 32, 32);
    // A name that fills all 32 units has no zero; find then gives npos and substr keeps the whole
    // name.
    f.face = f.face.substr(0, f.face.find(u'\0'));
    player.createObject(p.u32(0), f);
}

// Bounds, graphics mode, scales, then EMRTEXT at 28: reference point,
// character count, string offset, options, rectangle, advances offset
// (offsets from the record's start, 8 bytes before the parameters).
void text(MetafilePlayer& player, const RecordParams& p) {
    const std::size_t n = p.u32(36), textAt = p.u32(40), dxAt = p.u32(64);
    // An offset below 8 would point into the type and size and make the subtraction wrap. A string
    // that does not fit whole is not drawn at all.
    if (textAt < 8 || !p.has(textAt - 8, n * 2)) return;
    std::vector<double> advances;
    // The advances are optional: when they are absent or do not fit, the text is still drawn, with
    // an empty list.
    if (dxAt >= 8 && p.has(dxAt - 8, n * 4))
        for (std::size_t i = 0; i < n; ++i) advances.push_back(p.i32(dxAt - 8 + 4 * i));
    player.text(pointAt(p, 28), utf16At(p, textAt - 8, n), advances);
}

// StretchDIBits: bounds, destination x, y, source x, y, width, height,
// the header's and the pixels' offsets and sizes, colour use, raster
// operation, destination width, height.
bool stretchDiBits(MetafilePlayer& player, const RecordParams& p) {
    const std::size_t infoAt = p.u32(40), infoBytes = p.u32(44), bitsAt = p.u32(48), bitsBytes = p.u32(52);
    // A record without a source bitmap draws nothing and playback goes on, while bad offsets or an
    // undecodable bitmap below end it.
    if (infoBytes == 0) return true;
    if (infoAt < 8 || bitsAt < 8 || !p.has(infoAt - 8, infoBytes) || !p.has(bitsAt - 8, bitsBytes)) return false;
    Dib24 pixels = decodeDib(p.bytes(infoAt - 8, infoBytes), p.bytes(bitsAt - 8, bitsBytes));
    if (pixels.width == 0) return false;
    const RECT source = dibSourceRect(p.i32(24), p.i32(28), p.i32(32), p.i32(36), pixels.height);
    // The destination size is signed and handed on with its sign.
    player.bitmap(pointAt(p, 16), {double(p.i32(64)), double(p.i32(68))}, std::move(pixels.rows), pixels.width,
                  pixels.height, source);
    return true;
}

// Modes 2 and 3 differ in which transform comes first. With a scale by 2 as the new matrix and a
// move by 10 as the current one, mode 2 takes 5 to 20 and mode 3 takes it to 30. An unknown mode
// changes nothing.
void modifyWorld(DcState& dc, const RecordParams& p) {
    const Xform x = xformAt(p, 0);
    if (!finite(x)) return;
    switch (p.u32(24)) {
        case 1: dc.world = {}; break;
        case 2: dc.world = x.then(dc.world); break;
        case 3: dc.world = dc.world.then(x); break;
        case 4: dc.world = x; break;
        default: break;
    }
}

// False stops the playback.
bool record(MetafilePlayer& player, std::uint32_t type, const RecordParams& p) {
    // Fetched anew for each record, because save and restore records change which state is
    // current.
    DcState& dc = player.dc();
    // Has a meaning for the point records only; other types below 85 set it too but do not use it.
    const bool wide = type < kPolyBezier16;
    const auto corners = [&](std::size_t at) { return std::pair{pointAt(p, at), pointAt(p, at + 8)}; };
    switch (type) {
        case kEof: return false;
        // The point records share one layout: 16 bytes of bounds, the count at 16, the points from
        // 20.
        case kPolyBezier: case kPolyBezier16: player.polyBezier(points(p, 20, p.u32(16), wide), false); break;
        case kPolyBezierTo: case kPolyBezierTo16: player.polyBezier(points(p, 20, p.u32(16), wide), true); break;
        // A single polygon is played as a list of one figure.
        case kPolygon: case kPolygon16: player.polyPolygon({points(p, 20, p.u32(16), wide)}); break;
        case kPolyline: case kPolyline16: player.polyline(points(p, 20, p.u32(16), wide), false); break;
        case kPolylineTo: case kPolylineTo16: player.polyline(points(p, 20, p.u32(16), wide), true); break;
        case kPolyPolygon: case kPolyPolygon16: player.polyPolygon(figures(p, wide)); break;
        case kPolyPolyline: case kPolyPolyline16: player.polyPolyline(figures(p, wide)); break;
        case kSetWindowExt: dc.windowExt = pointAt(p, 0); break;
        case kSetWindowOrg: dc.windowOrg = pointAt(p, 0); break;
        case kSetViewportExt: dc.viewportExt = pointAt(p, 0); break;
        case kSetViewportOrg: dc.viewportOrg = pointAt(p, 0); break;
        case kSetMapMode:
            // A mode outside the known range leaves the current one in force.
            if (p.u32(0) >= kMapText && p.u32(0) <= kMapAnisotropic) dc.mapMode = static_cast<int>(p.u32(0));
            break;
        // 2 is OPAQUE here and WINDING in the next record; any other value selects transparent or
        // alternate.
        case kSetBkMode: dc.opaque = p.u32(0) == 2; break;
        case kSetPolyFillMode: dc.winding = p.u32(0) == 2; break;
        case kSetTextAlign: dc.textAlign = p.u32(0); break;
        // The mask drops the top byte of a COLORREF, leaving blue, green and red with red lowest.
        case kSetTextColor: dc.textColour = p.u32(0) & 0xFFFFFF; break;
        case kSetBkColor: dc.background = p.u32(0) & 0xFFFFFF; break;
        case kMoveTo: player.moveTo(pointAt(p, 0)); break;
        case kLineTo: player.lineTo(pointAt(p, 0)); break;
        case kIntersectClipRect: player.intersectClipRect(corners(0).first, corners(0).second); break;
        case kSaveDc: player.saveDc(); break;
        case kRestoreDc: player.restoreDc(p.i32(0)); break;
        case kSetWorldTransform:
            if (finite(xformAt(p, 0))) dc.world = xformAt(p, 0);
            break;
        case kModifyWorldTransform: modifyWorld(dc, p); break;
        case kSelectObject:
            if (p.u32(0) & kStockBit) player.selectStockObject(p.u32(0));
            else player.selectObject(p.u32(0));
            break;
        // A LOGPEN stores its width as a point, of which only x is used. The mask on the style
        // keeps the line pattern and drops the cap, join and type bits.
        case kCreatePen: player.createObject(p.u32(0), MetaPen{int(p.u32(4) & 0xF), double(p.i32(8)), p.u32(16) & 0xFFFFFF}); break;
        // Four offsets and sizes of a pattern bitmap come between the object number and the pen,
        // which puts the style at 20, the width at 24 and the colour at 32.
        case kExtCreatePen:
            player.createObject(p.u32(0), MetaPen{int(p.u32(20) & 0xF), double(p.u32(24)), p.u32(32) & 0xFFFFFF});
            break;
        case kCreateBrush: player.createObject(p.u32(0), MetaBrush{int(p.u32(4)), p.u32(8) & 0xFFFFFF, int(p.u32(12))}); break;
        // The contents are not read, but the object number is still taken, so that later select
        // and delete records refer to something.
        case kCreatePalette: case kCreatePatternBrush: case kCreateDibPatternBrush:
            player.createObject(p.u32(0), MetaPlaceholder{});
            break;
        case kCreateFontW: font(player, p); break;
        case kDeleteObject: player.deleteObject(p.u32(0)); break;
        case kEllipse: player.ellipse(corners(0).first, corners(0).second); break;
        case kRectangle: player.rectangle(corners(0).first, corners(0).second); break;
        case kRoundRect: player.roundRect(corners(0).first, corners(0).second, pointAt(p, 16)); break;
        // Behind the bounding box come two points, at 16 and 24, that set where the arc starts and
        // ends.
        case kArc: case kArcTo: case kChord: case kPie: {
            const ArcKind kind = type == kChord ? ArcKind::chord : type == kPie ? ArcKind::pie : ArcKind::arc;
            player.arc(kind, corners(0).first, corners(0).second, pointAt(p, 16), pointAt(p, 24));
            break;
        }
        case kBeginPath: player.beginPath(); break;
        case kEndPath: player.endPath(); break;
        case kCloseFigure: player.closeFigure(); break;
        // The first flag fills the path, the second strokes it.
        case kFillPath: player.fillPath(true, false); break;
        case kStrokeAndFillPath: player.fillPath(true, true); break;
        case kStrokePath: player.fillPath(false, true); break;
        case kSelectClipPath: player.selectClipPath(static_cast<int>(p.u32(0))); break;
        case kAbortPath: player.abortPath(); break;
        case kExtTextOutW: text(player, p); break;
        case kStretchDiBits: return stretchDiBits(player, p);
        // Unknown types are passed over; the walk steps past them by their stated size.
        default: break;
    }
    return true;
}

RECT rectAt(const RecordParams& p, std::size_t at) { return {p.i32(at), p.i32(at + 4), p.i32(at + 8), p.i32(at + 12)}; }

}  // namespace

// Offsets here count from the start of the file, type and size included, unlike those of the
// played records. The last field read is at 84, hence the 88 bytes.
std::optional<EmfHeader> readEmfHeader(std::string_view file) {
    const RecordParams p(file);
    if (file.size() < 88 || p.u32(0) != kHeader || p.u32(40) != kSignature) return std::nullopt;
    EmfHeader h;
    h.bounds = rectAt(p, 8);
    h.frame = rectAt(p, 24);
    h.devicePixels = {p.i32(72), p.i32(76)};
    h.deviceMillimetres = {p.i32(80), p.i32(84)};
    return h;
}

void playEmf(std::string_view file, platform::DrawingSurface& surface, int width, int height) {
    const auto header = readEmfHeader(file);
    if (!header) return;
    // The frame in the reference device's pixels, stretched over the surface.
    const double pxPerMmX = header->deviceMillimetres.cx > 0 ? double(header->devicePixels.cx) / header->deviceMillimetres.cx : 96 / 25.4;
    // Without a usable device size the scale falls back to 96 pixels per inch, an inch being 25.4
    // millimetres.
    const double pxPerMmY = header->deviceMillimetres.cy > 0 ? double(header->devicePixels.cy) / header->deviceMillimetres.cy : 96 / 25.4;
    const RECT& f = header->frame;
    // The frame is in hundredths of a millimetre. With 1920 pixels over 480 mm there are 4 pixels
    // per mm, so a frame from 0 to 10000 is 400 pixels wide, and a surface of 800 gives sx = 2.
    const double left = f.left * pxPerMmX / 100, top = f.top * pxPerMmY / 100;
    // Converted to double before subtracting, since the difference of two extreme 32-bit values
    // would overflow.
    const double frameW = (double(f.right) - f.left) * pxPerMmX / 100, frameH = (double(f.bottom) - f.top) * pxPerMmY / 100;
    const double sx = frameW > 0 ? width / frameW : 1, sy = frameH > 0 ? height / frameH : 1;
    // The translation moves the frame's left top corner to 0, 0 of the surface.
    MetafilePlayer player(surface, {sx, 0, 0, sy, -left * sx, -top * sy}, {pxPerMmX, pxPerMmY});
    // The header's own size is where the next record starts, so longer headers with a description
    // or extensions are skipped whole.
    const std::uint64_t first = RecordParams(file).u32(4);
    for (std::uint64_t at = first; at + 8 <= file.size();) {
        const RecordParams head(file.substr(at, 8));
        const std::uint64_t bytes = head.u32(4);
        // A size below 8 could not cover the type and size fields, and 0 would keep the loop on
        // the same record for ever. The loop condition keeps at below the file size, so the
        // subtraction cannot wrap.
        if (bytes < 8 || bytes > file.size() - at) break;
        if (!record(player, head.u32(0), RecordParams(file.substr(at + 8, bytes - 8)))) break;
        at += bytes;
    }
}

}  // namespace codecs::image
