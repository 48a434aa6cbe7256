#pragma once
// Where a PDF picture's label goes in the page grid (pdf_page_grid.h):
// at the point where a content stream draws it ("Do", with the drawing
// matrix's turn and mirror in the label), where the walk meets a "Do"
// outside the interpreted streams, or, for a picture no page draws, on a
// row of its own below the text when its object is read. A label never
// overwrites another: rows whose cell already holds one are passed, and
// column 0 of a row with a label further right gets a "*". Drawing the
// picture the user asked for sends the walk to its object.

#include "convert/conversion.h"
#include "convert/pdf/pdf_page_grid.h"

namespace convert::pdf {

// "Do" of the image resource `id` in a content stream, with the text
// state's graphics matrix. True when it is the picture asked for: the
// walk is to read its object next, and the interpreter ends.
bool PdfLabelDrawnImage(Conversion& c, PdfPageGrid& grid, int id);

// "Do" of the resource `id` met by the walk, at the text writer's cell.
void PdfLabelWalkedImage(Conversion& c, PdfPageGrid& grid, int id);

// The image XObject being read (its "/Image" subtype taken) when no
// content stream has drawn a picture yet and no page resource names it:
// its label on a new row from column 5.
void PdfLabelUndrawnImage(Conversion& c, PdfPageGrid& grid);

// An ASCII filter named while the table display style is 2: a row of its
// own below the writer's says "[ASCII85 data] ".
void PdfMarkAsciiData(Conversion& c, PdfPageGrid& grid);

}  // namespace convert::pdf
