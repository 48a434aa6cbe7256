#pragma once
// The content-stream interpreter: one pass over a decoded content stream
// that follows the text and graphics operators which move the text
// position (BT ET Td TD Tm cm T* TL Tc Tw Tf q Q), selects fonts by their
// resource names, draws form objects by pushing them on the page walk's
// stack, and hands every shown string (Tj, TJ, ') to the placement
// (pdf_show.h). Positions become grid cells of 4.48 by 7 points; the aim
// is readable text in reading order, not the layout: a small move keeps
// the current column, and a copy drawn over the text just shown is not
// written again.
//
// Operators are recognised from their first one or two bytes and read
// the numbers before them (pdf_operands.h); nothing is parsed ahead, so
// a malformed stream is skipped byte by byte. Strings are cut at 10,000
// bytes, inline images skipped over at most 19,999, the graphics stack
// holds ten levels, and the interpreter stops once the row reaches
// n_tbl + 50.

#include "convert/conversion.h"

namespace convert::pdf {

// The per-page part of the interpreter's state, when a page starts whose
// band begins at `pageBase`.
void PdfStartPageText(PdfTextState& t, int pageBase);

// Interprets c.pdf.stream_buf[0, n) with the state in c.pdf.text.
void PdfRunContent(Conversion& c, int n);

}  // namespace convert::pdf
