#include "convert/pdf/pdf_to_text.h"

#include "convert/pdf/pdf_road.h"
#include "convert/pdf/pdf_source_dump.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace convert::pdf {

void convertPdfFile(Conversion& c) {
    if (c.settings.src_view == 2) {
        PdfSourceDump(c);
    } else if (c.settings.src_view == 0) {
        const PdfStart start = PdfPrepare(c);
        if (start == PdfStart::encrypted) appendText(c.out, res::LoadString(res::kStrEncryptedData) + "\r\n");
        if (start == PdfStart::walk) appendText(c.out, res::LoadString(res::kStrUnsupportedFormat) + "\r\n");
    }
    c.pdf = PdfTables{};
}

}  // namespace convert::pdf
