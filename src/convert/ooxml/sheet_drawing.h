#pragma once
// The pictures and text boxes drawn on the worksheets of an Office Open
// XML spreadsheet, as cell-store entries after the sheets' cells (from the
// store's anchor entries on, at most 200): a picture becomes its media
// file's name in brackets, placed in the grid where it lies ("[image1.png]"
// padded to its column); a text box becomes its text after the reference
// of its anchor ("(B03): ...") and is listed below the sheet's last row.
// A sheet's drawing (DrawingML, prefixes xdr and a) is found through the
// sheet's relationships, and so is its legacy VML drawing (prefix v),
// whose picture names shapes that only link to it carry. The object merge
// of the binary workbooks then puts the entries into the cell list.

#include "convert/ooxml/workbook_parts.h"
#include "convert/sheet/cell_store.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace convert::ooxml {

inline constexpr int kDrawingCells = kAnchorEntries;

// The number N of a related part named name + N + extension ("drawing",
// ".xm" finds drawing3.xml), 1..99; 0 when none is named.
int relatedPartNumber(std::string_view rels, std::string_view name, std::string_view extension);

struct MediaEntry {
    int key = 0;       // relationship number, or for VML pictures rId x 100000 + shape number
    std::string name;  // the media file's name
};

struct MediaNames {
    std::vector<MediaEntry> drawing;  // from the drawing's relationships
    std::vector<MediaEntry> vml;      // from the VML drawing's relationships, then its pictures' keys
};

// The media targets ("../media/NAME") of a relationships part.
void readMediaRelationships(std::string_view rels, std::vector<MediaEntry>& into);
// The pictures of a VML drawing: each image's relationship with the
// number of the shape it belongs to.
void readVmlPictures(std::string_view vml, MediaNames& media);

struct DrawingTarget {
    CellStore& store;
    WorkbookTables& tables;
    int sheet = 0;        // 1-based
    int n_char = 0;
    int col_width = 0;    // non-zero: pictures get an empty text
    int cells = 0;        // drawing cells made so far (all sheets)
    int textBoxes = 0;    // text boxes placed on this sheet
};

// Adds the entries of one drawing part for target.sheet.
void readDrawingPart(std::string_view text, const MediaNames& media, DrawingTarget& target);

}  // namespace convert::ooxml
