#pragma once
// The brightness curves of the image display: a level 0 to 255 mapped by
// the step of the brightness control to a level 0 to 255. Steps -5 and -4
// brighten, -3 to 3 lift or lower a 128-wide middle part whose lower knee
// lies at 16 × (step + 4) for negative and 16 × (step + 3) for positive
// steps, 4 darkens the lower half, and any other step is the steepest
// darkening. Results above 255 are 255.

namespace codecs::image {

int brightnessCurve(int level, int step);

}  // namespace codecs::image
