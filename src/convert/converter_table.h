#pragma once
// The converters by file kind. Each takes the conversion with the file's
// bytes in in_buf and writes its text into the sink. A kind without a
// converter is answered "unsupported" by the entry.

#include "convert/conversion.h"

namespace convert {

using Converter = void (*)(Conversion&);

// The converter of `kind`, or null while that kind's converter is not built.
Converter converterFor(int kind);

// The plain-text road: in_buf copied as it stands, for the document to
// decode its encodings afterwards. A 0x1A right before the last byte (the
// end mark of old editors) becomes a zero; the length stays.
void copyPlain(Conversion& c);

// A comma-separated file: the plain copy with its cells marked for the
// table view.
void convertCsv(Conversion& c);

}  // namespace convert
