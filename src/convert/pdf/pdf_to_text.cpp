/*
 * Chooses by src_view between the source dump (2) and the page walk (0), which needs PdfPrepare to
 * succeed first, then resets the PDF tables.
 */
#include "convert/pdf/pdf_to_text.h"

#include "convert/pdf/pdf_road.h"
#include "convert/pdf/pdf_source_dump.h"
#include "convert/pdf/pdf_walk.h"

namespace convert::pdf {

void convertPdfFile(Conversion& c) {
    if (c.settings.src_view == 2) {
        PdfSourceDump(c);
    } else if (c.settings.src_view == 0) {
        const PdfStart start = PdfPrepare(c);
        if (start != PdfStart::noMemory) PdfWalkPages(c, start == PdfStart::encrypted);
    }
    c.pdf = PdfTables{};
}

}  // namespace convert::pdf
