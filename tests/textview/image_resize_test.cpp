// The zoom kernels: the result's size for every step and fine zoom, the
// repeat patterns of enlargement, the samples reduction keeps (means of
// 24-bit pixels, a thin line of a palette picture), and the bounds of
// both buffers.
#include "textview/image_resize.h"

#include "textview/image_test_picture.h"
#include "textview/image_zoom.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using test::TestPicture;

// Runs a kernel into a buffer of `room` bytes (the exact result by default).
template <typename Kernel>
TestPicture applyKernel(const TestPicture& in, Kernel kernel, std::size_t room) {
    TestPicture out;
    out.info = in.info;
    out.rows.assign(room, 0xEE);
    const std::int64_t made = kernel(in.rows, out.rows, out.info);
    out.rows.resize(static_cast<std::size_t>(made));
    return out;
}

TestPicture enlarge(const TestPicture& in, int factor, int fine, std::size_t room = 1 << 22) {
    return applyKernel(in, [&](std::span<const unsigned char> s, std::span<unsigned char> d, BitmapInfo& i) { return textview::EnlargeImage(s, d, i, factor, fine); }, room);
}

TestPicture reduce(const TestPicture& in, int divisor, int fine, std::size_t room = 1 << 22) {
    return applyKernel(in, [&](std::span<const unsigned char> s, std::span<unsigned char> d, BitmapInfo& i) { return textview::ReduceImage(s, d, i, divisor, fine, 0); }, room);
}

TEST(ImageResize, EveryStepAndFineZoomGivesTheStatedSize) {
    const TestPicture rgb = test::makePicture(100, 50, 24, [](int x, int y) { return test::distinctValue(x, y, 24); });
    const TestPicture grey = test::makePicture(100, 50, 8, [](int x, int y) { return test::distinctValue(x, y, 8); });
    for (int step = 1; step <= 9; ++step) {
        for (int fine : {0, 6, 7, 8, 9, 10}) {
            SCOPED_TRACE(testing::Message() << "step " << step << " fine " << fine);
            if (step == 5) continue;
            const int m = textview::enlargeFactor(step);
            const int d = textview::reduceDivisor(step);
            const bool on = fine >= 6 && fine <= 9;
            const TestPicture out = step > 5 ? enlarge(rgb, m, fine) : reduce(rgb, d, fine);
            const int w = step > 5 ? (on ? 100 * fine / 10 : 100) * m : (on ? 100 * fine / 10 : 100) / d;
            const int h = step > 5 ? (on ? 50 * fine / 10 : 50) * m : (on ? 50 * fine / 10 : 50) / d;
            EXPECT_EQ(out.width(), w);
            EXPECT_EQ(out.height(), h);
            EXPECT_EQ(out.rows.size(), test::strideOf(w, 24) * h);
            // Palette rows are zoomed whole steps only.
            const TestPicture p = step > 5 ? enlarge(grey, m, fine) : reduce(grey, d, fine);
            EXPECT_EQ(p.width(), step > 5 ? 100 * m : 100 / d);
        }
    }
    const TestPicture x120 = enlarge(rgb, 2, 6);
    EXPECT_EQ(x120.width(), 120);
    EXPECT_EQ(x120.height(), 60);
}

// Without fine zoom each pixel is repeated m times; with it the pattern
// of the pair (m, fine) repeats pixels and rows alike.
TEST(ImageResize, EnlargementRepeatsPixelsAndRowsByItsPattern) {
    struct Case {
        int bits, factor, fine;
        std::vector<int> sources;  // source column (and row) of each output index
    } cases[] = {
        {24, 2, 0, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
        {24, 2, 6, {0, 1, 2, 3, 4, 4}},                  // 1 1 1 1 2
        {24, 4, 7, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4}},  // 2 3 3 3 3, cut to (5 × 7 / 10) × 4
        {8, 4, 0, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}},
        {4, 2, 0, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
        {1, 2, 0, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
        {8, 2, 6, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},  // fine zoom left to 24 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits x" << c.factor << " fine " << c.fine);
        const TestPicture in = test::makePicture(5, 5, c.bits, [&](int x, int y) { return test::distinctValue(x, y, c.bits); });
        const TestPicture out = enlarge(in, c.factor, c.fine);
        ASSERT_EQ(out.width(), static_cast<int>(c.sources.size()));
        ASSERT_EQ(out.height(), static_cast<int>(c.sources.size()));
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.at(x, y), in.at(c.sources[x], c.sources[y])) << x << "," << y;
    }
}

TEST(ImageResize, ReductionAveragesColoursAndKeepsThinLines) {
    // 24 bits: a 2 × 2 block of 0, 40, 80, 120 grey means 60.
    const TestPicture rgb = test::makePicture(2, 2, 24, [](int x, int y) { return (40u * (x + 2 * y)) * 0x010101u; });
    EXPECT_EQ(reduce(rgb, 2, 0).at(0, 0), 60u * 0x010101u);
    // A dark column of one pixel in a light picture survives halving, at
    // 8, 4 and 1 bits (1 bit: palette entry 0 is black, the dark index).
    for (int bits : {8, 4, 1}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        const std::uint32_t light = (1u << bits) - 1;
        const TestPicture in = test::makePicture(8, 8, bits, [&](int x, int) { return x == 3 ? 0u : light; });
        const TestPicture out = reduce(in, 2, 0);
        ASSERT_EQ(out.width(), 4);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(out.at(1, y), 0u) << "the line at row " << y;
            EXPECT_EQ(out.at(3, y), light);
        }
    }
}

TEST(ImageResize, BuffersBoundTheZoomKernels) {
    const TestPicture in = test::makePicture(5, 4, 24, [](int x, int y) { return test::distinctValue(x, y, 24); });
    // x2: rows of 32 bytes, 8 of them; 100 bytes hold three.
    const TestPicture cut = enlarge(in, 2, 0, 100);
    EXPECT_EQ(cut.height(), 3);
    EXPECT_EQ(cut.rows.size(), 96u);
    // The kept rows are the bottom ones, as storage orders them.
    const TestPicture whole = enlarge(in, 2, 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(cut.at(x, 0), whole.at(x, 5));
    EXPECT_EQ(enlarge(in, 2, 0, 31).rows.size(), 0u);
    EXPECT_EQ(reduce(in, 2, 0, 7).rows.size(), 0u);
    std::vector<unsigned char> shortSource(in.rows.begin(), in.rows.end() - 1), dst(4096);
    BitmapInfo info = in.info;
    EXPECT_EQ(textview::EnlargeImage(shortSource, dst, info, 2, 0), 0);
    EXPECT_EQ(textview::ReduceImage(shortSource, dst, info, 2, 0, 0), 0);
    EXPECT_EQ(textview::EnlargeImage(in.rows, dst, info, 3, 0), 0) << "no such factor";
}

}  // namespace
