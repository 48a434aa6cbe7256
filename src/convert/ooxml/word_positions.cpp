/*
 * Turns position and size attributes into rows and columns kept in the shared WordPage. A frame
 * moves the flow itself, while anchors, extents and shape styles leave a place, a size and
 * reference codes behind. pictureLabel computes a label's place from those values, so position and
 * size have to be read before the picture they belong to.
 */
#include "convert/ooxml/word_positions.h"

#include "convert/ooxml/word_page.h"
#include "convert/ooxml/word_scan.h"

#include <algorithm>

namespace convert::ooxml {

namespace {

constexpr int kPictureRowLimit = 300;

// The horizontal or vertical reference of a DrawingML position.
int referenceOf(const WordPage& p, int pos, bool vertical) {
    const std::string_view from = attributeWord(p.body, "relativeFrom=\"", pos);
    if (from == "page") return 1;
    if (from == (vertical ? "para" : "colu")) return 2;
    if (from == "marg") return 4;
    return 9;
}

// An offset taken from the reference: relative to the flow (2) or the
// margin (4), which then count as absolute, or to the flow's place for
// any other reference. Never negative.
int placedOffset(int offset, int& ref, int flow, int margin) {
    // The flow or margin is now part of the offset, so the reference becomes 1 and pictureLabel
    // does not add the flow's place again. With the flow at row 7, an offset of 2 and reference 2
    // give row 9.
    if (ref == 2) offset += flow, ref = 1;
    else if (ref == 4) offset += margin, ref = 1;
    else if (ref == 9) offset += flow;
    return std::max(offset, 0);
}

// For a text box inside an open table the anchor has to stay, because placeOf combines anchor and
// object by the references there.
bool anchorFollows(const WordPage& p) { return !(p.tableOpen() && p.textBoxActive()); }

// object.col already holds the style's offset and is shifted by what it is relative to. Outside
// text boxes, a shape that is neither absolute nor relative to a named place goes one column after
// the gathered line instead.
void vmlColumn(WordPage& p, int pos, bool absolute, bool hasLeft) {
    const std::string_view relative = attributeWord(p.body, "tal-relative:", pos);
    if (relative == "text") p.object.col += static_cast<int>(p.line.size()) + p.marginCols;
    else if (relative == "marg") p.object.col += p.marginCols;
    else if (relative.empty() && absolute && p.drawing != Drawing::VmlGroup && !hasLeft) p.object.col += p.marginCols;
    else if (relative.empty() && !absolute && !p.textBoxActive()) p.object.col = static_cast<int>(p.line.size()) + 1;
    p.object.col = std::max(p.object.col, 0);
}

void vmlRow(WordPage& p, int pos, bool absolute, bool hasTop) {
    const std::string_view relative = attributeWord(p.body, "cal-relative:", pos);
    if (relative == "text") p.object.row += p.at.row;
    else if (relative == "marg") p.object.row += p.topRows;
    else if (relative == "page") p.object.row += 1;
    else if (relative.empty() && absolute && p.drawing != Drawing::VmlGroup) {
        // Row 0 without a reference counts as no offset, so the shape goes to the flow's row.
        if (p.object.row == 0) p.object.row = p.at.row;
        else if (!hasTop) p.object.row += p.topRows;
    } else if (relative.empty() && !absolute && !p.textBoxActive()) {
        p.object.row = p.at.row;
        p.objectHeight = 1;
    }
    p.object.row = std::max(p.object.row, 0);
}

}  // namespace

void paragraphFrame(WordPage& p, int pos) {
    int col = scanNumber(p.body, "w:x=\"", pos) / 80;
    int row = scanNumber(p.body, "w:y=\"", pos) / 200;
    const std::string_view vAnchor = attributeWord(p.body, "vAnchor=\"", pos);
    if (vAnchor == "text") row += p.at.row;
    else if (vAnchor == "marg") row += p.topRows;
    else if (vAnchor == "page") row += 1;
    // A frameRow of 0 means that no frame is active, so a frame with a vertical anchor gets at
    // least row 1.
    if (!vAnchor.empty() && row <= 0) row = 1;
    const std::string_view hAnchor = attributeWord(p.body, "hAnchor=\"", pos);
    if (hAnchor == "text") col += p.at.col;
    else if (hAnchor == "marg") col += p.marginCols;
    col = std::max(col, 0);
    p.frameRow = row;
    p.frameReturn = p.at;
    // A deferred walk notes the frame but leaves the flow, the anchor and the table's left column
    // alone.
    if (p.deferredWalk) return;
    // Without a horizontal anchor, w:x="1600" gives 1600 / 80 = 20, less 10, so column 10.
    p.at = {std::max(row, 0), std::max(col - 10, 0)};
    p.anchor = p.at;
    p.table.leftCol = p.at.col;
    p.hRef = p.vRef = 1;
}

void anchorPosition(WordPage& p, int pos, bool vertical) {
    int& ref = vertical ? p.vRef : p.hRef;
    ref = referenceOf(p, pos, vertical);
    const int offset = scanNumber(p.body, "wp:posOffset>", pos, kScanAfterTag);
    if (p.inShapeGroup) return;
    if (vertical) {
        p.object.row = placedOffset(offset / 170000, ref, p.at.row, p.topRows);
        if (anchorFollows(p)) p.anchor.row = p.object.row;
    } else {
        p.object.col = placedOffset(offset / 65000, ref, p.at.col, p.marginCols);
        if (anchorFollows(p)) p.anchor.col = p.object.col;
    }
}

void objectExtent(WordPage& p, int pos) {
    const int width = scanNumber(p.body, "cx=\"", pos) / 65000;
    const int height = scanNumber(p.body, "cy=\"", pos) / 160000;
    if (width > 0) p.objectWidth = width;
    if (height > 0) p.objectHeight = height;
    if (p.vRef == 2 && p.deepest < 5) p.objectHeight = 1;
}

int shapeBox(WordPage& p, int pos) {
    p.object.col = scanNumber(p.body, "a:off x=\"", pos, kScanNoStop) / 100 + p.anchor.col;
    p.object.row = scanNumber(p.body, "y=\"", pos, kScanNoStop) / 300 + p.anchor.row;
    p.objectWidth = scanNumber(p.body, "a:ext cx=\"", pos, kScanNoStop) / 100;
    p.objectHeight = scanNumber(p.body, "cy=\"", pos, kScanNoStop) / 300;
    // The box already includes the anchor, and with reference 1 placeOf does not add the two
    // again.
    p.hRef = p.vRef = 1;
    return pos + 40;
}

int vmlShape(WordPage& p, int pos) {
    const bool absolute = scanFound(p.body, "position:absolute", pos);
    const int left = scanNumber(p.body, ";left:", pos);
    const int top = scanNumber(p.body, ";top:", pos);
    if (left != 0) p.object.col = left / 400;
    if (top != 0) p.object.row = top / 400;
    // margin-left and margin-top replace a place taken from ";left:" and ";top:", and a 0 or
    // missing value keeps what is there. A margin-left of 60 gives column 10.
    if (const int v = scanNumber(p.body, "margin-left:", pos)) p.object.col = v / 6;
    if (const int v = scanNumber(p.body, "margin-top:", pos)) p.object.row = v / 11;
    if (const int v = scanNumber(p.body, "width:", pos); v > 0) p.objectWidth = v / 6;
    if (const int v = scanNumber(p.body, "height:", pos); v > 0) p.objectHeight = v / 11;
    vmlColumn(p, pos, absolute, left != 0);
    vmlRow(p, pos, absolute, top != 0);
    if (anchorFollows(p) && !p.inShapeGroup) p.anchor = p.object;
    return afterTag(p.body, pos);
}

void pictureLabel(WordPage& p, int pos, bool vml) {
    const int n = scanNumber(p.body, vml ? "r:id=\"rId" : "r:embed=\"rId", pos);
    const std::string label = n >= 0 && n < kImageNames ? "[" + p.imageNames[static_cast<std::size_t>(n)] + "]" : "[Image]";
    const bool anchored = vml || p.inAnchor;
    PagePoint box = p.at;
    if (anchored) {
        box.col = p.anchor.col + (p.hRef == 2 ? p.at.col : 0);
        box.row = p.anchor.row + (p.vRef == 2 ? p.at.row : vml ? 1 : 0);
    }
    if (p.at.row >= kPictureRowLimit) return;
    const int width = p.objectWidth > 2000 ? p.objectWidth / 3000 : p.objectWidth;
    int height = p.objectHeight > 2000 ? p.objectHeight / 200 : p.objectHeight;
    // A tall drawing near the top gets its label on row 2 (1 + 2 / 2) rather than half its height
    // down.
    if (!vml && box.row < 5 && height > 10) box.row = 1, height = 2;
    // Only an inline picture takes rows from the flow. box was copied before this, so with the
    // flow at row 10 and a height of 6 the label goes to row 13 and the flow to 16.
    if (!vml && !anchored) p.at.row += height;
    int row = box.row + height / 2;
    const int col = std::max(box.col + width / 2 - 6, 0);
    // A '[' there is taken as the start of an earlier label, so this one goes a row lower instead
    // of over it.
    if (!vml && byteAt(p, row, col) == '[') {
        ++row;
        ++p.at.row;
    }
    if (putText(p, row, col, label)) {
        followDeepest(p, box.row + height / 2 + 5);
        p.widest = std::max(p.widest, std::min(box.col + width / 2 + 6, kWidestColumn));
    }
    if (height == 1) ++p.at.row;
}

}  // namespace convert::ooxml
