/*
 * Plays the records of a Windows metafile onto a surface. playWmf sets the starting window and
 * viewport, then steps from record to record by each record's own size, and WmfPlayback::record
 * turns them into changes of the player's drawing state or drawing calls. Objects are known by
 * slot number alone, so Slots, the player's object table and the list of font character sets share
 * one numbering; a creation that took no slot would shift the numbers after it.
 * readPlaceableHeader and wmfWindowExtent read the picture's size without drawing.
 */
#include "codecs/image/wmf_reader.h"

#include "codecs/image/metafile_bitmap.h"
#include "codecs/image/metafile_charset.h"
#include "codecs/image/metafile_player.h"
#include "codecs/image/metafile_record.h"

#include <algorithm>
#include <optional>

#include <vector>

namespace codecs::image {
namespace {

constexpr std::size_t kHeaderBytes = 18;

// A function not listed here reaches the default case of record() and is stepped over without
// stopping the playback.
enum Function : std::uint32_t {
    kEof = 0x0000, kSaveDc = 0x001E, kRestoreDc = 0x0127, kSetBkColor = 0x0201, kSetTextColor = 0x0209,
    kSetBkMode = 0x0102, kSetPolyFillMode = 0x0106, kSetTextAlign = 0x012E, kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C, kOffsetWindowOrg = 0x020F, kCreatePen = 0x02FA, kCreateBrush = 0x02FC,
    kCreateFont = 0x02FB, kCreatePalette = 0x00F7, kCreatePatternBrush = 0x01F9, kDibCreatePatternBrush = 0x0142,
    kCreateRegion = 0x06FF, kSelectObject = 0x012D, kDeleteObject = 0x01F0, kMoveTo = 0x0214, kLineTo = 0x0213,
    kPolyline = 0x0325, kPolygon = 0x0324, kPolyPolygon = 0x0538, kRectangle = 0x041B, kRoundRect = 0x061C,
    kEllipse = 0x0418, kArc = 0x0817, kPie = 0x081A, kChord = 0x0830, kTextOut = 0x0521, kExtTextOut = 0x0A32,
    kIntersectClipRect = 0x0416, kStretchDib = 0x0F43, kDibStretchBlt = 0x0B41, kDibBitBlt = 0x0940,
};

// The object table: a made object takes the lowest free slot.
class Slots {
public:
    // The count comes from the file, so it is capped at what the player can hold.
    explicit Slots(std::size_t count) : m_used(std::min(count, MetafilePlayer::kMaxObjects), false) {}
    // The slot taken, or none when the table is full.
    std::optional<std::uint32_t> take() {
        // With slots 0 to 2 taken and 1 freed, the search starts at 1, takes it and moves the mark
        // to 2.
        for (std::size_t i = m_lowestFree; i < m_used.size(); ++i)
            if (!m_used[i]) return m_lowestFree = i + 1, m_used[i] = true, static_cast<std::uint32_t>(i);
        m_lowestFree = m_used.size();
        return std::nullopt;
    }
    void free(std::uint32_t slot) {
        if (slot >= m_used.size()) return;
        m_used[slot] = false;
        m_lowestFree = std::min<std::size_t>(m_lowestFree, slot);
    }

private:
    std::vector<bool> m_used;
    std::size_t m_lowestFree = 0;  // no slot below it is free
};

DrawPoint pointYx(const RecordParams& p, std::size_t at) { return {double(p.i16(at + 2)), double(p.i16(at))}; }

// Point lists hold x before y, unlike the single points pointYx reads. A count that asks for more
// than the record holds gives no points at all, not a partial shape.
std::vector<DrawPoint> pointsXy(const RecordParams& p, std::size_t at, std::size_t count) {
    std::vector<DrawPoint> points;
    if (!p.has(at, count * 4)) return points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) points.push_back({double(p.i16(at + 4 * i)), double(p.i16(at + 4 * i + 2))});
    return points;
}

// Carries what outlasts a single record: the slot numbering and the character set of the selected
// font. The player is held by reference and must outlive it.
class WmfPlayback {
public:
    WmfPlayback(MetafilePlayer& player, std::size_t objects)
        : m_player(player), m_slots(objects), m_charsets(std::min(objects, MetafilePlayer::kMaxObjects), -1) {}
    // False stops the playback.
    bool record(std::uint32_t function, const RecordParams& p);

private:
    // A font's character set is kept by its slot (-1 for other objects).
    bool create(MetaObject object, int charset = -1);
    bool font(const RecordParams& p);
    void text(DrawPoint at, std::string_view bytes, std::vector<double> advances);
    bool bitmap(const RecordParams& p, std::size_t dibAt, bool withColourUse);
    void polyPolygon(const RecordParams& p);

