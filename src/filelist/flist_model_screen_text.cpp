// The list's screen-text save: each marked file is opened through the
// file-open dispatcher as screen text (a title line and the text it
// yields) and written beside it under its text save name; a name that is
// taken gets "_A" before its extension, and that one is overwritten next
// time. Folders and the parent row give no screen text and are passed over.
// Each target is written whole or not at all (a temporary file renamed).
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"

#include <algorithm>

namespace {

constexpr int kScreenTextMode = 12;

// The target, or with "_A" before the extension when the name is taken.
std::string freeTarget(const std::string& target) {
    std::uint64_t size = 0;
    if (platform::getFileSize(target, size) != 0) return target;
    const std::size_t dot = target.rfind('.');
    const std::size_t slash = target.rfind('\\');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return target + "_A";
    return target.substr(0, dot) + "_A" + target.substr(dot);
}

}  // namespace

void FlistModel::OnSaveScreenText() {
    int handled = 0;
    const int rows = std::min<int>(list_capacity, static_cast<int>(entry_marked.size()));
    for (int row = 1; row < rows && row < entry_count; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        if (entry_marked[r] != 1 || entry_size[r] == -2) continue;
        const std::string name = m_doc.SwitchCipheredName(GetNameSlot(name_slots_1, row), 0);
        if (name.empty() || name == "..") continue;
        if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, name);
        ++handled;
        if (m_doc.services) m_doc.services->OpenFileByType(cur_dir + "\\" + name, kScreenTextMode);
        const int len = std::clamp(m_doc.text_len, 0, static_cast<int>(m_doc.text_buf.size()));
        if (len == 0) continue;
        const std::string target = freeTarget(cur_dir + "\\" + m_doc.TextSaveName(name));
        // A target that cannot be written is passed over without a message.
        static_cast<void>(
            platform::writeFileAtomic(target, std::string_view(m_doc.text_buf.data(), static_cast<std::size_t>(len))));
    }
    if (handled > 0) OnReload();
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
}
