/*
 * Finds the object behind a picture resource, takes its size classes and filter from obj_flags,
 * and writes a label into the page grid. A drawn picture gets its cell from the graphics matrix, a
 * walked one from the writer's cell, and an undrawn one goes below the last row used. The object
 * scan must have filled obj_flags and obj_offset first. Placing a drawn picture sets
 * picturePlaced, which turns off labels for undrawn ones.
 */
#include "convert/pdf/pdf_image_place.h"

#include "convert/pdf/pdf_image_label.h"
#include "convert/pdf/pdf_object_scan.h"
#include "convert/pdf/pdf_page_turn.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace convert::pdf {
namespace {

constexpr int kLabelColumnEnd = 510;  // labels are written in columns below this
constexpr int kLastLabelColumn = 500;
constexpr int kClassCap = 600;
constexpr int kUndrawnColumn = 5;

bool usable(int n) { return n > 0 && n < kPdfMaxObjects; }

std::uint16_t flagsOf(const Conversion& c, int n) { return c.pdf.obj_flags[static_cast<std::size_t>(n)]; }

// 0, which usable() rejects, stands for an id outside the table.
int objectOfSlot(const Conversion& c, int id) {
    const std::vector<int>& slots = c.pdf.fonts.slot_obj;
    return id > 0 && id < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(id)] : 0;
}

// The label from `col` on, with the row's mark in column 0 when `marked`.
void writeLabel(PdfPageGrid& grid, PdfTextState& t, int row, int col, const std::string& label, bool marked = true) {
    if (marked && col > 1 && grid.at(0, row) != '[') grid.put(0, row, '*');
    for (std::size_t i = 0; i < label.size() && col + static_cast<int>(i) < kLabelColumnEnd; ++i)
        grid.put(col + static_cast<int>(i), row, static_cast<std::uint8_t>(label[i]));
    t.maxRow = std::max(t.maxRow, row);
}

// The graphics matrix's turn and mirror as the orientation code 0..7.
int orientationOf(const std::array<int, 6>& g) {
    const int a = g[0], b = g[1], c = g[2], d = g[3];
    // With a and d both non-zero the code is 0..3, otherwise 4..7: a = 1000, d = -1000 gives 1; a
    // = d = 0, b = 1000, c = -1000 gives 5.
    if (a != 0 && d != 0) return (a > 0 ? 0 : 2) + (d < 0 ? 1 : 0);
    return (b >= 0 ? 4 : 6) + (c < 0 ? 1 : 0);
}

// Sends the walk to the asked picture's object.
bool askedPicture(Conversion& c, int obj) {
    if (c.jump_target <= 0 || c.jump_target != obj) return false;
    // obj indexes the table unchecked, so callers test usable() first.
    c.pdf.walk.pendingJump = c.pdf.obj_offset[static_cast<std::size_t>(obj)];
    c.pdf.walk.current = obj;
    c.pdf.stream.in_stream = 0;
    return true;
}

}  // namespace

