// The geometric kernels of the picture display: the stated rotation
// mapping, mirror and flip pixel by pixel at every depth (padding bits of
// 1- and 4-bit rows included), the identities of repeated turns, and the
// bounds of both buffers.
#include "textview/image_geometry.h"

#include "textview/image_test_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace {

using test::TestPicture;

struct Shape {
    int w, h, bits;
};

// Sizes at every depth, with widths that leave padding bits and bytes.
const Shape kShapes[] = {{1, 1, 24}, {3, 2, 24}, {5, 3, 24}, {3, 2, 8}, {7, 5, 8}, {3, 2, 4}, {9, 4, 4},
                         {3, 2, 1}, {13, 3, 1}, {33, 2, 1}, {1, 9, 4}};

TestPicture distinct(const Shape& s) {
    return test::makePicture(s.w, s.h, s.bits, [&](int x, int y) { return test::distinctValue(x, y, s.bits); });
}

using Kernel = std::function<std::int64_t(std::span<const unsigned char>, std::span<unsigned char>, BitmapInfo&)>;

// Runs a kernel into a buffer of exactly the result's size (width and
// height swapped for a quarter turn).
TestPicture applyKernel(const TestPicture& in, const Kernel& kernel, bool swaps = false) {
    TestPicture out;
    out.info = in.info;
    const std::int64_t size = swaps ? test::strideOf(in.height(), in.info.bmiHeader.biBitCount) * in.width()
                                    : static_cast<std::int64_t>(in.rows.size());
    out.rows.assign(static_cast<std::size_t>(size), 0xEE);
    EXPECT_EQ(kernel(in.rows, out.rows, out.info), size);
    return out;
}

const Kernel kMirror = [](auto s, auto d, BitmapInfo& i) { return textview::MirrorImage(s, d, i); };
const Kernel kFlip = [](auto s, auto d, BitmapInfo& i) { return textview::FlipImage(s, d, i); };
Kernel rotate(int q) {
    return [q](auto s, auto d, BitmapInfo& i) { return textview::RotateImage(s, d, i, q); };
}

// Every rotation, mirror and flip against its mapping, pixel by pixel.
TEST(ImageGeometry, EachKernelMovesEveryPixelWhereItsMappingSays) {
    struct Case {
        const char* name;
        Kernel kernel;
        bool swaps;
        // The source pixel of output (x, y), for a w × h source.
        std::function<std::pair<int, int>(int x, int y, int w, int h)> source;
    } cases[] = {
        {"mirror", kMirror, false, [](int x, int y, int w, int) { return std::pair{w - 1 - x, y}; }},
        {"flip", kFlip, false, [](int x, int y, int, int h) { return std::pair{x, h - 1 - y}; }},
        // 90 degrees: source (row r, column c) goes to (row c, column h-1-r).
        {"rotate 1", rotate(1), true, [](int x, int y, int, int h) { return std::pair{y, h - 1 - x}; }},
        {"rotate 2", rotate(2), false, [](int x, int y, int w, int h) { return std::pair{w - 1 - x, h - 1 - y}; }},
        {"rotate 3", rotate(3), true, [](int x, int y, int w, int) { return std::pair{w - 1 - y, x}; }},
    };
    for (const Case& c : cases) {
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(testing::Message() << c.name << " " << s.w << "x" << s.h << "x" << s.bits);
            const TestPicture in = distinct(s);
            const TestPicture out = applyKernel(in, c.kernel, c.swaps);
            ASSERT_EQ(out.width(), c.swaps ? s.h : s.w);
            ASSERT_EQ(out.height(), c.swaps ? s.w : s.h);
            EXPECT_EQ(out.info.bmiHeader.biSizeImage, test::strideOf(out.width(), s.bits) * out.height());
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    const auto [sx, sy] = c.source(x, y, s.w, s.h);
                    ASSERT_EQ(out.at(x, y), in.at(sx, sy)) << "at " << x << "," << y;
                }
        }
    }
}

TEST(ImageGeometry, AQuarterTurnOfThreeByTwoPutsTheLeftColumnBottomToTopOnTop) {
    // Top row 1 2 3, bottom row 4 5 6.
    const TestPicture in = test::makePicture(3, 2, 24, [](int x, int y) { return static_cast<std::uint32_t>(1 + x + 3 * y); });
    const TestPicture out = applyKernel(in, rotate(1), true);
    ASSERT_EQ(out.width(), 2);
    ASSERT_EQ(out.height(), 3);
    EXPECT_EQ(out.at(0, 0), 4u);
    EXPECT_EQ(out.at(1, 0), 1u);
    EXPECT_EQ(out.at(0, 2), 6u);
    EXPECT_EQ(out.at(1, 2), 3u);
}

