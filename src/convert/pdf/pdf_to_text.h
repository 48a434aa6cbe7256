#pragma once
// The PDF road of the conversion, as the converter table runs it. The
// text source view (src_view 2) is the source dump (pdf_source_dump.h).
// The text rendering (src_view 0) prepares the objects (pdf_road.h): an
// encrypted file's text is string 147; the pages themselves are not laid
// out yet, so any other file's text is the "unsupported" note the entry
// gives kinds without a converter. Other views convert nothing.

#include "convert/conversion.h"

namespace convert::pdf {

void convertPdfFile(Conversion& c);

}  // namespace convert::pdf
