#pragma once
// The conversion entry: renders the file at `path` as Shift-JIS text into
// c.out and returns the text's length.
//
// It reads the file's head and decides from the kind the name gave and
// the first bytes what the file is: an Office name must carry a container
// signature (else it is plain text, or nothing when short), a tested kind
// with five zero bytes among its first 1,000 is binary and shows only its
// head, and the content (past line breaks and "<!" declarations) can make
// a file rich text, PDF or HTML whatever its name. Archives, pictures and
// programs get a listing or a title (listings.h); the plain kinds are
// copied as they stand for the document to decode; an Office or unknown
// name holding a compound file goes through the compound-file reader
// first (compound/compound_reader.h), which may re-type an unknown name by
// its streams or refuse a broken file; the other kinds go to
// their converter (converter_table.h), and a kind whose converter is not
// built answers "対応していないフォーマットです。". The source views copy
// the file (text) or only place the segment the hexadecimal view reads.
// A word-processing or presentation package (outside the text source
// view) goes to its converter before anything is read: it unpacks the
// package itself and writes its text from the buffer's start, and read_size
// is that text's length; a word-processing text longer than the buffer
// enlarges it (growOutput) rather than being cut.
//
// Failures are written into the text. The text never goes past the sink:
// at most the read limit, at most outdata + 3,000 bytes, and one byte
// short of the buffer for the zero. A file longer than the read limit is
// cut there and the text says so. doc_kind changes where the content
// re-types the file; read_size, read_aux and text_cut are set only once
// the file is open.

#include "convert/conversion.h"

#include <string>

namespace convert {

int convertFile(Conversion& c, const std::string& path);

}  // namespace convert
