#pragma once
// The page order of a presentation: numbers the slide list's entries as
// pages, gives each slide the page its drawing key belongs to and each
// notes slot the page of the slide before it, section by section of an
// incrementally saved file (a revision slot starts a new slide list, and
// pages whose slide keeps its number keep their key from the list before).
// The page index and the revision go into planes 3 and 4 of the page
// entry, slide and notes slots.

#include "convert/powerpoint/slot_buffer.h"

namespace convert::powerpoint {

// A page index as plane 3 holds it: 0xFF stands for -1 (notes before any
// slide when the walk met a slide-number placeholder).
inline constexpr std::uint8_t kNoPage = 0xFF;
int pageOf(const SlotBuffer& slots, int slot);
// The drawing key of a slide slot: its last shape number / 1,024.
int slideKey(const SlotBuffer& slots, int slot);

// Runs the numbering pass over all slots but the last and returns the
// number of page entries of the last section.
int orderPages(SlotBuffer& slots, bool slideNumberWritten);

}  // namespace convert::powerpoint
