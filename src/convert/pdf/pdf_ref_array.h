#pragma once
// Entering an array of references on the page walk's return stack: the
// walk visits the array's first reference at once, the others after it
// in their order, and comes back behind the array when they are done.
// The stack is two arrays of 2,000 entries (position, object number), of
// which entries 1 to 1,999 are used; references beyond are dropped.

#include "convert/conversion.h"

namespace convert::pdf {

inline constexpr int kWalkStackSize = 2000;

// At read_pos (after at most 10 blank, control or high bytes): an array
// ("[" for mode 1 and up, "<" for mode 0 and below) is entered, or else
// one reference is followed; `tag` is the object number the return entry
// carries. The result is the new top: `top` when the array holds no
// usable reference (the walk goes on behind it) or its close bracket is
// not within 24,000 bytes; 0 when no reference is there (a "<" or "/"
// first, or a number below 1 or from maxObj on); -1 when read_pos lies
// beyond the file (read_pos becomes 0) or, in mode 2, a name follows the
// bracket. read_pos ends on the first object to read.
int PdfCollectRefArray(Conversion& c, int* posStack, int* numStack, const int* objOffset, int top, int tag, int mode,
                       int maxObj);

}  // namespace convert::pdf
