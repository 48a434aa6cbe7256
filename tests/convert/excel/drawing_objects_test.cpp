// Pictures, charts and text boxes of a workbook, from drawing records
// built byte by byte: the picture table of the drawing group, the anchors
// of the drawing objects, the text boxes' texts, and the merge that puts
// them into the cell list as labels at their top-left cells.

#include "biff_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace test;

// One picture record of the drawing group, of `type` (0x52 JPEG, 0x22 EMF)
// with `bytes` as the picture.
std::string pictureRecord(int type, const std::string& bytes) {
    const std::string blip = std::string(16, '\x11') + '\xFF' + bytes;  // id and tag, then the picture
    const std::string embedded = le16(0x46A0) + le16(0xF01D) + le32(static_cast<std::uint32_t>(blip.size())) + blip;
    const std::string fields = std::string(36, '\0');
    return le16(type) + le16(0xF007) + le32(static_cast<std::uint32_t>(fields.size() + embedded.size())) + fields + embedded;
}

std::string drawingGroup(const std::vector<std::string>& pictures) {
    std::string data(48, '\0');
    for (const std::string& p : pictures) data += p;
    return record(0x00EB, data);
}

std::string jpeg(int n) { return "\xFF\xD8\xFF\xE0" + std::string(300 + n, static_cast<char>('a' + n)); }

// A shape container: its shape record, its options (with the picture
// number when above 0) and its client anchor at (row, col) spanning one cell.
std::string shape(int picture, int row, int col) {
    std::string options = le16(0x0033) + le16(0xF00B);
    const std::string props = picture > 0 ? le16(0x4104) + le32(static_cast<std::uint32_t>(picture)) : le16(0x0080) + le32(0);
    options += le32(static_cast<std::uint32_t>(props.size())) + props;
    const std::string anchor = le16(0) + le16(0xF010) + le32(18) + le16(0) + le16(col) + le16(0) + le16(row) + le16(0) +
                               le16(col + 1) + le16(0) + le16(row + 1) + le16(0);
    const std::string body = le16(0x0A2) + le16(0xF00A) + le32(8) + std::string(8, '\0') + options + anchor + le16(0) + le16(0xF011) + le32(0);
    return record(0x00EC, le16(0x000F) + le16(0xF004) + le32(static_cast<std::uint32_t>(body.size())) + body);
}

std::string textBox(const std::string& text) {
    return record(0x01B6, std::string(18, '\0')) + record(0x003C, std::string(1, '\0') + text) + record(0x003C, std::string(16, '\0'));
}

std::string delta() { return record(0x0010, doubleBytes(0.001)); }

class DrawingObjects : public WorkbookStore {
protected:
    // Reads the stream and merges its objects.
    void readAndMerge(const std::string& stream) {
        ASSERT_TRUE(read(stream));
        convert::excel::mergeDrawingObjects(c, drawings, false);
    }
    struct Shown {
        int sheet, row, col;
        std::string text;
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& s, std::ostream* os) { *os << s.sheet << "/" << s.row << "/" << s.col << " " << s.text; }
    };
    std::vector<Shown> cells() {
        std::vector<Shown> out;
        for (int i = 0; i < c.cells.cell_count; ++i)
            out.push_back({c.cells.cell_sheet[static_cast<std::size_t>(i)], c.cells.cell_row[static_cast<std::size_t>(i)],
                           c.cells.cell_col[static_cast<std::size_t>(i)], cellText(i)});
        return out;
    }
};

TEST_F(DrawingObjects, PicturesAndAChartShowTheirLabelsAtTheirAnchorsInCellOrder) {
    const std::string group = drawingGroup({pictureRecord(0x52, jpeg(1)), pictureRecord(0x52, jpeg(2)), pictureRecord(0x22, std::string(300, 'e'))});
    const std::string sheet = delta() + number(0, 0, 5) + number(3, 0, 6) + number(9, 9, 7) + shape(2, 5, 1) + shape(1, 0, 4) + shape(3, 3, 0);
    readAndMerge(bof8() + group + bof8() + sheet + eof());
    EXPECT_EQ(drawings.pic_count, 3);
    EXPECT_EQ(cells(), (std::vector<Shown>{{0, 0, 0, "5"}, {0, 0, 4, "[Image1]JPG"}, {0, 3, 0, "[Graph]"}, {0, 3, 0, "6"},
                                           {0, 5, 1, "[Image2]JPG"}, {0, 9, 9, "7"}}));
    // The registry points at each JPEG's first bytes for the picture step.
    const int pos = c.pictures.pic_pos[1];
    EXPECT_EQ(c.in_buf.substr(static_cast<std::size_t>(pos), 3), "\xFF\xD8\xFF");
    EXPECT_EQ(c.in_buf[static_cast<std::size_t>(pos) + 4], 'c');
}

TEST_F(DrawingObjects, ATextBoxShowsItsTextAtItsTopLeftCell) {
    readAndMerge(bof8() + delta() + number(0, 0, 5) + shape(0, 4, 2) + textBox("box text") + eof());
    EXPECT_EQ(cells(), (std::vector<Shown>{{0, 0, 0, "5"}, {0, 4, 2, "box text"}}));
}

TEST_F(DrawingObjects, ASecondTextOfTheSameBoxFollowsAfterAColon) {
    readAndMerge(bof8() + delta() + shape(0, 1, 1) + textBox("first") + textBox("second") + eof());
    EXPECT_EQ(cells(), (std::vector<Shown>{{0, 1, 1, "first:second"}}));
}

TEST_F(DrawingObjects, ObjectsOutOfReachAreNotShown) {
    std::string sheet = delta() + shape(1, 0, 70);
    for (int i = 0; i < 201; ++i) sheet += shape(1, 10 + i, 1);
    readAndMerge(bof8() + drawingGroup({pictureRecord(0x52, jpeg(1))}) + sheet + eof());
    EXPECT_EQ(drawings.object_count, 200);
    const std::vector<Shown> shown = cells();
    ASSERT_EQ(shown.size(), 200u);
    EXPECT_EQ(shown.front(), (Shown{0, 10, 1, "[Image1]JPG"}));
    EXPECT_EQ(shown.back().row, 209);
}

TEST_F(DrawingObjects, AnEmptyLeadingSheetWithAPhoneticRecordLeavesTheNextSheetsPicturesOnSheetZero) {
    const std::string strings = sst(string8("cell"));
    const std::string empty = delta() + phonetic();
    const std::string second = delta() + labelSst(2, 0, 0) + shape(1, 0, 1) + phonetic();
    readAndMerge(bof8() + strings + drawingGroup({pictureRecord(0x62, "\x89PNG" + std::string(300, 'p'))}) + empty + second + eof());
    EXPECT_EQ(cells(), (std::vector<Shown>{{0, 0, 1, "[Image1]PNG"}, {0, 2, 0, "cell"}}));
}

TEST_F(DrawingObjects, AContinueThatStartsNoDrawingBecomesABoundaryMarker) {
    const std::string stream = bof8() + record(0x003C, "plain data") + eof();
    ASSERT_TRUE(read(stream));
    EXPECT_EQ(c.in_buf.substr(20, 4), std::string("<\0\x20\x20", 4));
}

}  // namespace
