#pragma once
// The state one call of CPkdDoc::OpenFileByType carries from step to step
// (pkd_doc_open*.cpp only).

#include "convert/conversion.h"
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"

#include <string>
#include <string_view>

struct CPkdDoc::OpenCall {
    int mode = 0;
    std::string shown;        // the path as the active list shows it
    bool message = false;     // text_buf holds a message: later reads skip
    bool keepConversion = false;  // a comma-separated table keeps aux_buf
    bool compressedRtf = false;   // ".rtz" or "rtzx" (not shown as source)
    bool rtfWithPictures = false; // "rtzx"
    int ruled = 0;            // the ruled-table switch for the converter
    int rememberedZoom = 0;   // img_zoom + 10 x img_zoom_fine at the start
};

namespace doc {

// The input limit of the converter while a PDF is converted: the default
// limit is raised for it and given back afterwards.
constexpr int kPdfDefaultIndata = 204800;
constexpr int kPdfRaisedIndata = 512000;
constexpr int kPdfDefaultTables = 9000;
constexpr int kPdfRaisedTables = 19000;

// Appends `text` to the `len` bytes of `buf` as far as it fits before the
// last byte, which stays for the terminating zero; the new length.
int appendText(platform::LargeBuffer& buf, int len, std::string_view text);

}  // namespace doc
