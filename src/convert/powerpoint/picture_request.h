#pragma once
// The picture a presentation's text asked for by the number 100 (the
// label's request that the converter serves itself, before the page
// layout): its bytes from the Pictures stream, past the record header and,
// for JPEG and PNG, past the blip header that ends at its first 0xFF byte,
// handed to the picture writer (embedded_picture.h).

#include "convert/conversion.h"

namespace convert::powerpoint {

inline constexpr int kSelfServedPicture = 100;

// Nothing unless jump_target is 100 and picture 100 is registered. The
// copy holds no more than the gathered streams hold. false when memory
// for the copy ran out: the memory message with the code 008 was appended
// and the conversion ends.
bool handRequestedPicture(Conversion& c);

}  // namespace convert::powerpoint