bool PdfLabelDrawnImage(Conversion& c, PdfPageGrid& grid, int id) {
    PdfTextState& t = c.pdf.text;
    PdfImageState& image = c.pdf.image;
    int obj = objectOfSlot(c, id);
    int filter = kPdfFilterNone;
    std::uint16_t classes = image.drawnClasses;
    if (usable(obj)) {
        classes = flagsOf(c, obj);
        filter = classes & kObjFilterMask;
    } else {
        // Without an object, the last drawn picture's classes are used again and the label shows
        // id - 1.
        obj = id - 1;
    }
    image.drawnClasses = classes;
    // These are size classes on a common scale, not samples: /Width 300 is stored as (300 >> 7) |
    // 1 = 3, so w is 3 * 256 = 768. 0 means no size was recorded.
    const int w = classes & kObjWidthMask;
    const int h = (classes & kObjHeightMask) >> 4;
    if (w == 0 || h == 0) return false;
    t.picturePlaced = true;
    const std::array<int, 6>& g = t.gm;
    // The label's point is (cw, ch) / 1000 in the unit square that the matrix maps to the page, so
    // it falls inside the picture, 0.6 along a side whose class is capped. The 64-bit type keeps
    // the products from overflowing.
    const std::int64_t cw = std::min(w, kClassCap), ch = std::min(h, kClassCap);
    const PdfPoint at = PdfTurnByPage(c, (g[0] * cw + g[2] * ch) / 1000 + g[4], (g[1] * cw + g[3] * ch) / 1000 + g[5]);
    int col = static_cast<int>((at.x - t.originX) / kCellWidth / kColumnDivisor);
    // One row below where text at that height would go.
    const std::int64_t offset = kRowsPerPage + 1 - (at.y - t.originY) / kRowHeight;
    const int row = std::min(t.pageBase + static_cast<int>(std::clamp<std::int64_t>(offset, 0, kRowsPerPage)), grid.lastRow());
    // A wide picture far right is labelled nearer the middle of the page.
    if (col > 100 && w > 1000) col = 60;
    col = std::clamp(col, 0, kLastLabelColumn);
    t.orientation = orientationOf(g);
    // Moves down past labels already at this column, but stops at the last row even if that is
    // taken.
    int free = row;
    while (free < grid.lastRow() && grid.at(col, free) == '[') ++free;
    const std::uint8_t cell = grid.at(col, free);
    const int longForm = w > 200 && (cell == ' ' || cell == kCellEmpty) ? 1 : 0;
    writeLabel(grid, t, free, col, PdfImageLabel(obj, t.orientation, c.pdf.walk.rotation, longForm, filter));
    return usable(obj) && askedPicture(c, obj);
}

void PdfLabelWalkedImage(Conversion& c, PdfPageGrid& grid, int id) {
    PdfTextState& t = c.pdf.text;
    const int obj = objectOfSlot(c, id);
    if (!usable(obj) || (flagsOf(c, obj) & (kObjWidthMask | kObjHeightMask)) == 0) return;
    const int filter = flagsOf(c, obj) & kObjFilterMask;
    // Nothing is computed from a matrix here: the turn is the one last left in the text state, and
    // the width is that of the picture keys last read.
    const std::string label =
        PdfImageLabel(obj, t.orientation, c.pdf.walk.rotation, c.pdf.image.width > 200 ? 1 : 0, filter);
    int row = std::max({t.row, t.pageBase + 1, 0});
    const auto occupied = [&](int r) {
        const std::uint8_t next = grid.at(t.col + 1, r);
        // A fax picture also moves below rows with ordinary text in that cell.
        return next == '[' || (filter == kPdfFilterCcitt && next > ' ');
    };
    if (t.col < kLabelColumnEnd)
        while (row < grid.lastRow() && occupied(row)) ++row;
    // The writer moves along to the label's row, so later output continues from there.
    t.row = row;
    writeLabel(grid, t, row, t.col, label);
    askedPicture(c, obj);
}

void PdfLabelUndrawnImage(Conversion& c, PdfPageGrid& grid) {
    PdfTextState& t = c.pdf.text;
    const int obj = c.pdf.walk.current;
    const std::vector<int>& slots = c.pdf.fonts.slot_obj;
    if (t.picturePlaced || std::find(slots.begin(), slots.end(), obj) != slots.end()) return;
    // writeLabel raises maxRow, so the next undrawn picture lands one row lower until the grid
    // ends.
    const int row = std::min(t.maxRow + 1, grid.lastRow());
    writeLabel(grid, t, row, kUndrawnColumn, PdfImageLabel(obj, t.orientation, c.pdf.walk.rotation, 1, c.pdf.stream.filter),
               false);
}

void PdfMarkAsciiData(Conversion& c, PdfPageGrid& grid) {
    PdfTextState& t = c.pdf.text;
    // The test for a further row comes first because the writer's row is advanced before the line
    // is written.
    if (c.settings.table_mode != 2 || t.row >= grid.lastRow()) return;
    ++t.row;
    grid.writeLine(t.row, "[ASCII85 data] ");
}

}  // namespace convert::pdf
