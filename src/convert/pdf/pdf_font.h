#pragma once
// The font a content stream selects, the CID lookup of fonts without a
// code table, and the folding of single-byte font codes for display. The facts come from the object scan's font bits
// (pdf_font_keys.h) and the page's slot_obj; the code table is built on
// demand and kept for one font at a time (pdf_cmap.h).

#include "convert/conversion.h"

namespace convert::pdf {

// Selects the font of resource id `id` into c.pdf.fonts.current: its
// object from slot_obj (or the number written in the name), its vertical
// and single-byte facts, and its code table, rebuilt when its companion
// is not the one last built. `gsFollows`: the bytes after the name are
// "gs", so an id without a slot is no font.
void PdfSelectFont(Conversion& c, int id, bool gsFollows);

// The Shift-JIS code of the Adobe-Japan1 CID hi * 256 + lo, by the
// conversion's CID table: hi and lo replaced, lo 0 for a one-byte result.
void PdfCidToSjis(const Conversion& c, unsigned char& hi, unsigned char& lo);

// Folds one single-byte code for display into a Shift-JIS byte (code
// changed in place), with a prefix byte to show before it, or a blank
// for none. 0x0E as prefix marks a ligature the caller shows specially.
void PdfFoldWinAnsiChar(unsigned char& code, unsigned char& prefix);

}  // namespace convert::pdf
