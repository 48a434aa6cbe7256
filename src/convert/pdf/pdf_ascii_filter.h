#pragma once
// The ASCII filters of a PDF stream (ASCII85Decode, ASCIIHexDecode) in
// place in a buffer, as the page walk and the source dump apply them.

#include <string>

namespace convert::pdf {

// Replaces buf[0, len) by its decoded bytes, less the two-byte zlib
// header when Flate data follow (`flate`); the new length, 0 when the
// data are not of the filter's form.
int decodeAsciiInPlace(std::string& buf, int len, bool hex, bool flate);

}  // namespace convert::pdf
