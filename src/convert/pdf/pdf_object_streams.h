#pragma once
// The object-stream pass: every compressed object stream ("/ObjStm") is
// inflated once and its objects appended to in_buf behind the file as
// ordinary text ("12 0 obj <object> endobj"), so that every later step
// finds them like any other object. The appended text is scanned in turn,
// so object streams packed inside object streams unpack too.
//
// Bounds: in_buf grows to the read limit plus 900,000 bytes at most, each
// stream inflates into at most cfmax bytes and 64 times its own size,
// and the scan resumes behind each stream's data, so a file of object
// streams that name themselves, or of "/ObjSt" without data, takes time
// and memory linear in that bound. A stream that does not inflate
// contributes nothing.

#include "convert/conversion.h"

namespace convert::pdf {

inline constexpr int kObjectStreamSpare = 900000;  // bytes in_buf may grow behind the file
inline constexpr int kObjectStreamPairs = 290;     // objects read from one stream

// Runs the pass over in_buf[0, read_size); read_size grows by the text
// appended. read_pos ends at read_size.
void PdfUnpackObjectStreams(Conversion& c);

}  // namespace convert::pdf
