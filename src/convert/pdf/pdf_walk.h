#pragma once
// The page walk of a PDF's text rendering: one pass over the object text
// in in_buf from the catalog, following the references that lead to the
// pages (in page-tree order, depth first), their resources and their
// contents (in /Contents order, after the page's resources were read).
// A return stack of 1,999 entries holds the places to go on from when an
// object ends; a reference that would need more is not followed. Every
// content stream met is decoded (pdf_streams.h) and handed to the
// interpreter (pdf_content.h), which places its characters in the page
// grid (pdf_page_grid.h); at the end the grid becomes the text.
//
// The walk has no dictionary parser: it reads byte by byte and reacts to
// keys after "/" compared as fixed prefixes, so keys spelled with #xx
// escapes are not recognised. Every step moves on or ends the walk, and
// each look-ahead is bounded, so no input makes it hang.

#include "convert/conversion.h"

namespace convert::pdf {

// The walk and the final text, on a prepared file (PdfPrepare gave walk):
// the text replaces the output from 0. Also for an encrypted file, whose
// text is string 147 and the no-text note.
void PdfWalkPages(Conversion& c, bool encrypted);

}  // namespace convert::pdf
