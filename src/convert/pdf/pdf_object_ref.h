#pragma once
// The number readers every PDF step shares: indirect references "n g R"
// found forward or backward from a position in in_buf, a list of them,
// and decimal numbers as integers scaled by 100. They scan a few dozen
// bytes at most and never read outside the file.

#include "convert/conversion.h"

namespace convert::pdf {

// Where PdfReadObjectRef looks for the reference.
enum PdfRefMode : int {
    kRefAtEnd = 0,     // the reference ends just before pos (at a blank or the generation digits)
    kRefValue = 1,     // the number after the token at pos (a key's value); no R needed
    kRefStrictEnd = 7, // as kRefAtEnd, and a blank must follow the object number
    kRefBackward = 8,  // an R within 50 bytes before pos; read_pos goes before the number
    kRefForward = 9,   // a blank and an R within 50 bytes after pos; read_pos goes past the R
};

inline constexpr int kRefArray = -9;        // kRefForward met a "[" first
inline constexpr int kRefDictionary = -99;  // kRefForward met a "<<" first (read_pos past it)

// The object number of a reference (0 to 99,999); 0 when none is there
// or pos lies outside the file; -1 for malformed digits (or above 99,999).
int PdfReadObjectRef(Conversion& c, int pos, int mode);

// From read_pos: a "[" or "<<" list of references into out[1..] (out[0]
// their count, at most 1,998 counted), else one reference into out[1].
// `out` holds 2,000 entries. The result is out[1].
int PdfReadObjectRefList(Conversion& c, int* out);

// The decimal number at buf[pos] times 100 (two decimals kept); see the
// cases in pdf_object_ref.cpp. 0 when no number starts there.
int PdfParseFixed100(const char* buf, int pos, int size);

}  // namespace convert::pdf
