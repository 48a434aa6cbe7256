// The list's save-source cipher commands: each marked file written once
// more beside itself enciphered ('+'), compressed and enciphered ('-') or
// compressed ('='), and the key test and common start that the batch
// commands share with them.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace {

// A key entry is stored without its last four characters when the user
// keeps the key out of the settings file: then it counts as missing here.
bool cipherKeyMissing(const std::string& entry) {
    return entry.size() < 12 || entry.compare(entry.size() - 4, 4, "    ") == 0;
}

// Key-macro files are exchanged between installations: they take the
// fixed parameter set, never the user's key.
bool isKeyMacroFile(const std::string& path) {
    return path.size() >= 4 && (path.compare(path.size() - 4, 4, "rmcx") == 0 || path.compare(path.size() - 4, 4, "rmcz") == 0);
}

}  // namespace

bool FlistModel::RefuseWithoutCipherKey() {
    if (!cipherKeyMissing(m_doc.sys_val[kSysCipherKey])) return false;
    if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrNoCipherKey), "", platform::MB_OK);
    m_doc.OnRemoteSettings();
    return true;
}

bool FlistModel::CipherCommandApplies() const {
    if (cursor_index < 0 || cursor_index >= entry_count || drive_list_shown == 1) return false;
    return GetNameSlot(name_slots_1, cursor_index) != "..";
}

void FlistModel::EnterCipherFolder() {
    if (!IsOnFtpServer(cur_dir) || on_ftp != 1) MakeFolderCurrent(cur_dir);
}

bool FlistModel::OnUpdateCipherCommands() const { return drive_list_shown == 0 && MarkedCount() > 0; }

void FlistModel::SaveSourceEncoded(int mode) {
    if (!CipherCommandApplies()) return;
    EnterCipherFolder();
    if (MarkedCount() == 0) return;
    // Row 0 is "..", which has no size.
    for (int row = 1; row < list_capacity && row < entry_count; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        if (entry_size[r] == -1) break;
        if (!IsMarkedEntry(row) || entry_size[r] == -2) continue;
        const std::string path = m_doc.SwitchCipheredName(EntryPath(row), 0);
        int rowMode = mode;
        if (isKeyMacroFile(path) && mode == 1) {
            rowMode = 7;
        } else if ((mode == 1 || mode == 3) && RefuseWithoutCipherKey()) {
            return;
        }
        if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, path);
        m_doc.CipherFileContents(rowMode, path, "");
    }
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    const std::string sub = GetNameSlot(name_slots_2, cursor_index);
    m_doc.ActivePath() = cur_dir + (subfolder_view == 1 && !sub.empty() ? "\\" + sub : "") + "\\" +
                         GetNameSlot(name_slots_1, cursor_index);
    m_doc.update_mode = doc::kUpdateListRebuild;
    m_doc.UpdateAllViews();
}
