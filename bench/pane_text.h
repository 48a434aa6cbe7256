// A large text shown whole in the text pane as the program shows it: the
// document's buffer filled as a read fills it (outdata raised so that the
// text is not shown page by page), then the view update loads it into the
// pane's rich-edit control.
#pragma once

#include "doc/pkd_doc.h"

#include <cstring>
#include <string>

namespace bench {

// The document set up for a whole-text display; false when the buffer
// could not be had. The view update still has to run.
inline bool fillWholeText(CPkdDoc& doc, const std::string& text) {
    doc.outdata = static_cast<int>(text.size()) + 1000;  // the whole text at once, no paging
    if (!doc.GrowTextBuf(static_cast<int>(text.size()) + 16)) return false;
    std::memcpy(doc.text_buf.data(), text.data(), text.size() + 1);
    doc.text_len = static_cast<int>(text.size());
    doc.read_size = doc.text_len;
    doc.doc_kind = 9;
    doc.doc_state = 1;
    doc.update_mode = 1;
    doc.cur_path_1 = "C:\\big.log";
    doc.active_side = 1;
    return true;
}

}  // namespace bench
