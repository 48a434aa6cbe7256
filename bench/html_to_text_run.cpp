// HTML to text as one process, for the benchmark against w3m -dump: the
// page is converted as the document converts an ".html" file (the
// conversion entry reads it whole within a read limit of its size) and the
// text is written to standard output, as w3m writes its own.
//   html_to_text_run FILE

#include "conversion_run.h"

int main(int argc, char** argv) { return bench::convertToStdout("html_to_text_run", argc, argv, convert::kKindHtml); }
