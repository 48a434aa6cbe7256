// The document's entry into the one-page PDF writer: the JPEG file read
// whole, the PDF's name asked for when it does not end "pdf", the file
// written through the atomic writer, then opened and shown by the active
// list.
#include "doc/pkd_doc.h"

#include "codecs/image/pdf_writer.h"
#include "doc/update_mode.h"
#include "doc/view_request.h"
#include "platform/file.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace {

constexpr const char* kPdfFilter = "pdf|*.pdf|All|*.*|| ";
constexpr int kShowWritten = 2;  // the dispatcher's open of a file just written

}  // namespace

bool CPkdDoc::SaveJpegAsPdf(std::string pdfPath, const std::string& jpegPath, int width, int height) {
    if (jpegPath.empty() || width <= 0 || height <= 0) return false;
    platform::File file(jpegPath, platform::File::Mode::Read);
    const std::int64_t length = file.isOpen() ? file.size() : -1;
    if (length <= 0) return false;
    if (!platform::endsWithIgnoringAsciiCase(pdfPath, "pdf")) {
        pdfPath = SplitPath(pdfPath, 6) + ".pdf";
        if (!save_dialogs || !save_dialogs->AskSaveFileName(pdfPath, kPdfFilter) || pdfPath.empty() ||
            !ConfirmOverwrite(pdfPath))
            return false;
    }
    std::string jpeg;
    if (length <= static_cast<std::int64_t>(codecs::image::kPdfMaxJpegBytes)) {
        jpeg.resize(static_cast<std::size_t>(length));
        if (file.read(jpeg.data(), jpeg.size()) != jpeg.size()) return false;
    }
    const std::string pdf = codecs::image::onePagePdfBytes(jpeg, width, height);
    if (pdf.empty()) {
        AskText(res::LoadStringWith(res::kStrPdfTooLarge, pdfPath), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    if (!WriteImageBytes(pdfPath, pdf)) return false;
    // The pane that asked for the save in a view request shows its result
    // itself once the request is done.
    if (view_req == doc::kViewReqBusy) return true;
    if (services) services->OpenFileByType(pdfPath, kShowWritten);
    ActivePath() = pdfPath;
    if (g_frame) g_frame->ActivateListPane(0, active_side == 2 ? 1 : 0);
    update_mode = doc::kUpdateListRebuild;
    UpdateAllViews();
    return true;
}
