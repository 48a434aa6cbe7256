#pragma once
// The pages of a presentation as text: after the page order (page_order.h)
// and, in the text source view, the slot buffer itself (slot_source_view.h),
// each page from 1 to the number of slide-list entries (at most 199) is laid
// out on a canvas of 180 columns by 50 rows: a rule with its page number,
// the slide list's title and body texts in the boxes of the slide's empty
// placeholder shapes, the slide's own text boxes and picture labels at
// their anchors, and the notes below them marked by "#". Text beyond the
// canvas is dropped. A closing rule of 40 "=" ends the text.

#include "convert/conversion.h"
#include "convert/powerpoint/slot_buffer.h"

namespace convert::powerpoint {

inline constexpr int kCanvasColumns = 180;
inline constexpr int kCanvasRows = 50;

// Appends the pages to c.out.
void layoutPresentation(Conversion& c, SlotBuffer& slots, bool slideNumberWritten);

}  // namespace convert::powerpoint
