// The WMF and EMF readers against a surface that records what it is asked
// to draw: files written record by record show where each shape lands
// through the window, viewport, map mode and world transform, what the
// objects, saved states, paths, clipping and texts give, and that bad
// records stop the playback with what was drawn before them; then a
// corruption sweep over LibreOffice's files (make_metafiles.sh) and the
// fuzzer's finds.
#include "codecs/image/emf_reader.h"
#include "codecs/image/metafile_builder.h"
#include "codecs/image/picture_test_support.h"
#include "codecs/image/wmf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::DrawPath;
using platform::DrawPoint;
using test::emf;
using test::emfRecord;
using test::le;
using test::wmf;
using test::wmfRecord;

struct Drawn {
    RECT box;  // the points' extent, rounded
    bool filled = false, stroked = false;
    COLORREF fill = 0, stroke = 0;
    int cubics = 0, figures = 0;
};

class RecordingSurface : public platform::DrawingSurface {
public:
    std::vector<Drawn> paths;
    std::vector<platform::SurfaceText> texts;
    std::vector<std::pair<int, int>> bitmaps;  // width, height
    std::size_t clips = 0;

    void drawPath(const DrawPath& path, const platform::SurfaceBrush* fill, const platform::SurfacePen* stroke,
                  bool) override {
        Drawn d;
        double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
        for (const DrawPoint& p : path.points()) l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
        d.box = {int(std::lround(l)), int(std::lround(t)), int(std::lround(r)), int(std::lround(b))};
        d.filled = fill && fill->style != platform::kBrushNull;
        d.stroked = stroke && stroke->style != platform::kPenNull;
        d.fill = fill ? fill->colour : 0;
        d.stroke = stroke ? stroke->colour : 0;
        for (auto op : path.ops()) d.cubics += op == DrawPath::Op::cubic, d.figures += op == DrawPath::Op::move;
        paths.push_back(d);
    }
    double drawText(const platform::SurfaceText& text) override {
        texts.push_back(text);
        return 10;
    }
    void drawBitmap(std::span<const unsigned char>, int width, int height, const RECT&, const DrawPoint[3]) override {
        bitmaps.emplace_back(width, height);
    }
    void setClip(std::span<const DrawPath> clip) override { clips = clip.size(); }
    std::vector<unsigned char> rows24() const override { return {}; }
};

void expectBox(const RECT& got, const RECT& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

// --- Windows metafiles.
// Plays onto 100 × 50 pixels with the window 0, 0, 1000, 500 until the file sets one.
RecordingSurface playW(const std::string& file) {
    RecordingSurface s;
    codecs::image::playWmf(file, RECT{0, 0, 1000, 500}, s, 100, 50);
    return s;
}

const std::string kSolidRedBrush = wmfRecord(0x02FC, {0, 0x00FF, 0x0000, 0});  // style, colour, hatch
const std::string kBluePen = wmfRecord(0x02FA, {0, 0, 0, 0x0000, 0x00FF});     // style, width, colour
std::string selectW(int slot) { return wmfRecord(0x012D, {slot}); }
std::string rectW(int l, int t, int r, int b) { return wmfRecord(0x041B, {b, r, t, l}); }

TEST(WmfReaderTest, RecordsDrawWhereTheWindowPutsThemWithTheSelectedObjects) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        RECT box;
        int cubics;
    } cases[] = {
        {"rectangle", {rectW(100, 50, 300, 250)}, {10, 5, 30, 25}, 0},
        {"window origin", {wmfRecord(0x020B, {50, 100}), rectW(100, 50, 300, 250)}, {0, 0, 20, 20}, 0},
        {"window extent", {wmfRecord(0x020C, {250, 500}), rectW(100, 50, 300, 250)}, {20, 10, 60, 50}, 0},
        {"ellipse", {wmfRecord(0x0418, {250, 300, 50, 100})}, {10, 5, 30, 25}, 4},
        {"round corners", {wmfRecord(0x061C, {40, 40, 250, 300, 50, 100})}, {10, 5, 30, 25}, 4},
        {"polygon", {wmfRecord(0x0324, {3, 0, 0, 1000, 0, 500, 500})}, {0, 0, 100, 50}, 0},
        {"pie, the upper half", {wmfRecord(0x081A, {150, 0, 150, 400, 250, 400, 50, 0})}, {0, 5, 40, 15}, 2},
        {"saved origin restored", {wmfRecord(0x001E, {}), wmfRecord(0x020B, {50, 100}), wmfRecord(0x0127, {-1}),
                                   rectW(100, 50, 300, 250)}, {10, 5, 30, 25}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordingSurface s = playW(wmf(c.records));
        ASSERT_EQ(s.paths.size(), 1u);
        expectBox(s.paths[0].box, c.box);
        EXPECT_EQ(s.paths[0].cubics, c.cubics);
    }
    // Objects take the lowest free slot: the brush deleted from slot 0
    // leaves it to the pen made next, and slot 1 keeps its brush.
    const RecordingSurface s = playW(wmf({kSolidRedBrush, kSolidRedBrush, wmfRecord(0x01F0, {0}), kBluePen,
                                          selectW(0), selectW(1), rectW(0, 0, 10, 10)}));
    ASSERT_EQ(s.paths.size(), 1u);
    EXPECT_EQ(s.paths[0].fill, RGB(255, 0, 0));
    EXPECT_EQ(s.paths[0].stroke, RGB(0, 0, 255));
    // A polyline is stroked only; a poly-polygon fills its figures as one.
    const RecordingSurface lines = playW(wmf({wmfRecord(0x0325, {2, 0, 0, 100, 100}),
                                              wmfRecord(0x0538, {2, 3, 3, 0, 0, 10, 0, 0, 10, 50, 50, 60, 50, 50, 60})}));
    ASSERT_EQ(lines.paths.size(), 2u);
    EXPECT_FALSE(lines.paths[0].filled);
    EXPECT_TRUE(lines.paths[1].filled);
    EXPECT_EQ(lines.paths[1].figures, 2);
}

