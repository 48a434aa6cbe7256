#pragma once
// The label that stands for a PDF picture in the text: "[Image12]" or
// "[Im12]" for an upright picture, "[Imf12]" with a letter "b".."h" for
// one drawn turned or mirrored, then the form of its data ("JPG", "TIF",
// "JPX", "JBIG2", "LZW"). The text pane takes the number and the letter
// back when the user opens the label (pdf_image_extract.h).

#include <string>

namespace convert::pdf {

// `orient` is the drawing matrix's orientation code (0..7), `rotation`
// the page's /Rotate in degrees, `longForm` 1 for "[Image%d]" (a wide
// picture), `filterCode` the picture's stream filter code.
std::string PdfImageLabel(int objNum, int orient, int rotation, int longForm, int filterCode);

}  // namespace convert::pdf
