#pragma once
// A PDF shown as its own text, for the text source view: the file's bytes
// as they stand (control bytes shown as 0x7F, lone CRs given their LF),
// and each stream's data decoded (ASCII85, LZW, Flate) and shown after
// its "stream" line, in hexadecimal (table_mode 0: the first 256 bytes,
// 16 to a line) or as text (other table modes: until the data stop
// looking like text). With wrap 1 the form is marked for reading back:
// stream lines begin "$~ ", stream data are shown undecoded and whole,
// and each "endobj" is followed by a "$$" line with the position after it.
//
// The text starts "%P" and is cut at the output limit (outdata - 2,000)
// with string 150. A stream that does not decode shows nothing but its
// note: string 147 for ASCII85 that is not, or 147, 152 or 210 with
// " 010" for Flate data that do not inflate.

#include "convert/conversion.h"

namespace convert::pdf {

// Writes the dump of in_buf[0, read_size) from the start of the output;
// the text's length. Without memory for the stream buffer the text is
// string 152 and " 009".
int PdfSourceDump(Conversion& c);

}  // namespace convert::pdf
