#pragma once
// The /ColorSpace of a PDF picture as the page walk meets it (at the "o"
// before "rSpace"). Outside a picture request an inline colour-space
// dictionary is skipped whole. For the picture the user asked for, the
// colour form is read: a grey space gives the grey ramp, a CMYK space the
// CMYK mark, and an Indexed space its lookup stream, plain, ASCII85 or
// Flate, as the palette (c.pdf.image). The scans go at most 500 bytes;
// a lookup given as a string and the lookup's hival are not read.

#include "convert/conversion.h"

namespace convert::pdf {

// read_pos stands on the "o"; it ends after "ColorSpace", past a
// skipped dictionary, or past the last colour-space name taken.
void PdfColourSpaceRule(Conversion& c);

}  // namespace convert::pdf
