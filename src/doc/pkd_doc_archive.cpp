// The document's entries into the archive codecs. A short entry until the
// ZIP extraction is wired: it extracts nothing and answers failure.
#include "doc/pkd_doc.h"

int CPkdDoc::ExtractZip(int, const std::string&, const std::string&, int, int, std::vector<char>*) { return -1; }
