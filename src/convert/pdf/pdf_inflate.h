#pragma once
// Inflating a PDF stream's deflate data (its zlib header already skipped)
// in place in a buffer, as every PDF step does.

#include <string>

namespace convert::pdf {

inline constexpr int kInflateDamaged = -1;  // the data are not a deflate stream
inline constexpr int kInflateMemory = -9;   // memory ran out

// Replaces buf[0, len) by its inflated bytes, at most outMax and at most
// 64 per input byte (256 for `picture` data); the result is their count,
// or a negative code with buf unchanged.
int inflateInPlace(std::string& buf, int len, int outMax, bool picture);

}  // namespace convert::pdf
