// The picture pipeline as a whole: the colour codes, the inversion of
// 24-bit pixels and of palettes, palette pictures with fine zoom shown as
// 24 bits, the limits that cut a result, and the status texts and fit
// steps the display shows.
#include "textview/image_transform.h"

#include "textview/image_test_picture.h"
#include "textview/image_zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::TestPicture;

struct Outcome {
    TestPicture result;
    textview::TransformOutcome outcome;
};

// The pipeline with buffers as the draw entry sizes them: the source and
// room to spare in both.
Outcome transform(const TestPicture& in, const textview::ImageSwitches& s, textview::ImageLimits limits = {}) {
    std::vector<unsigned char> work(in.rows.size() * 3 + 100000), out(in.rows.size() * 3 * 256 + 100000);
    std::copy(in.rows.begin(), in.rows.end(), work.begin());
    Outcome run;
    run.result.info = in.info;
    run.outcome = textview::TransformImage(work, out, run.result.info, s, static_cast<std::int64_t>(in.rows.size()), limits);
    out.resize(static_cast<std::size_t>(run.outcome.size));
    run.result.rows = std::move(out);
    return run;
}

TEST(ImageTransform, ColourCodesCorrectEachPixel) {
    struct Case {
        int code;
        std::uint32_t in, out;  // 0xRRGGBB
    } cases[] = {
        {1, 0x102030, 0xCFDFEF},  // C, M, Y: (255 - R, 255 - G, 255 - B) in B, G, R order
        // Stored B, G, R = 128 - G + R, 128 - G + B, R + G - 128.
        {2, 0x604020, 0x2060A0},
        {2, 0xF0F000, 0xFF0080},  // clamped at both ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const TestPicture in = test::makePicture(1, 1, 24, [&](int, int) { return c.in; });
        textview::ImageSwitches s;
        s.jpeg_cmyk = c.code;
        EXPECT_EQ(transform(in, s).result.at(0, 0), c.out);
    }
}

TEST(ImageTransform, InversionTurnsPixelsOrThePalette) {
    textview::ImageSwitches s;
    s.img_transform = s.img_effects = s.img_invert = 1;
    const TestPicture rgb = test::makePicture(3, 2, 24, [](int x, int) { return x == 0 ? 0x000000u : 0x123456u; });
    const Outcome r = transform(rgb, s);
    EXPECT_EQ(r.result.at(0, 1), 0xFFFFFFu);
    EXPECT_EQ(r.result.at(2, 0), 0xEDCBA9u);
    // A palette picture keeps its indices; its colours turn.
    const TestPicture grey = test::makePicture(3, 2, 8, [](int x, int) { return static_cast<std::uint32_t>(x); });
    const Outcome p = transform(grey, s);
    EXPECT_EQ(p.result.rows, grey.rows);
    EXPECT_EQ(p.result.info.bmiColors[0].rgbRed, 255);
    EXPECT_EQ(p.result.info.bmiColors[255].rgbGreen, 0);
    // Effects wanted but no inversion: the colours stay.
    s.img_invert = 0;
    EXPECT_EQ(transform(rgb, s).result.rows, rgb.rows);
}

TEST(ImageTransform, APalettePictureWithFineZoomComesOutAt24Bits) {
    const TestPicture grey = test::makePicture(10, 10, 4, [](int x, int) { return static_cast<std::uint32_t>(x); });
    textview::ImageSwitches s;
    s.img_zoom = 6;
    s.img_zoom_fine = 6;
    s.img_expand = s.img_effects = s.img_transform = 1;
    const Outcome r = transform(grey, s);
    EXPECT_EQ(r.result.info.bmiHeader.biBitCount, 24);
    EXPECT_EQ(r.result.width(), 12);
    EXPECT_EQ(r.result.height(), 12);
    EXPECT_EQ(r.result.at(0, 0), 0u);
    EXPECT_EQ(r.result.at(11, 0), 0x999999u) << "grey level 9 of 15";
}

TEST(ImageTransform, TheStagesRunInTheirOrder) {
    // Mirror, then a quarter turn, then x2: the top-left source pixel ends
    // top right as a 2 × 2 block.
    const TestPicture in = test::makePicture(3, 2, 24, [](int x, int y) { return x == 0 && y == 0 ? 0xFF0000u : 0u; });
    textview::ImageSwitches s;
    s.img_o_flag = 1;
    s.img_rotate = 1;
    s.img_zoom = 6;
    s.img_transform = 1;
    const Outcome r = transform(in, s);
    ASSERT_EQ(r.result.width(), 4);
    ASSERT_EQ(r.result.height(), 6);
    // Mirrored, the red pixel is top right; turned, it is bottom right.
    EXPECT_EQ(r.result.at(3, 5), 0xFF0000u);
    EXPECT_EQ(r.result.at(2, 4), 0xFF0000u);
    EXPECT_EQ(r.result.at(0, 0), 0u);
}

