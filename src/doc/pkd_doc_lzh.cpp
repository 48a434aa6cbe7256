// The document's entry into the LZH codec. A short entry until the LZH
// extraction is built: it extracts nothing and answers failure, so the
// lists' archive action ends as it does for an archive it cannot read.
#include "doc/pkd_doc.h"

int CPkdDoc::RunLzhCommand(const std::string&, const std::string&, int) { return -1; }
