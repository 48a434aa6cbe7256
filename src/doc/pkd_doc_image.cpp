// The document's entries into the image codecs. A short entry until the
// picture readers are built: no picture file can be read yet, so each
// answers the readers' failure code and leaves the document picture as it
// was.
#include "doc/pkd_doc.h"

int CPkdDoc::LoadImageFile(std::string, int) { return -1; }
