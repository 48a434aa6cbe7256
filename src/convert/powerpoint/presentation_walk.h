#pragma once
// The record walk of a presentation stream: from the document container
// on, each record header (version and instance word, type, length) is read
// and the records the pages need are collected into the slot buffer: the
// slide list's entries, the slides and notes with their drawing keys, the
// revision marks of incremental saves, the texts (UTF-16 and 8-bit), the
// box anchors of shapes in canvas units and the labels of picture frames;
// the picture store's entries go to the picture registry.
//
// The walk is linear: a container is entered by stepping over its header,
// any other record is skipped by its length, so lengths that reach past
// their parent or a nesting without end cannot make it loop. It stops at
// the read end, after 40,000 records, at the 48th revision, or at a header
// that cannot be a record (a length above 0x7FFFFFF, or all zero).

#include "convert/conversion.h"
#include "convert/powerpoint/slot_buffer.h"

namespace convert::powerpoint {

// Canvas units of a master-unit position: columns and rows of the page
// canvas, narrower with vertical rules on.
struct CanvasScale {
    int column = 60;
    int row = 250;
};
CanvasScale canvasScale(bool vrule);

struct WalkResult {
    bool slideNumberWritten = false;  // a slide-number slot: the page order starts on page -1
};

// Walks the records from in_buf offset `start` (inside the document
// container) to read_size, appending to `slots` and c.pictures. With the
// text source view it writes each registered picture's line to c.out.
WalkResult walkPresentation(Conversion& c, std::size_t start, SlotBuffer& slots);

}  // namespace convert::powerpoint
