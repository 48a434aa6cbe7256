#pragma once
// PowerPoint 97 presentations (and their older record form) as text. The
// compound-file step has put the presentation stream at in_buf offset 512
// and the Pictures stream after it. Three roads, told apart by the stream:
// - a 512-byte block beginning with the document container (0F 00 E8 03):
//   the record walk collects slides, notes, texts, anchors and picture
//   labels into the slot buffer (the cell store's planes) and registers the
//   picture store's entries in c.pictures (picture 100, when asked for,
//   is handed out here: picture_request.h); the page layout then writes
//   page after page on a character canvas;
// - a stream beginning 03 00 00 00: the older format's texts, a rule at
//   each slide;
// - anything else: the texts a pattern search finds, then the
//   unsupported-form message.
// A broken record tree ends the walk with what was collected; nothing in
// the file can make a road read past read_size or the bytes of in_buf.

#include "convert/conversion.h"

namespace convert::powerpoint {

// The converter table's entry: appends the text at out_pos.
void convertPowerPointFile(Conversion& c);

}  // namespace convert::powerpoint