TEST(ImageGeometry, MirroredOneBitRowsKeepTheirPaddingBitsClear) {
    // 3 pixels 1 1 0: the row's byte is 110 and five padding bits.
    const TestPicture in = test::makePicture(3, 1, 1, [](int x, int) { return x < 2 ? 1u : 0u; });
    const TestPicture out = applyKernel(in, kMirror);
    EXPECT_EQ(out.rows[0], 0b01100000);
    EXPECT_EQ(out.rows[1], 0);
}

TEST(ImageGeometry, FourTurnsAndTwoMirrorsOrFlipsGiveThePictureBack) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << "x" << s.bits);
        const TestPicture in = distinct(s);
        TestPicture turned = in;
        for (int i = 0; i < 4; ++i) turned = applyKernel(turned, rotate(1), true);
        EXPECT_EQ(turned.rows, in.rows);
        EXPECT_EQ(applyKernel(applyKernel(in, rotate(3), true), rotate(1), true).rows, in.rows);
        EXPECT_EQ(applyKernel(applyKernel(in, kMirror), kMirror).rows, in.rows);
        EXPECT_EQ(applyKernel(applyKernel(in, kFlip), kFlip).rows, in.rows);
    }
}

// A target too small for every row keeps the rows that fit; the source
// must hold every row its header names.
TEST(ImageGeometry, BuffersBoundTheKernels) {
    const Shape s{5, 4, 24};  // stride 16
    const TestPicture in = distinct(s);
    struct Case {
        const char* name;
        std::size_t src, dst;
        std::int64_t made;
        int height;
    } cases[] = {
        {"three rows fit", in.rows.size(), 3 * 16 + 15, 3 * 16, 3},
        {"not one row fits", in.rows.size(), 15, 0, 4},
        {"source short of its rows", in.rows.size() - 1, in.rows.size(), 0, 4},
    };
    for (const Case& c : cases) {
        for (const auto& [name, kernel] : {std::pair{"mirror", kMirror}, std::pair{"flip", kFlip}, std::pair{"rotate 2", rotate(2)}}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << name);
            // Exact-size heap blocks, so that the sanitizer sees any overrun.
            std::vector<unsigned char> src(in.rows.begin(), in.rows.begin() + static_cast<std::ptrdiff_t>(c.src));
            std::vector<unsigned char> dst(c.dst);
            BitmapInfo info = in.info;
            EXPECT_EQ(kernel(src, dst, info), c.made);
            EXPECT_EQ(info.bmiHeader.biHeight, c.height);
        }
    }
    // A quarter turn of 5 × 4 makes rows of 12 bytes: two fit in 24 bytes.
    std::vector<unsigned char> dst(24);
    BitmapInfo info = in.info;
    EXPECT_EQ(textview::RotateImage(in.rows, dst, info, 1), 24);
    EXPECT_EQ(info.bmiHeader.biHeight, 2);
}

// Rows of the largest stride the readers allow are turned; one pixel more
// is refused before any buffer is touched.
TEST(ImageGeometry, RowsAtTheStrideLimitAreMirroredAndOneMoreIsRefused) {
    const int widest = 8000000;  // 1 bit: a stride of 1,000,000 bytes
    std::vector<unsigned char> src(1000000, 0x80), dst(1000000);
    BitmapInfo info;
    info.bmiHeader.biWidth = widest;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 1;
    EXPECT_EQ(textview::MirrorImage(src, dst, info), 1000000);
    EXPECT_EQ(dst.back(), 0x01);
    EXPECT_EQ(dst.front(), 0x01) << "each byte's first pixel becomes its last";
    info.bmiHeader.biWidth = widest + 1;
    std::vector<unsigned char> wider(1000004), out(1000004);
    EXPECT_EQ(textview::MirrorImage(wider, out, info), 0);
}

TEST(ImageGeometry, DepthsAndSizesTheDisplayDoesNotHandleMakeNothing) {
    for (const auto& [w, h, bits] : {Shape{2, 2, 16}, Shape{2, 2, 32}, Shape{0, 2, 24}, Shape{2, 0, 24}, Shape{2, -2, 24}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << "x" << bits);
        BitmapInfo info;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biBitCount = static_cast<WORD>(bits);
        std::vector<unsigned char> src(64), dst(64);
        EXPECT_EQ(textview::MirrorImage(src, dst, info), 0);
        EXPECT_EQ(textview::RotateImage(src, dst, info, 1), 0);
    }
}

}  // namespace
