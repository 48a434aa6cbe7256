// The document's conversion entry: fills a conversion with the document's
// limits and switches over aux_buf, runs it and takes back what the open
// dispatcher reads afterwards (the text's length, the read sizes, the
// cut flag, the source view's segment and a re-typed kind). The sheet
// output polls the keys, shows its progress and asks whether to stop
// through the document's user-interface services.
#include "doc/pkd_doc_open_call.h"

#include "convert/conversion_entry.h"
#include "doc/conversion_ui.h"
#include "doc/list_layout.h"
#include "platform/frame_window.h"

#include <new>

int CPkdDoc::ConvertFileToText(std::string path, int ruled, int forceHtml) {
    convert::Conversion c;
    c.settings = {indata,   outdata,   head_only != 0, no_display != 0, doc::showsListsOnly(list_split),
                  src_view, text_form, rtf_view,       vrule != 0, shift_down == 1, html_mode,
                  txtsiz,   ascii_fixed != 0, n_tbl};
    c.settings.n_char = n_char;
    c.settings.r_tbl = r_tbl;
    c.settings.col_width = col_width;
    c.settings.prog_dir = prog_dir;
    c.settings.bmpdata = bmpdata;
    c.settings.wrap = wrap;
    c.settings.table_mode = table_mode;
    c.settings.xls_colmode = xls_colmode;
    c.cells.col_widths = col_widths.get();
    c.forceHtml = forceHtml == 1;
    c.read_seg = read_seg;
    c.jump_target = jump_target;
    c.loadImageFile = [this](const std::string& picture, int cmykFlag) { return LoadImageFile(picture, cmykFlag); };
    c.kind = FileTypeOfName(path);
    c.doc_kind = doc_kind;
    c.htmlOpt = ruled;
    c.read_size = read_size;
    c.read_aux = read_aux;
    c.text_cut = text_cut;
    c.out = {aux_buf.data(), aux_buf.size(), 0};
    c.growOutput = [this, &c](std::size_t bytes) {
        try {
            aux_buf.grow(bytes);
        } catch (const std::bad_alloc&) {
            return false;
        }
        c.out.buf = aux_buf.data();
        c.out.cap = aux_buf.size();
        return true;
    };
    if (g_frame) c.escPressed = [] { return g_frame->CheckEscAbort() != 0; };
    doc::connectConversionUi(c, ui);
    out_pos = convert::convertFile(c, path);
    read_size = c.read_size;
    read_aux = c.read_aux;
    text_cut = c.text_cut;
    read_seg = c.read_seg;
    doc_kind = c.doc_kind;
    jump_target = c.jump_target;
    if (!c.src_path.empty()) src_path = c.src_path;
    wrap = c.settings.wrap;
    n_char = c.settings.n_char;
    if (c.esc_abort) esc_abort = 1;
    if (!c.img_tmp_path.empty()) img_tmp_path = c.img_tmp_path;
    return out_pos;
}
