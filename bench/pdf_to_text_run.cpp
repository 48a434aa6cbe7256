// A PDF to text as one process, for the benchmark against pdftotext: the
// file is converted as the document converts a ".pdf", with the read
// limits raised as the settings allow (the input past the file, as a PDF
// within 200 bytes of the limit counts as cut; the page grid to 300 rows
// a page for every 2 KB of file, so that no page is cut), and the text is
// written to standard output.
//   pdf_to_text_run FILE

#include "conversion_run.h"

int main(int argc, char** argv) {
    return bench::convertToStdout("pdf_to_text_run", argc, argv, convert::kKindPdf, [](convert::ConversionSettings& s, int size) {
        s.indata = size + 1000;
        s.n_tbl = size / 2000 * 300 + 19000;
        s.outdata = size * 4 + 1000000;
    });
}
