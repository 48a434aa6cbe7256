#pragma once
// The constants of the JPEG codec's integer DCTs, forward and inverse:
// round(512 · cos(k·π/16)) for k = 1 to 7, nine fractional bits.

namespace codecs::image {

inline constexpr int C1 = 502, C2 = 473, C3 = 426, C4 = 362, C5 = 284, C6 = 196, C7 = 100;

}  // namespace codecs::image