    MetafilePlayer& m_player;
    Slots m_slots;
    std::vector<int> m_charsets;
    // Stays at 0 until a font is selected; text records name no character set of their own.
    int m_charset = 0;
};

// A full table gives false, which record() hands on to end the playback: going on would leave
// later select records pointing at the wrong objects.
bool WmfPlayback::create(MetaObject object, int charset) {
    const auto slot = m_slots.take();
    if (!slot) return false;
    m_player.createObject(*slot, std::move(object));
    m_charsets[*slot] = charset;
    return true;
}

bool WmfPlayback::font(const RecordParams& p) {
    MetaFont f;
    f.height = p.i16(0);
    f.escapement = p.i16(4);
    f.weight = p.i16(8);
    f.italic = p.u8(10) != 0, f.underline = p.u8(11) != 0, f.strikeOut = p.u8(12) != 0;
    const int charset = static_cast<int>(p.u8(13));
    std::string_view face = p.bytes(18, 32);
    // The name is cut at its first zero byte; one that fills all 32 bytes has none, and find()
    // then returns npos, which keeps it whole.
    face = face.substr(0, face.find('\0'));
    f.face = metafileText(face, charset);
    return create(f, charset);
}

void WmfPlayback::text(DrawPoint at, std::string_view bytes, std::vector<double> advances) {
    std::u16string shown = metafileText(bytes, m_charset);
    // Advances are per byte; a double-byte character takes both of its own.
    if (!advances.empty()) {
        // Advances of 6, 6 and 7 for a double-byte character and a single-byte one become 12 and
        // 7.
        std::vector<double> perChar;
        for (std::size_t i = 0; i < bytes.size() && i < advances.size(); ++i) {
            const bool lead = isLeadByteOf(m_charset, static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size();
            perChar.push_back(advances[i] + (lead && i + 1 < advances.size() ? advances[i + 1] : 0));
            if (lead) ++i;
        }
        advances = std::move(perChar);
    }
    // Advances are matched to UTF-16 units by position; when the counts differ the player gets
    // none rather than shifted ones.
    if (advances.size() != shown.size()) advances.clear();
    m_player.text(at, std::move(shown), advances);
}

// StretchDIB (with its colour use word) and DIBStretchBlt: raster
// operation, source height, width, y, x, then destination height, width,
// y, x, then the bitmap.
bool WmfPlayback::bitmap(const RecordParams& p, std::size_t dibAt, bool withColourUse) {
    const std::size_t at = withColourUse ? 6 : 4;
    const int srcH = p.i16(at), srcW = p.i16(at + 2), srcY = p.i16(at + 4), srcX = p.i16(at + 6);
    const int dstH = p.i16(at + 8), dstW = p.i16(at + 10), dstY = p.i16(at + 12), dstX = p.i16(at + 14);
    const std::string_view dib = p.bytes(dibAt, p.size());
    if (dib.size() < 40) return true;  // a pattern fill without a bitmap
    const RecordParams info(dib);
    const std::size_t headerBytes = info.u32(0);
    const std::uint32_t bits = info.u16(14), used = info.u32(32);
    // Up to 8 bits a pixel, a colour table of 4-byte entries follows the header, a count of 0
    // meaning the full 2^bits: 4 bits give 16 entries, 64 bytes. Above that, only compression 3
    // (bit fields) adds anything, three 4-byte masks.
    const std::size_t colours = bits <= 8 ? (used ? used : 1u << bits) * 4 : (info.u32(16) == 3 ? 12 : 0);
    if (headerBytes < 40 || headerBytes + colours > dib.size()) return false;
    Dib24 pixels = decodeDib(dib.substr(0, headerBytes + colours), dib.substr(headerBytes + colours));
    if (pixels.width == 0) return false;
    const RECT source = dibSourceRect(srcX, srcY, srcW, srcH, pixels.height);
    m_player.bitmap({double(dstX), double(dstY)}, {double(dstW), double(dstH)}, std::move(pixels.rows), pixels.width,
                    pixels.height, source);
    return true;
}

// The counts come first, then all the points: with polygons of 3 and 4 points, the points start at
// byte 6 and the second polygon at 18. One polygon that does not fit drops the whole record, since
// drawing waits until all are read.
void WmfPlayback::polyPolygon(const RecordParams& p) {
    const std::size_t count = p.u16(0);
    if (!p.has(2, count * 2)) return;
    std::vector<std::vector<DrawPoint>> polygons;
    std::size_t at = 2 + count * 2;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t n = p.u16(2 + 2 * i);
        if (!p.has(at, n * 4)) return;
        polygons.push_back(pointsXy(p, at, n));
        at += n * 4;
    }
    m_player.polyPolygon(polygons);
}

// True goes on to the next record, also after one that drew nothing; false comes from the end
// record, a full object table or a bitmap that cannot be used.
bool WmfPlayback::record(std::uint32_t function, const RecordParams& p) {
    DcState& dc = m_player.dc();
    const auto rectAt = [&](std::size_t at) {  // bottom, right, top, left
        return std::pair{DrawPoint{double(p.i16(at + 6)), double(p.i16(at + 4))},
                         DrawPoint{double(p.i16(at + 2)), double(p.i16(at))}};
    };
    switch (function) {
        case kEof: return false;
        case kSaveDc: m_player.saveDc(); break;
        case kRestoreDc: m_player.restoreDc(p.i16(0)); break;
        case kSetBkColor: dc.background = p.u32(0) & 0xFFFFFF; break;
        case kSetTextColor: dc.textColour = p.u32(0) & 0xFFFFFF; break;
        case kSetBkMode: dc.opaque = p.u16(0) == 2; break;
        case kSetPolyFillMode: dc.winding = p.u16(0) == 2; break;
        case kSetTextAlign: dc.textAlign = p.u16(0); break;
        case kSetWindowOrg: dc.windowOrg = pointYx(p, 0); break;
        case kSetWindowExt: dc.windowExt = pointYx(p, 0); break;
        case kOffsetWindowOrg: dc.windowOrg.x += p.i16(2), dc.windowOrg.y += p.i16(0); break;
        case kCreatePen: return create(MetaPen{int(p.u16(0) & 0xF), double(p.i16(2)), p.u32(6) & 0xFFFFFF});
        case kCreateBrush: return create(MetaBrush{int(p.u16(0)), p.u32(2) & 0xFFFFFF, int(p.u16(6))});
        case kCreateFont: return font(p);
        // These are stored as placeholders: each must still take its slot, or the objects made
        // after it would get numbers the file does not mean.
        case kCreatePalette:
        case kCreatePatternBrush:
        case kDibCreatePatternBrush:
        case kCreateRegion: return create(MetaPlaceholder{});
        case kSelectObject:
            m_player.selectObject(p.u16(0));
            // Only fonts have a value of 0 or more here, so selecting a pen or brush keeps the
            // character set of the last font.
            if (p.u16(0) < m_charsets.size() && m_charsets[p.u16(0)] >= 0) m_charset = m_charsets[p.u16(0)];
            break;
        case kDeleteObject:
            m_player.deleteObject(p.u16(0));
            m_slots.free(p.u16(0));
            break;
        case kMoveTo: m_player.moveTo(pointYx(p, 0)); break;
        case kLineTo: m_player.lineTo(pointYx(p, 0)); break;
        case kPolyline: m_player.polyline(pointsXy(p, 2, p.u16(0)), false); break;
        case kPolygon: m_player.polyPolygon({pointsXy(p, 2, p.u16(0))}); break;
        case kPolyPolygon: polyPolygon(p); break;
        case kRectangle: m_player.rectangle(rectAt(0).first, rectAt(0).second); break;
        case kEllipse: m_player.ellipse(rectAt(0).first, rectAt(0).second); break;
        case kRoundRect: m_player.roundRect(rectAt(4).first, rectAt(4).second, pointYx(p, 0)); break;
        case kArc:
        case kPie:
        case kChord: {
            const ArcKind kind = function == kArc ? ArcKind::arc : function == kPie ? ArcKind::pie : ArcKind::chord;
            // The record runs backwards: end point at byte 0, start point at 4, box at 8.
            m_player.arc(kind, rectAt(8).first, rectAt(8).second, pointYx(p, 4), pointYx(p, 0));
            break;
        }
        case kTextOut: {
            // The text is padded to a whole word: 5 bytes take 6, so the point is at byte 8.
            const std::size_t n = p.u16(0), padded = (n + 1) / 2 * 2;
            text(pointYx(p, 2 + padded), p.bytes(2, n), {});
            break;
        }
        case kExtTextOut: {
            const std::size_t n = p.u16(4);
            const std::uint32_t options = p.u16(6);
            // Either option bit means that an 8-byte rectangle stands before the text. For 5 bytes
            // of text without it, the text is at 8 and the advances, one word for each byte, at
            // 14.
            const std::size_t at = 8 + ((options & 0x6) ? 8 : 0), padded = (n + 1) / 2 * 2;
            std::vector<double> advances;
            if (p.has(at + padded, n * 2))
                for (std::size_t i = 0; i < n; ++i) advances.push_back(p.i16(at + padded + 2 * i));
            text(pointYx(p, 0), p.bytes(at, n), advances);
            break;
        }
        case kIntersectClipRect: m_player.intersectClipRect(rectAt(0).first, rectAt(0).second); break;
        case kStretchDib: return bitmap(p, 22, true);
        case kDibStretchBlt: return bitmap(p, 20, false);
        case kDibBitBlt: {
            // Raster operation, source y, x, then height, width, y, x: the
            // same size at both ends, laid out as a stretch for bitmap().
            const std::string_view dib = p.bytes(16, p.size());
            if (dib.size() < 40) break;
            std::string asStretch(p.bytes(0, 4));
            // Height and width (8 and 10) are taken twice, once as source and once as destination;
            // with the 4-byte raster operation this puts the bitmap at byte 20.
            for (std::size_t at : {8u, 10u, 4u, 6u, 8u, 10u, 12u, 14u}) asStretch.append(p.bytes(at, 2));
            asStretch.append(dib);
            return bitmap(RecordParams(asStretch), 20, false);
        }
        default: break;
    }
    return true;
}

}  // namespace

