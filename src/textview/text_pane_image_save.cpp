// The save of the picture as the pane shows it: after its zoom, rotation,
// mirror and colour effects, read back from the display bitmap and written
// by the document's picture writer in the format the code or the target's
// type asks for. The target is chosen in a save dialog or is a fixed path
// (the display path or the document's src_path); in the pick mode the
// picture is the one the control copies. The active list then
// shows the new file unless the pane is busy with a view request, the
// save went over the document's own file or nothing was written. A PDF
// target is written as a JPEG work file first, which the document's PDF
// writer then wraps into the one-page PDF.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "doc/update_mode.h"
#include "doc/view_request.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/packed_dib.h"
#include "textview/text_pane_model.h"

#include <new>

namespace {

using namespace doc;

constexpr int kLastSavedKind = 30;
constexpr const char* kTypeErrorText = "File eror";

struct SaveChoice {
    const char* extension;
    const char* filter;
};

// The save dialog's proposed extension and filter for a format code.
SaveChoice choiceOf(int code) {
    switch (code) {
    case kPictureBmp: return {".bmp", "bmp|*.bmp; *.BMP;|All|*.*|| "};
    case kPictureBmz: return {".bmz", "bmp, bmz|*.bmp; *.BMP; *.bmz;|All|*.*|| "};
    case kPictureByName:
        return {".bmp", "bmp, bmz, png, jpg, jpeg, pdf|*.bmp; *.bmz; *.png; *.jpg; *.jpeg; *.pdf|All|*.*|| "};
    default:
        if (code == kPicturePng || code >= kPicturePng1Bit) return {".png", "png|*.png; *.PNG;|All|*.*|| "};
        return {".jpg", "jpg, jpeg|*.jpg; *.jpeg|All|*.*|| "};
    }
}

std::string lowerTail(const std::string& path, std::size_t n) {
    return platform::makeLower(path.size() >= n ? path.substr(path.size() - n) : path);
}

// ".-bmp", ".=bmp", ".+bmp": a compressed or enciphered form the shown
// picture cannot be written to directly.
bool isMarkedBmp(const std::string& path) {
    const std::string tail = lowerTail(path, 4);
    return tail.size() == 4 && tail.substr(1) == "bmp" && (tail[0] == '-' || tail[0] == '=' || tail[0] == '+');
}

// The code the written file's type asks for; the code itself for other types.
int codeForType(int code, int type, const std::string& path, int shownBits) {
    switch (type) {
    case convert::kKindBmp: return kPictureBmp;
    case convert::kKindBmz: return kPictureBmz;
    case convert::kKindPng:
        if (code >= kPicturePng1Bit && code <= kPicturePng8Bit) return code;
        return shownBits == 1 ? kPicturePng1Bit : shownBits == 4 ? kPicturePng4Bit : shownBits == 8 ? kPicturePng8Bit : kPicturePng;
    case convert::kKindJpeg:
        if (code >= kPictureJpegSmall && code <= kPictureJpegFine) return code;
        return lowerTail(path, 4) == "jpeg" ? kPictureJpegFine : kPictureJpeg;
    default: return code;
    }
}

}  // namespace

bool TextPaneModel::SaveShownImage(int code, int mode) {
    std::string target;
    if (!ShownImageTarget(code, mode, target)) return false;
    if (isMarkedBmp(target)) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrMarkedBmpRefused), "", platform::MB_OKCANCEL);
        return false;
    }
    // The PDF writer shows what it wrote itself.
    if (lowerTail(target, 4) == ".pdf") return SaveShownAsPdf(target, code);
    if (!WriteShownPicture(target, code, nullptr)) return false;
    if (m_doc.view_req == kViewReqBusy || mode == kShownOverSourcePath) return true;
    // The active list rebuilds and shows the new file.
    m_doc.ActivePath() = target;
    if (g_frame) g_frame->ActivateListPane(0, m_doc.active_side == 2 ? 1 : 0);
    m_doc.update_mode = kUpdateListRebuild;
    m_doc.UpdateAllViews();
    return true;
}

bool TextPaneModel::SaveShownAsPdf(const std::string& pdfPath, int code) {
    platform::createFolder(m_doc.prog_dir + "\\TMP");
    const std::string jpeg = m_doc.prog_dir + kJpegWorkFile;
    BITMAPINFOHEADER shown{};
    return WriteShownPicture(jpeg, code, &shown) && m_doc.SaveJpegAsPdf(pdfPath, jpeg, shown.biWidth, shown.biHeight);
}

bool TextPaneModel::WriteShownPicture(const std::string& target, int code, BITMAPINFOHEADER* shown) {
    BitmapInfo info;
    std::vector<unsigned char> rows;
    try {
        // In the pick mode the picture the control copies; else the
        // display bitmap, which outlives its picture until the pane's
        // timer frees it: only a picture on screen is saved.
        if (pick_mode > kPickNone) {
            if (!textview::unpackDib(m_control.CopySelectionPicture(), info, rows)) rows.clear();
        } else if (m_imageWindow && dib_bitmap && timer_enabled == 1) {
            rows = m_imageWindow->ReadDisplayBitmap(info);
        }
    } catch (const std::bad_alloc&) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    const BITMAPINFOHEADER& h = info.bmiHeader;
    if (rows.empty() || h.biWidth <= 0 || h.biHeight <= 0) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrNotAPicture), "", platform::MB_OK);
        return false;
    }
    if (shown) *shown = h;
    return m_doc.SaveImageAs(rows, info, target, codeForType(code, m_doc.FileTypeOfName(target), target, h.biBitCount));
}

bool TextPaneModel::ShownImageTarget(int code, int mode, std::string& target) {
    if (mode == kShownToChosenName) {
        const SaveChoice choice = choiceOf(code);
        target = CPkdDoc::SplitPath(display_path, 6) + choice.extension;
        if (!m_doc.save_dialogs || !m_doc.save_dialogs->AskSaveFileName(target, choice.filter) || target.empty())
            return false;
        return m_doc.ConfirmOverwrite(target) != 0;
    }
    target = mode == kShownToDisplayPath ? display_path : m_doc.src_path;
    const int type = m_doc.FileTypeOfName(target);
    if (type >= convert::kKindBmp && type <= kLastSavedKind) return true;
    if (m_doc.ui) m_doc.ui->messageBox(kTypeErrorText, "", platform::MB_OK);
    return false;
}
