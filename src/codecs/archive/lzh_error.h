#pragma once
// The LZH codec's error codes. They travel in ZipError (zip_error.h), the
// one exception of the archive codecs, so that a failure inside the LZH
// header reader or decoder leaves it the way a ZIP failure does; the
// extraction catches it and returns the code. Codes the two share (an
// output that cannot be written, data that do not match their CRC, data
// shorter than stated, bits that match no code) are ZIP's.

#include "codecs/archive/zip_error.h"

namespace codecs::archive {

inline constexpr const char kErrLzhLengthSymbol[] = "043";  // a code-length table sent as one symbol names 19 or above
// A block's table holds more lengths than it has symbols (its count, a run
// of zero lengths past its end, or the one symbol of a table outside it).
inline constexpr const char kErrLzhTableSize[] = "044";
inline constexpr const char kErrLzhText[] = "059";          // a name beyond the header's bytes
inline constexpr const char kErrLzhField[] = "060";         // a field beyond the header's bytes (a truncated header)
inline constexpr const char kErrLzhLevel[] = "061";         // a header level other than 0, 1 and 2
inline constexpr const char kErrLzhCodeLength[] = "064";    // a code length above 16
inline constexpr const char kErrLzhOversubscribed[] = "065";  // more codes than the lengths allow
inline constexpr const char kErrLzhNoCode[] = "069";        // a table in which no symbol has a code
inline constexpr const char kErrLzhMethod[] = "083";        // a method other than -lh0-, -lh5- and -lhd-

}  // namespace codecs::archive