TEST(ImageTransform, ResultsOverTheDataLimitAreCutAndMarked) {
    const TestPicture in = test::makePicture(10, 10, 24, [](int x, int y) { return test::distinctValue(x, y, 24); });
    textview::ImageSwitches s;
    s.img_zoom = 7;  // x4: 40 rows of 120 bytes
    const Outcome r = transform(in, s, {6291456, 1200});
    EXPECT_TRUE(r.outcome.outOver);
    EXPECT_FALSE(r.outcome.fileOver);
    EXPECT_EQ(r.result.height(), 10);
    EXPECT_EQ(r.outcome.size, 1200);
    const Outcome f = transform(in, s, {100, 52428800});
    EXPECT_TRUE(f.outcome.fileOver);
}

// Every switch at every depth into buffers too small for the result: the
// result stays inside the output buffer and its header describes exactly
// the rows it holds. (The sanitizers catch any write past either buffer.)
TEST(ImageTransform, TightBuffersCutResultsAndNeverOverrun) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{9, 5}, std::pair{33, 2}}) {
            const std::int64_t stride = test::strideOf(w, bits);
            for (int step = 1; step <= 9; ++step) {
                for (int turn = 0; turn < 4; ++turn) {
                    for (int fine : {0, 7}) {
                        SCOPED_TRACE(testing::Message() << bits << " bits " << w << "x" << h << " step " << step << " turn " << turn << " fine " << fine);
                        BitmapInfo info;
                        info.bmiHeader.biWidth = w;
                        info.bmiHeader.biHeight = h;
                        info.bmiHeader.biBitCount = static_cast<WORD>(bits);
                        info.bmiHeader.biSizeImage = static_cast<DWORD>(stride * h);
                        std::vector<unsigned char> work(static_cast<std::size_t>(stride * h), 0x5A);
                        std::vector<unsigned char> out(static_cast<std::size_t>(stride * h / 2 + 8));
                        textview::ImageSwitches s;
                        s.img_zoom = step;
                        s.img_zoom_fine = fine;
                        s.img_rotate = turn;
                        s.img_o_flag = s.img_flip_ud = turn & 1;
                        s.img_transform = s.img_effects = s.img_invert = s.img_expand = 1;
                        const textview::TransformOutcome r =
                            textview::TransformImage(work, out, info, s, static_cast<std::int64_t>(work.size()), {});
                        ASSERT_LE(r.size, static_cast<std::int64_t>(out.size()));
                        if (r.size == 0) continue;
                        const BITMAPINFOHEADER& got = info.bmiHeader;
                        EXPECT_EQ(r.size, test::strideOf(got.biWidth, got.biBitCount) * got.biHeight);
                        EXPECT_EQ(got.biSizeImage, r.size);
                    }
                }
            }
        }
    }
}

TEST(ImageZoom, FitToWindowTurnsTheRatioIntoAStep) {
    struct Case {
        int window, image, step, fine;
    } cases[] = {
        {700, 1000, 5, 7}, {1000, 1000, 5, 0}, {990, 1000, 5, 9}, {550, 1000, 4, 0}, {500, 1000, 4, 10},
        {300, 1000, 4, 6}, {250, 1000, 3, 10}, {120, 1000, 2, 9}, {70, 1000, 1, 0}, {60, 1000, 1, 0},
    };
    for (const Case& c : cases) {
        const textview::ZoomStep z = textview::fitZoom(c.window, c.image);
        EXPECT_EQ(z.step, c.step) << c.window << " for " << c.image;
        EXPECT_EQ(z.fine, c.fine) << c.window << " for " << c.image;
    }
}

TEST(ImageZoom, StatusTextsReadAsTheDisplayShowsThem) {
    struct Case {
        textview::ImageStatusFacts facts;
        bool zoomFirst;
        const char* text;
    } cases[] = {
        {{3, 2, 24, {5, 0}}, false, "W3 x H2 x 24bits  1/1"},
        {{1000, 500, 24, {5, 7}}, false, "W1000 x H500 x 24bits  x70%"},
        {{120, 60, 24, {6, 6}}, true, " x120%   W120 x H60 x 24bits "},
        {{50, 25, 8, {4, 0}}, false, "W50 x H25 x 8bits  1/2"},
        {{400, 200, 8, {6, 0}, 1}, false, "W400 x H200 x 8bits  x 2  + 90deg"},
        {{9, 9, 1, {5, 0}, 3}, true, " 1/1   W9 x H9 x 1bits   +270deg"},
        {{9, 9, 24, {5, 0}, 0, true}, false, "W9 x H(9)Over! x 24bits  1/1"},
        {{9, 9, 24, {7, 0}, 0, false, false, true}, false, "W9 x H9 x 24bits [Pict Out Max. Over]"},
        {{9, 9, 24, {5, 0}, 0, false, true, false}, false, "W9 x H9 x 24bits [Pict File Max. Over]"},
        {{9, 9, 24, {5, 0}, 2, false, false, false, 4}, false, "W9 x H9 x 24bits  1/1  +180deg  (compressed  1/4 )"},
        {{9, 9, 24, {5, 0}, 0, false, false, false, 99}, false, "W9 x H9 x 24bits  1/1"},
    };
    for (const Case& c : cases) EXPECT_EQ(textview::imageStatusText(c.facts, c.zoomFirst), c.text);
}

}  // namespace
