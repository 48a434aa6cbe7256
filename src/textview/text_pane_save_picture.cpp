// The pane's save as of the shown picture: a PDF name gets the one-page
// PDF, a picture name the picture as shown in that name's format.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "doc/view_request.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "textview/text_pane_model.h"

namespace {

constexpr int kOneToOne = 5;
constexpr const char* kFormatRefused = "Select a format within bmp,bmz,jpg,jpeg,png";

}  // namespace

// A colour JPEG shown one to one, neither turned, mirrored nor in its
// negative: its file is the picture as shown, and the PDF carries it
// without a second encoding. (A grey JPEG decodes to 8 bits and is
// encoded again: the PDF declares its image RGB.)
bool TextPaneModel::ShowsJpegAsItIs() const {
    return view_kind == convert::kKindJpeg && zoom_step == kOneToOne && zoom_fine == 0 && m_doc.img_rotate == 0 &&
           mirror_v == 0 && m_doc.img_o_flag == 0 && m_doc.img_info.bmiHeader.biBitCount == 24;
}

int TextPaneModel::SaveAsPdf(const std::string& name) {
    if (!m_doc.ConfirmOverwrite(name)) return -1;
    const bool written = ShowsJpegAsItIs() ? m_doc.SaveJpegAsPdf(name, shown_path, m_doc.img_src_w, m_doc.img_src_h)
                                           : SaveShownAsPdf(name, doc::kPictureJpeg);
    return written ? 0 : -1;
}

int TextPaneModel::SaveAsPicture(const std::string& name, int type) {
    using namespace convert;
    if (type != kKindBmp && type != kKindJpeg && type != kKindPng && type != kKindBmz) {
        if (m_doc.ui) m_doc.ui->messageBox(kFormatRefused, "", platform::MB_OK);
        return -1;
    }
    if (!m_doc.ConfirmOverwrite(name)) return -1;
    display_path = name;
    return SaveShownImage(doc::kPictureByName, doc::kShownToDisplayPath) ? 0 : -1;
}
