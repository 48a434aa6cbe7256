// The column layout and the scroll arithmetic of a list, without a window.
#include "doc/list_layout.h"
#include "flist_fixture.h"

namespace {

class ListScroll : public test::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        makePanes();
        pane1->IdentifyPaneSide(1);
        pane2->IdentifyPaneSide(0);
    }
};

TEST_F(ListScroll, ReLayoutPlacesTheDateColumnByTheWidthAndTheSavedUnits) {
    struct Case {
        int side, width, f_list_d, subfolders;
        int date, size, kind, f_list_d_after;
    };
    const Case cases[] = {
        {1, 500, 9999, 0, 361, 291, 251, 9917},  // 17 units of 8 pixels chosen for side 1
        {2, 500, 9999, 0, 361, 291, 251, 1799},
        {1, 500, 9999, 1, 409, 339, 299, 9911},  // the sub-folder view takes 11 units
        {1, 500, 1210, 0, 417, 347, 307, 1210},  // side 1 keeps its 10 units
        {1, 500, 0, 0, 415, 345, 305, 0},        // no saved width: 82 pixels
        {1, 800, 9999, 0, 650, 570, 520, 9917},
        {1, 250, 9999, 0, 194, 189, 154, 9911},
        {1, 150, 9999, 0, 145, 140, 135, 9911},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " width " << c.width << " f_list_d " << c.f_list_d);
        test::TestPane& pane = c.side == 1 ? *pane1 : *pane2;
        pane.subfolder_view = c.subfolders;
        pane.col_kind_x = 100;  // inside every width: the guard leaves it
        doc->f_list_d = c.f_list_d;
        doc->redraw_cnt = 1;
        pane.LayOutColumns(c.width);
        EXPECT_EQ(pane.col_date_x, c.date);
        EXPECT_EQ(pane.col_size_x, c.size);
        EXPECT_EQ(pane.col_kind_x, c.kind);
        EXPECT_EQ(pane.col_folder_x, c.kind - 61);
        EXPECT_EQ(doc->f_list_d, c.f_list_d_after);
        EXPECT_EQ(doc->redraw_cnt, 0);
    }
}

TEST_F(ListScroll, WithoutAPendingReLayoutOnlyTheGuardMovesColumns) {
    doc->redraw_cnt = 0;
    pane1->LayOutColumns(300);  // the start columns lie beyond 300 pixels
    EXPECT_EQ(pane1->col_kind_x, 285);
    EXPECT_EQ(pane1->col_size_x, 325);
    EXPECT_EQ(pane1->col_date_x, 395);
    pane1->LayOutColumns(400);
    EXPECT_EQ(pane1->col_kind_x, 285) << "a wider window keeps them";
}

TEST_F(ListScroll, ScrollToCursorKeepsOneLineMovesTightAndJumpsWithAThirdOfContext) {
    struct Case {
        int height, cursor, top, lineStep;
        int scrollPos;
    };
    // 180 pixels of 18-pixel rows: 10 rows, a third is 3.
    const Case cases[] = {
        {180, 5, 0, 0, 0},      // visible: scroll_pos stays
        {180, 9, 0, 1, 1},      // one line below the window
        {180, 30, 0, 0, 25},    // a jump below: 22 plus a third
        {180, 4, 10, 1, 3},     // one line above the window
        {180, 4, 10, 0, 0},     // a jump above: 3 less a third
        {180, 0, 0, 0, -4},     // the cursor on "..": negative, top_index stays 0 when drawn
        {0, 7, 3, 0, 7},        // no client height: the cursor row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " top " << c.top);
        pane1->client_height = c.height;
        pane1->row_height = 18;
        pane1->cursor_index = c.cursor;
        pane1->top_index = c.top;
        pane1->line_step = c.lineStep;
        pane1->scroll_pos = 0;
        pane1->ScrollToCursor();
        EXPECT_EQ(pane1->scroll_pos, c.scrollPos);
    }
}

TEST_F(ListScroll, ScrollBarCodesMoveWithinTheRange) {
    enum { LineUp, LineDown, PageUp, PageDown, Thumb, Track, Top, Bottom };
    struct Case {
        unsigned code, pos;
        int from, max, to;
    };
    // 180 pixels of 18: a page is 9 rows.
    const Case cases[] = {
        {LineUp, 0, 5, 500, 4},   {LineUp, 0, 0, 500, 0},     {LineDown, 0, 5, 500, 6},
        {PageUp, 0, 20, 500, 11}, {PageDown, 0, 20, 500, 29}, {Thumb, 42, 0, 500, 42},
        {Track, 600, 0, 500, 500}, {Top, 0, 80, 500, 0},      {Bottom, 0, 0, 500, 100},
        {Bottom, 0, 0, 40, 40},
    };
    pane1->client_height = 180;
    pane1->row_height = 18;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " from " << c.from);
        pane1->scroll_pos = c.from;
        pane1->scroll_max = c.max;
        pane1->OnVScroll(c.code, c.pos);
        EXPECT_EQ(pane1->scroll_pos, c.to);
    }
}

TEST_F(ListScroll, TheWheelScrollsByWhereThePointerIs) {
    // The test window lies at (10, 20) to (410, 320) on the screen.
    struct Case {
        int split;
        short delta;
        POINT at;
        int to;  // from 50
    };
    pane1->client_height = 300;
    pane1->row_height = 18;  // a page of 15 rows
    const Case cases[] = {
        {doc::kLayoutListsWithText, -120, {200, 200}, 51},
        {doc::kLayoutListsWithText, 120, {200, 200}, 49},
        {doc::kLayoutListsWithText, 120, {200, 40}, 35},
        {doc::kLayoutListsWithText, -120, {200, 40}, 65},
        {doc::kLayoutListsWithText, -120, {500, 200}, 50 - 120},
        {doc::kLayoutListsWithText, -120, {200, 10}, 50},
        {doc::kLayoutVerticalListsWithText, -120, {200, 200}, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "split " << c.split << " at " << c.at.x << "," << c.at.y);
        doc->list_split = c.split;
        pane1->scroll_max = 500;
        pane1->scroll_pos = 50;
        EXPECT_TRUE(pane1->OnMouseWheel(0, c.delta, c.at));
        EXPECT_EQ(pane1->scroll_pos, c.to);
    }
}

TEST_F(ListScroll, TheLeftStripOfTheWheelScrollsTheOtherListToo) {
    start("C:", "C:");
    doc->list_split = doc::kLayoutListsWithText;
    pane1->client_height = pane2->client_height = 300;
    pane2->scroll_max = 500;
    pane2->scroll_pos = 10;
    EXPECT_TRUE(pane1->OnMouseWheel(0, -120, POINT{30, 200}));
    EXPECT_EQ(pane2->scroll_pos, 11);
    EXPECT_EQ(doc->wheel_req, 0);
}

}  // namespace
