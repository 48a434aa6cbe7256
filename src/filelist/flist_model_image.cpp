// The list's picture commands: the saves of the marked pictures in another
// format (BMP, compressed BMP, PNG at four depths, JPEG in three quality
// modes), the picture switch of the View menu with the table and
// spreadsheet extras of the rules switch, the zoom steps with the limits
// of a shown picture. One marked picture is read and written as it is
// under the name the user chooses; several are each shown in the text
// pane and saved as shown (zoomed and turned) beside their sources, under
// names with the characters the user adds.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "doc/view_request.h"
#include "filelist/flist_model.h"
#include "filelist/image_save_names.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>

namespace {

using namespace doc;

constexpr std::size_t kMostSavedPictures = 500;
constexpr int kOneFileOpen = 1;  // read for the writer, not shown
constexpr int kShownOpen = 0;
constexpr int kListsWithText = 1;
constexpr int kWideColumns = 10;
constexpr int kStandardColumns = 4;
constexpr std::size_t kWidthTextBytes = 20;
constexpr int kLargestZoom = 8;

struct SaveFormat {
    int id;
    int format;
    const char* extension;
    const char* filter;
};

constexpr const char* kJpegFilter = "jpg, jpeg|*.jpg; *.jpeg|All|*.*|| ";
constexpr const char* kPngFilter = "png|*.png; *.PNG;|All|*.*|| ";

constexpr SaveFormat kSaveFormats[] = {
    {res::kCmdSaveImageBmp, kPictureBmp, ".bmp", "bmp|*.bmp;|All|*.*|| "},
    {res::kCmdSaveImageBmz, kPictureBmz, ".bmz", "bmp, bmz|*.bmp; *.bmz;|All|*.*|| "},
    {res::kCmdSaveImagePng, kPicturePng, ".png", kPngFilter},
    {res::kCmdSaveImageJpegSmall, kPictureJpegSmall, ".jpg", kJpegFilter},
    {res::kCmdSaveImageJpegStandard, kPictureJpeg, ".jpg", kJpegFilter},
    {res::kCmdSaveImageJpegFine, kPictureJpegFine, ".jpeg", kJpegFilter},
    {res::kCmdSaveImagePng1, kPicturePng1Bit, ".png", kPngFilter},
    {res::kCmdSaveImagePng4, kPicturePng4Bit, ".png", kPngFilter},
    {res::kCmdSaveImagePng8, kPicturePng8Bit, ".png", kPngFilter},
};

const SaveFormat& saveFormatOf(int format) {
    const auto* f = std::find_if(std::begin(kSaveFormats), std::end(kSaveFormats),
                                 [format](const SaveFormat& s) { return s.format == format; });
    return f != std::end(kSaveFormats) ? *f : kSaveFormats[0];
}

bool isSpreadsheet(int kind) { return kind == convert::kKindExcel || kind == convert::kKindXlsx; }

}  // namespace

void FlistModel::RegisterImageCommands() {
    using platform::CmdUI;
    const auto saveCommands = [this](CmdUI& ui) { ui.Enable(OnUpdateSaveImage()); };
    for (const SaveFormat& f : kSaveFormats)
        m_commands.add(f.id, [this, format = f.format] { SaveDisplayedImage(format); }, saveCommands);
    m_commands.add(res::kCmdImageConversion, [this] { OnVerticalRules(); },
                   [this](CmdUI& ui) { m_doc.OnUpdateVerticalRules(ui); });
    m_commands.add(res::kCmdZoomIn, [this] { OnZoomIn(); }, [this](CmdUI& ui) { m_doc.OnUpdateZoomIn(ui); });
    m_commands.add(res::kCmdZoomOut, [this] { OnZoomOut(); }, [this](CmdUI& ui) { m_doc.OnUpdateZoomOut(ui); });
}

bool FlistModel::PictureShownByKind() const { return convert::isImageKind(m_doc.doc_kind) && m_doc.src_view == 0; }

void FlistModel::OnZoomIn() {
    if (PictureShownByKind() && m_doc.img_zoom >= kLargestZoom) return;
    m_doc.OnZoomIn();
}

void FlistModel::OnZoomOut() {
    if (PictureShownByKind() && m_doc.img_zoom == 1) return;
    m_doc.OnZoomOut();
}

bool FlistModel::OnUpdateSaveImage() const { return convert::isImageKind(m_doc.doc_kind) && m_doc.ftp_connected != 1; }

std::vector<std::string> FlistModel::MarkedPictureNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < entry_count && names.size() < kMostSavedPictures; ++row) {
        if (!IsMarkedEntry(row)) continue;
        const std::string sub = GetNameSlot(name_slots_2, row);
        const std::string name = m_doc.SwitchCipheredName(GetNameSlot(name_slots_1, row), 0);
        names.push_back(subfolder_view == 1 && !sub.empty() ? sub + "\\" + name : name);
    }
    return names;
}

