// The rotation tags: a quarter turn right ("%R") or left ("%L"), or a half
// turn ("%B"), recorded in the names of the marked files before their
// extension; the picture display reads the tag from the name. A turn the
// other way cancels a quarter turn, a second one makes a half turn.
//
// Renames never replace an existing file (the platform's no-replace move),
// and a tagged name is refused like any invalid name.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

std::string FlistModel::RotationTagName(std::string name, char turn) {
    const char opposite = turn == 'R' ? 'L' : 'R';
    const std::size_t percent = platform::findLastChar(name, '%');
    if (percent == platform::npos) {
        const std::size_t dot = platform::findLastChar(name, '.');
        return name.insert(dot == platform::npos ? 0 : dot, std::string{'%', turn});
    }
    const std::size_t at = percent + 1;
    const char letter = at < name.size() ? name[at] : '\0';
    if (letter == opposite) {
        // The turns cancel: the whole tag goes when the extension follows.
        const bool beforeExtension = at + 1 < name.size() && name[at + 1] == '.';
        if (beforeExtension) name.erase(percent, 2);
        else name.erase(at, 1);
    } else if (letter == turn) {
        name[at] = 'B';
    } else if (letter == 'B') {
        name[at] = opposite;
    } else if ((letter >= '0' && letter <= '9') || letter == '#' || letter == '\0') {
        name.insert(at, 1, turn);
    } else {
        name.replace(at, platform::charLength(name, at), 1, turn);
    }
    return name;
}

void FlistModel::TagRotation(char turn) {
    if (cursor_index < 0 || cursor_index > entry_count || MarkedCount() == 0) return;
    std::string lastNew;
    for (int row = 0; row < list_capacity; ++row) {
        if (!IsMarkedEntry(row) || entry_size[static_cast<std::size_t>(row)] == -2) continue;
        const std::string oldName = GetNameSlot(name_slots_1, row);
        const std::string newName = RotationTagName(oldName, turn);
        if (!on_ftp) MakeFolderCurrent(EntryFolder(row));
        cursor_index = row;
        if (IsValidEntryName(newName) && RenameInFolder(row, oldName, newName)) {
            lastNew = newName;
        } else if (m_doc.ui) {
            m_doc.ui->messageBox(res::LoadStr(res::kStrCannotRename), "Rename", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        }
    }
    if (!lastNew.empty()) m_doc.ActivePath() = cur_dir + "\\" + lastNew;
    DrawListRows(1);
    m_doc.update_mode = doc::kUpdateListRebuild;
    OnUpdate();
    if (!drive_list_shown) OpenEntryInViewer(cursor_index, 0, 0);
}
