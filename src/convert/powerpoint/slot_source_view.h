#pragma once
// The slot buffer as the text source view shows it: each slot on its own,
// page entries and slides as rules carrying their numbers and revisions,
// the revision marks of incremental saves, and the collected texts, anchors
// and labels as they stand.

#include "codecs/text/text_sink.h"
#include "convert/powerpoint/slot_buffer.h"

namespace convert::powerpoint {

void writeSlotSource(codecs::text::TextSink& out, const SlotBuffer& slots);

}  // namespace convert::powerpoint
