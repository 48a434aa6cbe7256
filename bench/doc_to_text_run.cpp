// A Word document or word-processing package to text as one process, for
// the benchmark against LibreOffice's headless text conversion: the file is
// converted as the document converts a ".doc" or ".docx" file, with the
// read limit and the text stream's lines raised for its size (as the
// settings allow), and the text is written to standard output.
//   doc_to_text_run FILE

#include "conversion_run.h"

#include <string_view>

int main(int argc, char** argv) {
    const bool package = argc > 1 && std::string_view(argv[1]).ends_with(".docx");
    return bench::convertToStdout("doc_to_text_run", argc, argv, package ? convert::kKindDocx : convert::kKindWord,
                                  [](convert::ConversionSettings& s, int size) { s.n_tbl = size / 100 + 9000; });
}