TEST(WmfReaderTest, TextsAreReadInTheirFontsCharacterSet) {
    // CreateFontIndirect: height 100, no width, escapement 900, weight 700,
    // charset 128 (Shift-JIS) in the word after italic/underline, strikeout.
    std::vector<int> font = {100, 0, 900, 0, 700, 0, 128 << 8, 0, 0};
    const std::string face = std::string("\x82\x6c\x82\x72" " Gothic") + std::string(21, '\0');
    const std::string text = "\x93\xfa\x96\x7b";  // 日本
    const RecordingSurface s = playW(wmf({wmfRecord(0x02FB, font, face), selectW(0), wmfRecord(0x0209, {0x00FF, 0}),
                                          wmfRecord(0x0521, {4}, text + le(200, 2) + le(100, 2))}));
    ASSERT_EQ(s.texts.size(), 1u);
    const platform::SurfaceText& t = s.texts[0];
    EXPECT_EQ(t.text, u"日本");
    EXPECT_EQ(t.face, u"ＭＳ Gothic");
    EXPECT_EQ(t.colour, RGB(255, 0, 0));
    EXPECT_EQ(t.weight, 700);
    EXPECT_DOUBLE_EQ(t.anchor.x, 10);
    EXPECT_DOUBLE_EQ(t.anchor.y, 20);
    EXPECT_DOUBLE_EQ(t.height, 10);
    EXPECT_DOUBLE_EQ(t.angle, 90);
    // ExtTextOut's advances are per byte: one per double-byte character.
    const RecordingSurface ext = playW(wmf({wmfRecord(0x02FB, font, face), selectW(0),
                                            wmfRecord(0x0A32, {200, 100, 4, 0}, text + le(30, 2) + le(30, 2) + le(50, 2) + le(50, 2))}));
    ASSERT_EQ(ext.texts.size(), 1u);
    EXPECT_EQ(ext.texts[0].advances, (std::vector<double>{6, 10}));
}

// --- Enhanced metafiles, played onto 1000 × 500 pixels: logical units of
// MM_TEXT are the pixels of the builder's frame.
std::string floats(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        out += le(bits, 4);
    }
    return out;
}

RecordingSurface playE(const std::string& file) {
    RecordingSurface s;
    codecs::image::playEmf(file, s, 1000, 500);
    return s;
}

std::string rectE(int l, int t, int r, int b) { return emfRecord(43, {l, t, r, b}); }

