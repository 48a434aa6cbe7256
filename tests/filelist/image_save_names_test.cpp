// The scale and turn that the question before a save of several pictures
// names: halving and doubling steps around 1:1, fine zoom in percent, and
// the quarter turns.
#include "filelist/image_save_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageScaleText, NamesTheZoomStepsFineZoomAndTurns) {
    struct Case {
        int zoom, fine, rotate;
        const char* text;
    } cases[] = {
        {3, 0, 0, " 1/4"},
        {5, 0, 0, " 1/1"},
        {7, 0, 0, " x 4"},
        {5, 8, 0, " x80%"},
        {4, 7, 0, " x35%"},
        {6, 7, 0, " x140%"},
        {5, 0, 1, " 1/1    rot = + 90 deg"},
        {6, 0, 2, " x 2    rot = +180 deg"},
        {1, 0, 3, " 1/16    rot = +270 deg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filelist::imageScaleText(c.zoom, c.fine, c.rotate), c.text) << c.zoom << " " << c.fine << " " << c.rotate;
}

}  // namespace
