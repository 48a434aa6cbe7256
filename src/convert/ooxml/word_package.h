#pragma once
// A word-processing package (.docx) to text: the package is unpacked into
// the work folder (package_unpack.h), the body's relationship list (only
// when the package holds media) and the body are loaded, and the body is
// laid out on the character page (word_body.h). The text is written from
// the start of the conversion buffer, not at its position; the unpacked
// parts are removed afterwards.
//
// Returns the text's length. A package that cannot be opened or unpacked
// gives 0 and an empty text (what stopped the unpacking goes to the status
// line); a body that cannot be loaded leaves one row
// of blanks; no memory for the page gives the memory text with " 021". A
// text longer than the conversion buffer enlarges it (growOutput); when
// it cannot be enlarged the text is the memory text with " 022".

#include "convert/conversion.h"

#include <string>

namespace convert::ooxml {

int ConvertDocxToText(Conversion& c, const std::string& path);

}  // namespace convert::ooxml
