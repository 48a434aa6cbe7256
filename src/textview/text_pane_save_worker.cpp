// The one save worker behind the pane's save commands: the document's
// text buffer is prepared from the pane (the control read back, the table
// copy taken as it is, or the control's RTF staged in the work file), then
// the document's save core writes the target: a temporary beside it,
// renamed into place when whole, so a refused or failed save leaves the
// old file as it was.
#include "doc/pkd_doc.h"
#include "doc/list_layout.h"
#include "convert/file_kind.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <cstring>
#include <string_view>

namespace {

constexpr int kTableCopySlack = 100000;
constexpr char kFieldMark = 6;
constexpr int kTableLayoutPlain = 2;

// The settings files: written without refreshing the lists.
bool isSettingsFile(const std::string& path) {
    if (path.size() < 10) return false;
    const std::string tail = path.substr(path.size() - 10);
    return tail == "Pelkad.inf" || tail == "Pelkad.tmr" || tail == "Pelkad.sch";
}

}  // namespace

int TextPaneModel::SaveWorker(const std::string& path, int mode, int form) {
    // Full-width blanks shown as marks are blanks in the file.
    const bool marks = m_doc.show_wide_space == 1;
    if (marks) ShowWideSpaces(0);
    const int written = PrepareSavedText(path, form) ? SavePreparedText(path, mode) : 0;
    if (marks) ShowWideSpaces(1);
    return written;
}

bool TextPaneModel::PrepareSavedText(const std::string& path, int form) {
    using namespace convert;
    const int type = m_doc.FileTypeOfName(path);
    // The shown picture's writers are not reached from the pane yet.
    if (isImageKind(type) && view_sub_mode == 0) return SayCannotSaveYet();
    if (view_sub_mode == 1) return (type == kKindText || type == kKindUnknown) && SyncControlToDocument(type, 1) == 0;
    const bool table = isTablePageKind(view_kind) && view_sub_mode == 0;
    if (type == kKindRichText && view_sub_mode != 2 && (form != 1 || table)) return StageRtf(m_control.StreamOutRtf());
    if (table && !m_control.GetModify()) return CopyTableForSave(type);
    int readType = type;
    int readMode = platform::endsWithIgnoringAsciiCase(path, "txx") ? 3 : 1;
    if (table && view_vrule == 0) {
        if (table_layout == kTableLayoutPlain) readType = kKindText;
        else if (!TableWhollyShown()) {
            readType = kKindCsv;
            readMode = 2;
        }
    }
    return SyncControlToDocument(readType, readMode) == 0;
}

bool TextPaneModel::CopyTableForSave(int type) {
    const int need = text_copy_len + kTableCopySlack;
    if (need > m_doc.text_cap && !m_doc.GrowTextBuf(need)) {
        SayOutOfMemory(" 053");
        return false;
    }
    m_doc.text_cap = static_cast<int>(m_doc.text_buf.size());
    char* out = m_doc.text_buf.data();
    std::memcpy(out, text_copy.data(), static_cast<std::size_t>(text_copy_len));
    if (view_vrule == 1 && type == convert::kKindText)
        for (int i = 0; i < text_copy_len; ++i)
            if (out[i] == kFieldMark) out[i] = '\t';
    out[text_copy_len] = 0;
    m_doc.text_len = text_copy_len;
    return true;
}

bool TextPaneModel::StageRtf(const std::string& rtf) {
    platform::createFolder(m_doc.prog_dir + "\\TMP");
    const std::string workFile = m_doc.prog_dir + kRtfWorkFile;
    if (platform::writeFileAtomic(workFile, rtf) == 0) return true;
    if (m_doc.ui) m_doc.ui->messageBox(res::LoadStringWith(res::kStrCannotWrite, workFile), "", platform::MB_OK);
    return false;
}

int TextPaneModel::SavePreparedText(const std::string& path, int mode) {
    // Saving the file the other list stands on makes that list the active one.
    if (m_doc.cur_path_1 != m_doc.cur_path_2 && (m_doc.active_side == 2 ? m_doc.cur_path_1 : m_doc.cur_path_2) == path)
        m_doc.active_side = m_doc.active_side == 2 ? 1 : 2;
    m_control.ShowWaitCursor(true);
    const int result = m_doc.SaveDocumentFile(path, mode);
    m_control.ShowWaitCursor(false);
    if (result == 1) return 0;
    m_control.SetModify(false);
    // The loaded part now stands in the file as it was read back: the
    // next page and the next save start where it ends now.
    if (paging == 1) {
        const long moved = paged_bytes - (page_end - page_start);
        page_end += moved;
        page_next += moved;
        if (last_page_start > page_start) last_page_start += moved;
    }
    if (isSettingsFile(path)) return 1;
    if (m_doc.list_split != doc::kLayoutKeysOff && g_frame) g_frame->ActivateListPane(0, m_doc.active_side == 2 ? 1 : 0);
    m_doc.RequestRedisplay();
    return 1;
}
