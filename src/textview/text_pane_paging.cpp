// The Next and Previous page commands of the text pane: a table steps by
// its page of records, a text larger than the pane loads at once is read
// page by page from the shown file, other views scroll the control.
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <algorithm>

namespace {

// The save question of a paged text: its "%s" becomes the file's name.
std::string savePagedTextQuestion(const std::string& name) {
    std::string text(res::LoadStr(res::kStrSaveTextQuestion));
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace

void TextPaneModel::AddPagingCommands() {
    const auto enabled = [](platform::CmdUI& ui) { ui.Enable(); };
    m_commands.add(res::kCmdPageDown, [this] { NextPage(); }, enabled);
    m_commands.add(res::kCmdPageUp, [this] { PreviousPage(); }, enabled);
}

void TextPaneModel::NextPage() { PageCommand(1); }

void TextPaneModel::PreviousPage() { PageCommand(2); }

void TextPaneModel::PageCommand(int dir) {
    const int mode = dir == 1 ? 2 : 3;
    if (view_kind == convert::kKindCsv && view_sub_mode != 1) {
        LoadTablePage(dir);
        m_control.SetSel(0, 0);
    } else if (view_sub_mode == 1 || view_sub_mode == 2) {
        ShowFilePage(mode);
    } else if (paging == 1) {
        if (!LeaveEditedPage()) return;
        ShowFilePage(mode);
    } else {
        const int lines = std::max(m_doc.screen_lines, 1);
        m_control.LineScroll(dir == 1 ? lines : -lines, 0);
    }
    UpdatePositionPane(0);
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    if (table_layout == textview::table::kGridStyle) ShowTableStatus();
}

bool TextPaneModel::LeaveEditedPage() {
    if (!m_control.GetModify()) return true;
    const int answer = m_doc.ui ? m_doc.ui->messageBox(savePagedTextQuestion(last_path), res::LoadStr(res::kStrTextUpdateTitle),
                                                       platform::MB_YESNOCANCEL)
                                : platform::IDNO;
    if (answer == platform::IDNO) return true;
    if (answer == platform::IDCANCEL) {
        m_control.SetModify(true);
        return false;
    }
    // The read-back puts the edited page into the rest of the file; the
    // whole file is saved and opens again from its start.
    if (SyncControlToDocument(m_doc.FileTypeOfName(last_path), 1) == 0) m_doc.SaveDocumentFile(last_path, 0);
    m_control.SetModify(false);
    saved_modify = 0;
    if (m_doc.services) m_doc.services->OpenFileByType(last_path, 0);
    return false;
}

void TextPaneModel::ShowFilePage(int mode) {
    if (ReadFilePage(mode) >= 0 || !m_doc.ui) return;
    // The file went or cannot be read: the page shown stays, and says so.
    m_doc.ui->messageBox(std::string(res::LoadStr(res::kStrCannotOpen)) + shown_path, "", platform::MB_OK);
}

void TextPaneModel::LoadTablePage(int dir) {
    RebuildTablePage([this, dir] {
        if (m_doc.ctrl_down) {
            // The record at the top of the window opens the page.
            long selStart = 0, selEnd = 0;
            m_control.GetSel(selStart, selEnd);
            const long fromTop = std::max<long>(m_control.LineFromChar(selStart) - m_control.GetFirstVisibleLine(), 1);
            rec_top = std::max<long>(rec_top + cur_line - fromTop - 1, 0);
            return;
        }
        int n = std::max(m_doc.page_lines, 1);
        if (table_layout == textview::table::kGridStyle) {
            if (rec_end == 0) rec_end = n;
            n = std::max(rec_end, 1);
            at_last_page = rec_top + n > rec_last - 1 ? 1 : 0;
        }
        if (dir == 1) {
            rec_top = at_last_page ? 0 : rec_top + n;
        } else if (rec_top == 0) {
            rec_top = rec_last / n * n;
        } else {
            rec_top -= n;
            if (rec_top < 5) rec_top = 0;
        }
    });
}
