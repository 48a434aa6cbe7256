#pragma once
// Pictures, charts and text boxes of a workbook: they have no cell, so the
// record walk collects them and a merge step puts each into the cell list
// at its anchor, as a label ("[Image1]JPG", "[Graph]") or with its own
// text, before the sheet output. The drawing records (MSODRAWINGGROUP,
// MSODRAWING and their CONTINUE records) are not parsed as a tree: their
// bytes are searched for the few record types that matter, the picture
// records of the group, the shape options with the picture number and
// the client anchor.
//
// Objects live in the anchor entries of the cell store (C = the store's
// cell capacity): entry C + j holds object j's top-left row and column,
// its sheet and its marker (the picture number, or 512 + j for a text box),
// and slot C + j holds a text box's text. At most 200 objects are kept;
// an object anchored in column 64 or beyond or in a row beyond the layout
// positions is dropped, and so is a text box without a string.

#include "convert/conversion.h"
#include "convert/excel/biff_string.h"

#include <array>

namespace convert::excel {

inline constexpr int kMaxObjects = 200;
inline constexpr int kTextBoxMarker = 512;

struct ClientAnchor {
    int col1 = 0, dx1 = 0, row1 = 0, dy1 = 0, col2 = 0, dx2 = 0, row2 = 0, dy2 = 0;
};

struct DrawingObjects {
    int object_count = 0;
    int pic_count = 0;                       // pictures registered from the drawing group
    std::array<std::uint8_t, 1024> pic_used{}; // picture numbers some object refers to
    int drawing_sheet_count = 0;             // worksheets counted by their DELTA records
    int early_phonetic = 0;                  // PHONETIC records met before any cell
    int pendingRow = -1, pendingCol = -1;    // anchor of the last object without picture
    int textbox_plane = 0;                   // next plane of the current text box's text
    int textbox_count = 0;
    ClientAnchor lastAnchor;
};

// The record handlers, called with the record's data at `data` and its
// `length`; each leaves c.read_pos where the walk goes on.
void onDelta(Conversion& c, DrawingObjects& d, int data);
void onDrawingGroup(Conversion& c, DrawingObjects& d, int data, int length);
// MSODRAWING, and CONTINUE (`continued`), which becomes a boundary marker
// when it does not start a drawing container.
void onDrawing(Conversion& c, DrawingObjects& d, int data, int length, bool continued);
// TXO: the text is read from the CONTINUE record that follows it.
void onTextObject(Conversion& c, DrawingObjects& d, BiffString& s, int data);

// Inserts the objects into the cell list in (sheet, row, column) order with
// their labels in the slots after slot_count; `ownText` labels every object
// with its entry's text (the xlsx road). slot_count grows by the objects.
void mergeDrawingObjects(Conversion& c, const DrawingObjects& d, bool ownText);

}  // namespace convert::excel
