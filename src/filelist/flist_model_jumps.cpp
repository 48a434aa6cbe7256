// Per-type programs and jumps: the program that opens each group of file
// types and the schedule file, taken from the entry last opened in this
// list, and the jump records the list returns to with one key or button.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"

namespace {

// The prompt's label of each type group; group 0 is the schedule file.
constexpr const char* kTypeLabels[10] = {
    "", "ppt/pptx", "doc/docx", "xls/xlsx", "rtf", "pdf", "htm/html", "bmp/jpg/jpeg/png/gif/tif/tiff", "mid", "avi/mpg",
};

// RegisterJump adds 10 to its number, so this one lands in slot 25, the slot the key table opens
// with DoJump(25).
constexpr int kHomePageJump = 15;

// A file record ends in '#' and one letter, as RegisterJump writes it; a record without that
// ending is taken as a folder.
bool isFileRecord(const std::string& record) { return record.size() >= 2 && record[record.size() - 2] == '#'; }

}  // namespace

void FlistModel::RegisterJumpCommands() {
    const std::pair<int, int> associations[] = {
        {res::kCmdAssocPpt, 1},  {res::kCmdAssocDoc, 2},   {res::kCmdAssocXls, 3},
        {res::kCmdAssocRtf, 4},  {res::kCmdAssocPdf, 5},   {res::kCmdAssocHtml, 6},
        {res::kCmdAssocImage, 7}, {res::kCmdAssocMidi, 8}, {res::kCmdAssocMedia, 9},
        {res::kCmdRegisterSchedule, 0},
    };
    // The init-capture copies the number into the handler, which outlives this local table.
    for (const auto& [id, group] : associations) m_commands.add(id, [this, group = group] { SetAssociation(group); });
    const std::pair<int, int> registrations[] = {
        {res::kCmdRegisterJump1, 1}, {res::kCmdRegisterJump2, 2}, {res::kCmdRegisterJump3, 3},
        {res::kCmdRegisterHomePage, kHomePageJump},
    };
    for (const auto& [id, n] : registrations) m_commands.add(id, [this, n = n] { RegisterJump(n); });
    const std::pair<int, int> jumps[] = {{res::kCmdJump1, 11}, {res::kCmdJump2, 12}, {res::kCmdJump3, 13}};
    // These numbers are slots already, while the registrations above get 10 added: RegisterJump(1)
    // fills the slot that DoJump(11) reads.
    for (const auto& [id, n] : jumps) m_commands.add(id, [this, n = n] { DoJump(n); });
}

// Slots 0 to 9 of sys_val hold the programs; a number outside them would also run past
// kTypeLabels.
void FlistModel::SetAssociation(int n) {
    if (n < 0 || n > 9 || !m_doc.ui) return;
    const std::string caption = res::LoadString(res::kStrAssociationCaption);
    std::string value = cur_file;
    const std::string prompt = caption + "  (" + kTypeLabels[n] + ")";
    // A cancelled prompt does not end the command: the empty value matches no extension below, so
    // the system association is offered next.
    if (!m_doc.save_dialogs || !m_doc.save_dialogs->AskLine(prompt, value)) value.clear();
    const std::string ext = value.size() >= 3 ? value.substr(value.size() - 3) : "";
    if (ext == "exe" || ext == "EXE" || ext == "lnk" || (ext == "sch" && n == 0)) {
        m_doc.sys_val[static_cast<std::size_t>(n)] = value;
    } else if (m_doc.ui->messageBox(res::LoadStr(res::kStrUseSystemAssociation), caption, platform::MB_OKCANCEL) ==
               platform::IDOK) {
        m_doc.sys_val[static_cast<std::size_t>(n)] = "default";
    } else {
        // Neither a program nor the system association was taken, so the slot keeps its old value
        // and nothing is saved.
        m_doc.ui->messageBox(res::LoadStr(res::kStrChooseProgram), caption, platform::MB_OK);
        return;
    }
    m_doc.SaveSysSettings();
}

void FlistModel::RegisterJump(int n) {
    const char letter = m_doc.FontSizeLetter();
    const platform::LargeBuffer& text = m_doc.text_buf;
    // Two non-zero leading bytes count as a shown text; the record then names the file with its
    // font size letter, otherwise the folder.
    const bool textShown = text.size() >= 2 && text[0] != 0 && text[1] != 0;
    m_doc.sys_val[static_cast<std::size_t>(10 + n)] = textShown ? cur_file + "#" + letter : cur_dir;
}

// With Shift down, a jump stores the present place instead: slot 14 becomes RegisterJump(4), which
// writes slot 14 again.
void FlistModel::DoJump(int n) {
    if (m_doc.shift_down == 1 && n > 9) {
        RegisterJump(n - 10);
        return;
    }
    std::string record = m_doc.sys_val[static_cast<std::size_t>(n)];
    if (record.empty()) record = "C:";
    if (isFileRecord(record)) {
        cur_file = record.substr(0, record.size() - 2);
        const std::size_t p = cur_file.rfind('\\');
        // The folder changes only when the last backslash is at index 2 or later: "C:\a.txt" gives
        // "C:".
        if (p != std::string::npos && p > 1) cur_dir = cur_file.substr(0, p);
        m_doc.SetFontSizeLetter(record.back());
        nav_flag = 0;
    } else {
        // Both paths get the folder, so the comparison below finds them equal and opens no file.
        cur_dir = record;
        cur_file = record;
        nav_flag = 1;
    }
    m_doc.ActivePath() = cur_file;
    ClearSelection(1);
    cursor_index = 0;
    m_doc.update_mode = doc::kUpdateTextAndLists;
    new_folder = 0;
    drive_list_shown = 0;
    if (cur_file != cur_dir) {
        if (m_doc.services) m_doc.services->OpenFileByType(cur_file, 0);
        CPkdDoc::ChangeDirectory(cur_file);
    }
    m_doc.update_mode = doc::kUpdateTextAndLists;
    m_doc.UpdateAllViews();
}
