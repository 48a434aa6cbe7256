#pragma once
// The start of a PDF's text rendering: the tables of c.pdf made afresh
// and sized (the font tables and the CID table among them), the stream buffer's capacity set, the object streams
// unpacked (pdf_object_streams.h) and every object found
// (pdf_object_scan.h). What it leaves is what the page walk starts from:
// the object offsets, the catalog, the page size, or the verdict that the
// file is encrypted and is not to be walked.

#include "convert/conversion.h"

namespace convert::pdf {

enum class PdfStart {
    walk,       // the objects are found: the page walk may run
    encrypted,  // the file declares /Encrypt: nothing is to be read from it
    noMemory,   // the tables could not be had: the memory message is the text
};

// The stream buffer's capacity: the larger of 2,000,000 and the smaller
// of the picture memory setting and 64 times the read limit.
int PdfStreamCapacity(const Conversion& c);

// Runs the set-up, the object-stream pass and the object scan over
// in_buf[0, read_size). out_pos and read_pos start at 0; on noMemory the
// text is string 152, " 011" and " cfmax = <capacity>".
PdfStart PdfPrepare(Conversion& c);

}  // namespace convert::pdf
