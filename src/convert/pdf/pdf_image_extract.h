#pragma once
// A PDF picture the user asked for by its label: the text pane names it
// by jump_target (the image object) and jump_kind (the label's letter).
// The walk then starts at that object (PdfStartPictureRequest), collects
// and decodes its stream as for the other streams, and at the stream's
// end the picture goes to a work file loaded as the document's picture
// (PdfPictureAtStreamEnd): JPEG data and fax data through the embedded-picture
// writer, samples (raw, Flate or LZW-decoded) as a bitmap. jump_target is
// then raised (100,000 for a bitmap, 200,000 for JPEG data, 300,000 for
// fax data) to say the request was served, and the conversion ends
// without text. JBIG2 and JPEG 2000 pictures are not extracted.

#include "convert/conversion.h"

namespace convert::pdf {

// At the walk's start: when jump_target is an object number (1..49,151)
// and jump_kind a label letter, read_pos goes to that object's offset,
// the asked picture counts as met at depth 1, jump_kind becomes the
// letter's code (0..7) and img_o_flag and img_rotate its mirror and
// quarter turns.
// True when the walk starts there (at walk depth 1, jump_target being the
// current object).
bool PdfStartPictureRequest(Conversion& c);

// Before a stream starts at walk depth `depth`: marks in c.pdf.stream
// whether it is the asked picture's, whose data are collected whatever
// they begin with and inflated into a buffer sized for its samples.
void PdfNoteAskedPicture(Conversion& c, int depth);

enum class PdfPictureEnd {
    other,      // not the asked picture's stream
    dropped,    // the asked picture's, but not one to extract: the request is forgotten
    extracted,  // written and loaded: the conversion ends without text
};

// At the end of a stream read at walk depth `depth`, its first `n`
// decoded bytes in stream_buf: the asked picture is extracted (stream_buf
// is then released).
PdfPictureEnd PdfPictureAtStreamEnd(Conversion& c, int depth, int n);

// The end of the asked picture's object: its sample form, filter and
// palette are forgotten.
void PdfClearImageState(Conversion& c);

}  // namespace convert::pdf