std::optional<PlaceableHeader> readPlaceableHeader(std::string_view file) {
    const RecordParams p(file);
    if (file.size() < kPlaceableHeaderBytes || p.u32(0) != 0x9AC6CDD7) return std::nullopt;
    return PlaceableHeader{p.i16(6), p.i16(8), p.i16(10), p.i16(12), p.u32(14)};
}

bool hasWmfHeader(std::string_view records) {
    const RecordParams p(records);
    return records.size() >= kHeaderBytes && (p.u16(0) == 1 || p.u16(0) == 2) && p.u16(2) == 9;
}

std::optional<DrawPoint> wmfWindowExtent(std::string_view records) {
    for (std::size_t at = kHeaderBytes; at + 6 <= records.size();) {
        const RecordParams head(records.substr(at, 6));
        // Doubled in 64 bits, since a 32-bit word count could wrap round to a small size and pass
        // the checks. A size of 5 words is 10 bytes, 6 of them the head.
        const std::uint64_t bytes = std::uint64_t{head.u32(0)} * 2;
        // Below 6 the walk would stall or land inside the head; the loop condition keeps the
        // subtraction from going under zero.
        if (bytes < 6 || bytes > records.size() - at || head.u16(4) == kEof) break;
        if (head.u16(4) == kSetWindowExt) return pointYx(RecordParams(records.substr(at + 6, bytes - 6)), 0);
        at += bytes;
    }
    return std::nullopt;
}

void playWmf(std::string_view records, const RECT& box, platform::DrawingSurface& surface, int width, int height) {
    if (!hasWmfHeader(records)) return;
    MetafilePlayer player(surface, {}, {96 / 25.4, 96 / 25.4});
    DcState& dc = player.dc();
    dc.mapMode = kMapAnisotropic;
    dc.windowOrg = {double(box.left), double(box.top)};
    dc.windowExt = {double(box.right - box.left), double(box.bottom - box.top)};
    // record() has no case that changes viewportExt, so a window set by the file is still
    // stretched over the same width and height.
    dc.viewportExt = {double(width), double(height)};
    WmfPlayback playback(player, RecordParams(records).u16(10));
    for (std::size_t at = kHeaderBytes; at + 6 <= records.size();) {
        const RecordParams head(records.substr(at, 6));
        const std::uint64_t bytes = std::uint64_t{head.u32(0)} * 2;
        if (bytes < 6 || bytes > records.size() - at) break;
        if (!playback.record(head.u16(4), RecordParams(records.substr(at + 6, bytes - 6)))) break;
        at += bytes;
    }
}

}  // namespace codecs::image
