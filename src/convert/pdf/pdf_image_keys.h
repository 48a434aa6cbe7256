#pragma once
// The picture keys of an image XObject as the page walk meets them after
// a "/": its size and sample form, its colour space names, its filters
// and the fax parameters, noted in c.pdf.image and c.pdf.stream. Keys are
// compared as fixed byte prefixes, the first letter in either case. The
// names of colour spaces that may be followed by a reference (a palette
// or an ICC profile) leave read_pos where the walk enters the references.

#include "convert/conversion.h"

namespace convert::pdf {

enum class PdfImageKeyStep {
    notAKey,      // not one of the picture keys; read_pos unchanged
    taken,        // noted; read_pos moved only past the filter names
    followRefs,   // the walk enters the reference array or reference at read_pos
    followGrey,   // as followRefs; when it follows nothing, the palette becomes the grey ramp
    imageSubtype, // "/Image": PdfImageSubtype, then the walk's label
};

// The key after the "/" at `slash`.
PdfImageKeyStep PdfImageKey(Conversion& c, int slash);

// "/Image" at `slash`, read in object `current` at walk depth `depth`: a
// picture whose filter was not named counts as raw samples, and the
// picture the user asked for counts as met here. True when the name is
// an image XObject's subtype (not "/ImageB" and the like) of at least
// 10 x 10 samples, which may get a label where it is read.
bool PdfImageSubtype(Conversion& c, int slash, int current, int depth);

}  // namespace convert::pdf
