#pragma once
// The converters by file kind, in the order the entry tries them. Each
// takes the conversion with the file's bytes in in_buf and writes its text
// into the sink. A kind with no row passes with the text the plain copy
// gave it (or none); a row without a converter is one not built yet, which
// the entry answers "unsupported".

#include "convert/conversion.h"

#include <string_view>

namespace convert {

using Converter = void (*)(Conversion&);

struct ConverterRow {
    int first;  // the kinds first..last
    int last;
    Converter run;  // null while not built
};

// The first row that takes `kind`, or null.
const ConverterRow* converterRowFor(int kind);

// The plain-text road: `bytes` copied into the sink from its position as
// they stand, for the document to decode their encodings afterwards. A
// 0x1A right before the last byte (the end mark of old editors) becomes a
// zero; the length stays.
void copyPlain(Conversion& c, std::string_view bytes);

// A comma-separated file: in_buf up to the read limit, each byte in its
// place with the cells marked for the table view, then two zeros.
void convertCsv(Conversion& c);

}  // namespace convert
