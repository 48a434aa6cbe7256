// The panes' cursors: the program's own are 32 by 32 monochrome with
// their hot spots where their shapes point, the four-way arrow is the
// system's.
#include "platform/ui/cursors.h"

#include "platform/cursor_id.h"

#include <QBitmap>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(Cursors, OwnCursorsAreThirtyTwoSquareMonochromeWithTheirHotSpots) {
    const struct {
        int id;
        QPoint hot;
        bool hotOnShape;  // the vertical arrow keeps its hot spot at the corner
    } cases[] = {
        {platform::kCursorSizeHorizontal, {16, 16}, true}, {platform::kCursorPointer, {5, 2}, true},
        {platform::kCursorDownArrow, {15, 27}, true},      {platform::kCursorCorners, {0, 0}, true},
        {platform::kCursorSizeVertical, {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QCursor cursor = platform::ui::cursorOf(c.id);
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), c.hot);
        const QImage shape = cursor.bitmap().toImage();
        const QImage mask = cursor.mask().toImage();
        ASSERT_EQ(shape.size(), QSize(32, 32));
        ASSERT_EQ(mask.size(), QSize(32, 32));
        // Something is drawn, and every drawn pixel lies within the mask.
        int drawn = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool black = shape.pixelIndex(x, y) == 1;
                drawn += black;
                if (black) {
                    EXPECT_EQ(mask.pixelIndex(x, y), 1) << x << "," << y;
                }
            }
        EXPECT_GT(drawn, 20);
        // The hot spot is on the shape or its rim, where the user points.
        if (c.hotOnShape) {
            EXPECT_EQ(mask.pixelIndex(c.hot.x(), c.hot.y()), 1);
        }
    }
}

TEST(Cursors, TheFourWayArrowIsTheSystemsAndAnUnknownIdTheArrow) {
    EXPECT_EQ(platform::ui::cursorOf(platform::kCursorSizeAll).shape(), Qt::SizeAllCursor);
    EXPECT_EQ(platform::ui::cursorOf(12345).shape(), Qt::ArrowCursor);
}

}  // namespace
