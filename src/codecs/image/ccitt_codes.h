#pragma once
// The run-length codes of fax coding (ITU-T T.4): white and black
// terminating codes (runs 0 to 63), make-up codes (64 to 1728), and the
// extended make-up codes (1792 to 2560) that both colours share, looked up
// bit by bit.

namespace codecs::image {

inline constexpr int kNoCode = -1;
inline constexpr int kLongestRunCode = 13;  // bits

// The run of the `bits`-long code `code` for white or black, or kNoCode.
int ccittRun(bool black, int bits, unsigned code);

}  // namespace codecs::image