TEST(EmfReaderTest, RecordsDrawWhereTheMappingAndTheWorldTransformPutThem) {
    const std::string scaleTwice = emfRecord(35, {}, floats({2, 0, 0, 2, 10, 0}));
    struct Case {
        const char* what;
        std::vector<std::string> records;
        RECT box;
    } cases[] = {
        {"rectangle", {rectE(100, 50, 300, 250)}, {100, 50, 300, 250}},
        {"world transform", {scaleTwice, rectE(100, 50, 300, 250)}, {210, 100, 610, 500}},
        {"world transform multiplied", {scaleTwice, emfRecord(36, {}, floats({1, 0, 0, 1, 5, 5}) + le(2, 4)),
                                        rectE(0, 0, 10, 10)}, {20, 10, 40, 30}},
        {"anisotropic page", {emfRecord(17, {8}), emfRecord(9, {100, 100}), emfRecord(11, {200, 50}),
                              emfRecord(12, {10, 10}), rectE(0, 0, 100, 100)}, {10, 10, 210, 60}},
        // Hundredths of a millimetre at 10 pixels a millimetre, y upward.
        {"metric page", {emfRecord(17, {3}), rectE(0, 0, 1000, -2000)}, {0, 0, 100, 200}},
        {"16-bit polygon", {emfRecord(86, {0, 0, 0, 0, 3}, le(5, 2) + le(6, 2) + le(50, 2) + le(6, 2) + le(5, 2) + le(60, 2))},
         {5, 6, 50, 60}},
        {"transform restored", {emfRecord(33, {}), scaleTwice, emfRecord(34, {-1}), rectE(1, 2, 3, 4)}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordingSurface s = playE(emf(c.records));
        ASSERT_EQ(s.paths.size(), 1u);
        expectBox(s.paths[0].box, c.box);
    }
}

TEST(EmfReaderTest, PathsClippingObjectsAndTextsFollowTheirRecords) {
    // A path of a line and a Bézier, closed and filled with the selected
    // brush; stock objects by the high bit; the path then as a clip, and a
    // clip rectangle on top.
    const std::string path = emfRecord(59, {}) + emfRecord(27, {0, 0}) + emfRecord(54, {100, 0}) +
                             emfRecord(5, {0, 0, 0, 0, 3, 100, 50, 50, 100, 0, 100}) + emfRecord(61, {}) +
                             emfRecord(60, {});
    const RecordingSurface s = playE(emf({emfRecord(39, {1, 0, 0x00FF00, 0}), emfRecord(37, {1}),
                                          emfRecord(37, {static_cast<std::int32_t>(0x80000008)}), path,
                                          emfRecord(62, {0, 0, 0, 0}), path, emfRecord(67, {5}),
                                          emfRecord(30, {0, 0, 10, 10})}));
    ASSERT_EQ(s.paths.size(), 1u);
    EXPECT_TRUE(s.paths[0].filled);
    EXPECT_FALSE(s.paths[0].stroked) << "FillPath fills only";
    EXPECT_EQ(s.paths[0].fill, RGB(0, 255, 0));
    EXPECT_EQ(s.paths[0].cubics, 1);
    EXPECT_EQ(s.paths[0].box.right, 100);
    EXPECT_EQ(s.clips, 2u);
    // A polyline in a path starts a figure of its own; LineTo continues one.
    const RecordingSurface two = playE(emf({emfRecord(59, {}), emfRecord(27, {0, 0}), emfRecord(54, {10, 0}),
                                            emfRecord(4, {0, 0, 0, 0, 2, 50, 50, 60, 60}), emfRecord(60, {}),
                                            emfRecord(64, {0, 0, 0, 0})}));
    ASSERT_EQ(two.paths.size(), 1u);
    EXPECT_EQ(two.paths[0].figures, 2);
    EXPECT_TRUE(two.paths[0].stroked);

    // ExtCreateFontIndirectW (height -20, weight 400, face "IPAGothic"),
    // then ExtTextOutW at 30, 40 with two characters and their advances.
    std::u16string face = u"IPAGothic";
    std::string faceBytes;
    for (char16_t c : face) faceBytes += le(c, 2);
    faceBytes.resize(64, '\0');
    const std::string font = emfRecord(82, {2, -20, 0, 0, 0, 400, 0, 0}, faceBytes);
    const std::int32_t textAt = 8 + 17 * 4, dxAt = textAt + 4;  // behind the 17 values
    const std::string textOut = emfRecord(84, {0, 0, 0, 0, 1, 0, 0, 30, 40, 2, textAt, 0, 0, 0, 0, 0, dxAt},
                                          le(u'日', 2) + le(u'本', 2) + le(12, 4) + le(14, 4));
    const RecordingSurface t = playE(emf({font, emfRecord(37, {2}), emfRecord(24, {0x0000FF}), textOut}));
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_EQ(t.texts[0].text, u"日本");
    EXPECT_EQ(t.texts[0].face, face);
    EXPECT_EQ(t.texts[0].colour, RGB(255, 0, 0));
    EXPECT_DOUBLE_EQ(t.texts[0].anchor.x, 30);
    EXPECT_DOUBLE_EQ(t.texts[0].anchor.y, 40);
    EXPECT_DOUBLE_EQ(t.texts[0].height, -20);
    EXPECT_EQ(t.texts[0].advances, (std::vector<double>{12, 14}));
}

// A 2 × 2 24-bit bitmap's header claiming `height` rows.
std::string dibHeader(int height) {
    return le(40, 4) + le(2, 4) + le(static_cast<std::uint32_t>(height), 4) + le(1, 2) + le(24, 2) + std::string(24, '\0');
}

TEST(MetafileReadersTest, BadRecordsStopThePlaybackWithWhatWasDrawnBefore) {
    const std::string pixels(16, '\x7f');
    struct Case {
        const char* what;
        std::string file;
        bool emf;
        std::size_t bitmaps;
    } cases[] = {
        // StretchDIB: rop, colour use, source h, w, y, x, destination h, w, y, x, the bitmap.
        {"WMF bitmap", wmf({rectW(0, 0, 10, 10), wmfRecord(0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 20, 20, 0, 0}, dibHeader(2) + pixels),
                            rectW(0, 0, 10, 10)}), false, 1},
        {"WMF bitmap of more rows than its record", wmf({rectW(0, 0, 10, 10), wmfRecord(0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 20, 20, 0, 0},
                                                                                          dibHeader(30000) + pixels),
                                                         rectW(0, 0, 10, 10)}), false, 0},
        {"WMF record past the end", wmf({rectW(0, 0, 10, 10), le(100000, 4) + le(0x041B, 2), rectW(0, 0, 10, 10)}), false, 0},
        {"WMF record of size 0", wmf({rectW(0, 0, 10, 10), le(0, 4) + le(0x041B, 2), rectW(0, 0, 10, 10)}), false, 0},
        {"EMF record past the end", emf({rectE(0, 0, 10, 10), le(43, 4) + le(1u << 30, 4), rectE(0, 0, 10, 10)}), true, 0},
        {"EMF record of size 0", emf({rectE(0, 0, 10, 10), le(43, 4) + le(0, 4), rectE(0, 0, 10, 10)}), true, 0},
        {"EMF bitmap of more rows than its record",
         emf({rectE(0, 0, 10, 10),
              emfRecord(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 20, 20}, dibHeader(30000) + pixels),
              rectE(0, 0, 10, 10)}), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordingSurface s = c.emf ? playE(c.file) : playW(c.file);
        EXPECT_EQ(s.bitmaps.size(), c.bitmaps);
        EXPECT_EQ(s.paths.size(), c.bitmaps + 1) << "the shape before the record stays, none after a bad one";
    }
    // A header claiming the largest object table holds nothing up front;
    // objects beyond a full table stop the playback.
    std::vector<std::string> many(3, kSolidRedBrush);
    many.push_back(rectW(0, 0, 10, 10));
    EXPECT_EQ(playW(wmf(many, 65535)).paths.size(), 1u);
    EXPECT_EQ(playW(wmf(many, 2)).paths.size(), 0u);
}

TEST(MetafileReadersTest, EveryByteChangedNeverBreaksThePlayers) {
    // Kept from the fuzzer: a frame from -2^31 to 9919 (its width overflowed 32 bits).
    RecordingSurface kept;
    codecs::image::playEmf(test::imageFixture("emf_fuzz_frame_overflow.emf"), kept, 300, 200);
    for (const char* name : {"metafile_shapes.wmf", "metafile_shapes.emf"}) {
        SCOPED_TRACE(name);
        const std::string file = test::imageFixture(name);
        const bool enhanced = std::string(name).ends_with("emf");
        for (std::size_t i = 0; i < file.size(); ++i) {
            std::string changed = file;
            changed[i] = static_cast<char>(changed[i] ^ 0xA5);
            RecordingSurface s;
            if (enhanced) codecs::image::playEmf(changed, s, 300, 200);
            else codecs::image::playWmf(changed.substr(22), RECT{0, 0, 9920, 5686}, s, 300, 200);
        }
    }
}

}  // namespace
