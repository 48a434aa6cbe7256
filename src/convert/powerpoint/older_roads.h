#pragma once
// The two plain roads of a presentation stream, both writing straight to
// the output: the older format's walk of 16-byte record headers, which
// shows the text records and a rule at each slide, and the salvage of a
// stream of neither known form, which finds text records by their header
// pattern and ends with the unsupported-form message.

#include "convert/conversion.h"

namespace convert::powerpoint {

// The older-format walk from in_buf offset `start` to read_size.
void convertOlderPresentation(Conversion& c, std::size_t start);
// The pattern search from `start`, then the unsupported-form message.
void salvagePresentation(Conversion& c, std::size_t start);

}  // namespace convert::powerpoint
