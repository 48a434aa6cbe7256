#pragma once
// The sector cursor: read_pos walks one stream of a compound file in the
// file image in in_buf (sector n at (n + 1) x 512), following the stream's
// chain through fat_copy at each sector end. A chain that cannot go on
// sets read_stop (2 at one of the format's marks, 1 at a sector outside
// the file) and the cursor goes on with the sector that follows in the
// file, so a reader that ignores the stop still reads in order.
//
// The cursor only moves read_pos; it never reads in_buf, so callers check
// read_pos against read_size before they read the byte there.

#include "convert/conversion.h"

namespace convert::compound {

// One byte on; at a sector end, one chain step.
void CfbNextByte(Conversion& c);
// n bytes on along the chain; stops early between sectors when read_stop
// is set or read_pos has reached read_size.
void CfbSkip(Conversion& c, int n);
// read_pos at byte `offset` of the stream whose first sector starts at
// file position `startPos`; a chain that ends on the way leads to sector 0.
void CfbSeek(Conversion& c, int offset, int startPos);

}  // namespace convert::compound
