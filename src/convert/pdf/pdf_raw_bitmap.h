#pragma once
// A PDF picture of uncompressed samples (or samples the walk decoded) as
// a Windows bitmap: the samples are read from the work file "temp.txt"
// in the program folder's "\TMP\", written bottom-up with the rows padded
// to four bytes into "pdftmp.bmp", which is then loaded as the document's
// picture. 1, 4 and 8-bit samples get a colour table (black and white,
// or the palette's first 16 or 256 colours), RGB samples are turned into
// the bitmap's BGR, and 32-bit samples lose every fourth byte.
//
// A stored row holds at most 32,000 bytes. The bitmap is written whole or
// not at all; rows the samples do not reach are zero.

#include "convert/conversion.h"
#include "convert/pdf/pdf_image_state.h"

namespace convert::pdf {

inline constexpr int kMaxBitmapRow = 32000;

// `palLen` 0 means the grey ramp; `dataLen` is the number of sample bytes
// to read; `cmyk` is the loader's colour mark (99 inverts a 1-bit
// picture). The loader's result (0 loaded, -1 failed, -3 too large); 0
// when a work file cannot be read or written; -3 when the bitmap would
// exceed the picture memory; -1 for a sample depth outside 1..32. Sets
// doc_kind to the bitmap kind.
int PdfSaveRawImageAsBmp(Conversion& c, const PdfPalette& palette, int palLen, int dataLen, int width, int height,
                         int bits, int cmyk);

}  // namespace convert::pdf
