/*
 * Checks brightnessCurve at the levels where its slope changes or its result is capped, then over
 * all 256 levels for steps -6 to 5.
 */
#include "codecs/image/brightness_curve.h"

#include <gtest/gtest.h>

namespace {

using codecs::image::brightnessCurve;

TEST(BrightnessCurveTest, KneesAndCapsOfEachStep) {
    struct Case {
        int step, level, result;
    } cases[] = {
        {1, 63, 31},   {1, 64, 32},   {1, 192, 224}, {1, 193, 224}, {1, 255, 255},
        {0, 127, 0},   {0, 128, 1},   {0, 255, 255}, {-5, 100, 200}, {-5, 128, 255},
        {-4, 127, 190}, {-4, 128, 192}, {-3, 15, 7},  {-3, 16, 8},   {-3, 144, 200},
        {-3, 145, 200}, {3, 96, 48},  {3, 224, 240}, {4, 127, 63},  {4, 255, 254},
        {9, 200, 145},
    };
    for (const Case& c : cases) EXPECT_EQ(brightnessCurve(c.level, c.step), c.result) << c.step << " " << c.level;
}

TEST(BrightnessCurveTest, EveryCurveStaysInRangeAndNeverFalls) {
    for (int step = -6; step <= 5; ++step) {
        // Starting at 0 makes the first comparison a lower bound as well.
        int last = 0;
        for (int level = 0; level < 256; ++level) {
            const int v = brightnessCurve(level, step);
            ASSERT_GE(v, last) << step << " " << level;
            ASSERT_LE(v, 255);
            last = v;
        }
    }
}

}  // namespace