bool FlistModel::AskAddedCharacters(const std::string& extension, std::string& added) {
    const std::string prompt = "scale = " + filelist::imageScaleText(m_doc.img_zoom, m_doc.img_zoom_fine, m_doc.img_rotate) +
                               "\r\n\r\n" + res::LoadString(res::kStrAddedNameCharacters) + "     ****s." +
                               extension.substr(1);
    added = "s";
    return m_doc.save_dialogs && m_doc.save_dialogs->AskLine(prompt, added);
}

bool FlistModel::AskSavedPictureName(const std::string& source, int format, std::string& target) {
    const SaveFormat& f = saveFormatOf(format);
    std::string chosen = CPkdDoc::SplitPath(source, 6) + f.extension;
    if (!m_doc.save_dialogs || !m_doc.save_dialogs->AskSaveFileName(chosen, f.filter) || chosen.empty()) return false;
    // The format's extension whatever the name chosen ends in; the
    // question is about the file that is replaced.
    target = CPkdDoc::SplitPath(chosen, 6) + f.extension;
    return m_doc.ConfirmOverwrite(target) != 0;
}

void FlistModel::SaveDisplayedImage(int format) {
    const std::vector<std::string> names = MarkedPictureNames();
    if (names.empty()) return;
    const bool one = names.size() == 1;
    const std::string extension = saveFormatOf(format).extension;
    std::string added;
    if (!one && !AskAddedCharacters(extension, added)) {
        m_doc.view_req = kViewReqNone;
        return;
    }
    std::string target;
    for (const std::string& name : names) {
        const std::string source = cur_dir + "\\" + name;
        if (!one) {
            target = CPkdDoc::SplitPath(source, 6) + added + extension;
        } else if (!AskSavedPictureName(source, format, target)) {
            m_doc.view_req = kViewReqNone;
            return;
        }
        if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "--> " + target + "  (Push Esc to stop)");
        const int layout = m_doc.list_split;
        m_doc.list_split = kListsWithText;
        if (m_doc.services) m_doc.services->OpenFileByType(source, one ? kOneFileOpen : kShownOpen);
        m_doc.list_split = layout;
        if (one) {
            SaveReadPicture(target, format);
        } else {
            // The text pane saves the picture as it shows it.
            m_doc.view_req = kViewReqSaveShownBase + format;
            m_doc.src_path = target;
            m_doc.UpdateAllViews();
        }
        if (CheckEscAbort()) break;
    }
    m_doc.view_req = kViewReqNone;
    // The last picture is shown where it was written; a refused save
    // leaves its source shown.
    if (platform::pathExists(target)) {
        if (m_doc.services) m_doc.services->OpenFileByType(target, kShownOpen);
        cur_file = target;
    }
    OnReload();
}

void FlistModel::SaveReadPicture(const std::string& target, int format) {
    // A file that is no picture leaves the document image of another.
    if (!convert::isImageKind(m_doc.doc_kind) || m_doc.img_bits_owner != 1) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrNotAPicture), "", platform::MB_OK);
        return;
    }
    m_doc.SaveImageAs(m_doc.img_bits, m_doc.img_info, target, format);
}

void FlistModel::OnVerticalRules() {
    CPkdDoc& d = m_doc;
    if (d.doc_kind == convert::kKindCsv) {
        const bool ruled = d.table_mode < 2;
        d.table_mode = ruled ? 2 : 1;
        d.vrule = ruled ? 1 : 0;
        d.shift_down = 0;
    }
    const bool sheet = isSpreadsheet(d.doc_kind);
    const bool widthStep = d.shift_down == 1 && sheet;
    if (widthStep) {
        if (d.col_width == 0) d.vrule = d.vrule ? 0 : 1;
        d.col_width += 2;
    }
    if (ctrl_held == 1 && sheet) {
        if (d.col_width < kWideColumns) {
            d.col_width = kWideColumns + 1;
            d.vrule = 1;
        } else {
            d.col_width = kStandardColumns;
        }
    } else if (d.col_width >= kWideColumns) {
        d.col_width = kStandardColumns;
    }
    d.OnVerticalRules();
    if (!widthStep || !d.ui) return;
    // String 381 holds three 20-byte texts: widest, automatic, as stored.
    const std::string texts = res::LoadString(res::kStrColumnWidthNames);
    const std::size_t at = d.col_width == 1 ? kWidthTextBytes : d.col_width == 2 ? 0 : 2 * kWidthTextBytes;
    d.ui->setStatusText(platform::kPaneMessage, texts.substr(std::min(at, texts.size()), kWidthTextBytes));
}
