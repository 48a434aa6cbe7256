#pragma once
// The object scan: one pass over in_buf that records where each object
// is defined (the last definition in file order wins, so an incremental
// update replaces what it rewrites), the catalog named by /Root, whether
// the file is encrypted, the filter and size class of picture objects,
// the font facts of font objects (pdf_font_keys.h) and the page size of
// the last /MediaBox. No cross-reference table is
// read: damaged and linearised files are read as they lie.
//
// Keys are compared as fixed byte prefixes after a "/" (or a "<", for
// the filters and sizes), so a key written with "#xx" escapes is not
// recognised.

#include "convert/conversion.h"

namespace convert::pdf {

// Bits of obj_flags that the scan sets.
inline constexpr int kObjFilterMask = 0x000F;  // image filter code (PdfFilter)
inline constexpr int kObjWidthMask = 0x0F00;   // width class: bit 8 marks it recorded
inline constexpr int kObjHeightMask = 0xF000;  // height class: bit 12 marks it recorded

// Scans in_buf[0, read_size) into c.pdf (its tables already zeroed and
// sized); stops at /Encrypt with c.pdf.encrypted set.
void PdfScanObjects(Conversion& c);

// The page size of the MediaBox array whose key's slash is at `slash`,
// stored in c.pdf when in range; the position after the numbers read.
int PdfReadMediaBox(Conversion& c, int slash);

}  // namespace convert::pdf
