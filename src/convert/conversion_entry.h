#pragma once
// The conversion entry: renders the file at `path` as Shift-JIS text into
// c.out and returns the text's length. It reads the file's head, judges
// from the kind and the first bytes whether the file is binary, reads the
// file within the read limit into in_buf and hands it to the converter of
// its kind; a kind whose converter is not built answers
// "対応していないフォーマットです。". Failures are written into the text.
//
// The text never goes past the sink: at most the read limit, at most
// outdata + 3,000 bytes, and one byte short of the buffer for the zero. A
// file longer than the read limit is cut there and the text says so.
// read_size, read_aux and text_cut are set only once the file is open.

#include "convert/conversion.h"

#include <string>

namespace convert {

int convertFile(Conversion& c, const std::string& path);

}  // namespace convert
