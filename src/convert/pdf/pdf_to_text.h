#pragma once
// The PDF road of the conversion, as the converter table runs it. The
// text source view (src_view 2) is the source dump (pdf_source_dump.h).
// The text rendering (src_view 0) prepares the objects (pdf_road.h) and
// walks the pages into text (pdf_walk.h); an encrypted file's text is
// string 147 and the no-text note. Other views convert nothing.

#include "convert/conversion.h"

namespace convert::pdf {

void convertPdfFile(Conversion& c);

}  // namespace convert::pdf
