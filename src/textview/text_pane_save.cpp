// The text pane's save commands while it has the focus: save as, overwrite
// save, save the screen text, save as rich text and the line-end option.
// Each asks for the name where it needs one and ends in the save worker
// (text_pane_save_worker.cpp); a cancelled dialog or a failed save leaves
// the control's modified flag as it was before the command.
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "doc/list_layout.h"
#include "doc/update_mode.h"
#include "convert/file_kind.h"
#include "platform/sjis.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <string_view>

namespace {

constexpr const char* kScreenTextFilter = "text|*.tx*|All|*.*||";
constexpr const char* kRtfFilter = "Rich Text (rtf, rtz)|*.*rtf; *.rtz|All|*.*||";
// OnSaveOverwrite resets this value to 0 when it meets it, so it turns a single overwrite into a
// save-as; any other non-zero fsover stays and diverts later ones too.
constexpr int kFsoverOnce = 2;

bool isOneOf(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

// The save-as dialog's filter by the kind shown.
const char* saveAsFilter(int kind) {
    using namespace convert;
    // Labels and patterns alternate between bars. For the kinds tested here their own patterns
    // come first and all files second; the fallback puts all files first.
    if (kind == kKindKeyMacro) return "RMC|*.rmc; *.*rmc*|ALL|*.*||";
    if (kind == kKindCsv) return "CSV|*.csv; *.*csv|ALL|*.*||";
    if (kind == kKindRichText) return "rtf, rtz|*.*rtf; *.rtz|ALL|*.*||";
    if (isImageKind(kind))
        return "bmp, bmz, jpg, jpeg, png|*.bmp; *.*bmp; *.bmz; *.*bmz; *.jpg; *.*jpg; *.jpeg; *.*jpeg; *.png; "
               "*.*png|ALL|*.*||";
    return "All|*.*|text (tx*, in*, c*,h)|*.tx*; *.in*; *.c*; *.h|rich text (rtf, rtz)|*.rt*|doc|*.doc|CSV|*.*csv|"
           "htm / html|*.htm*||";
}

// A work file of the system ("...Pelkad1.jpg", the rendered PDF page
// "pdftmp.jpg"): its six letters stand 10 to 5 characters from the end.
bool isWorkFileName(const std::string& name) {
    // A shorter name would make the unsigned size() - 10 wrap round. For "pdftmp.jpg", size 10,
    // the tag is the six characters from 0.
    if (name.size() < 10) return false;
    const std::string tag = name.substr(name.size() - 10, 6);
    return tag == "Pelkad" || tag == "pdftmp";
}

}  // namespace

void TextPaneModel::AddSaveCommands() {
    m_commands.add(res::kCmdSaveAs, [this] { OnSaveAs(); }, [this](platform::CmdUI& c) { m_doc.OnUpdateSaveAs(c); });
    m_commands.add(res::kCmdSave, [this] { OnSaveOverwrite(); }, [this](platform::CmdUI& c) { OnUpdateSaveOverwrite(c); });
    m_commands.add(res::kCmdSaveText, [this] { OnSaveScreenText(); },
                   [this](platform::CmdUI& c) { m_doc.OnUpdateSaveScreenText(c); });
    m_commands.add(res::kCmdSaveRtf, [this] { OnSaveRtf(); }, [this](platform::CmdUI& c) { OnUpdateSaveRtf(c); });
    // This command saves nothing: it flips the option and shows it as a check mark.
    m_commands.add(res::kCmdSaveWithLf, [this] { save_lf = save_lf == 0 ? 1 : 0; },
                   [this](platform::CmdUI& c) { c.SetCheck(save_lf != 0 ? 1 : 0); });
}

std::string TextPaneModel::ActiveFolder() const { return m_doc.active_side == 2 ? m_doc.cur_dir_2 : m_doc.cur_dir_1; }

// Returns 0 once saved and -1 when cancelled, refused or failed. PDF and picture names leave
// through their own writers, which skip AfterSavedUnderName, so the pane keeps its shown path and
// its unsaved state.
int TextPaneModel::OnSaveAs() {
    const bool modified = m_control.GetModify();
    std::string name = m_doc.SwitchCipheredName(WorkName(), 1);
    // Offers the listed file's name with the work file's extension: "pdftmp.jpg" shown for
    // "C:\a\doc.pdf" becomes "C:\a\doc.jpg".
    if (isWorkFileName(name)) name = CPkdDoc::SplitPath(m_doc.ActivePath(), 6) + "." + name.substr(name.size() - 3);
    // A schedule is saved under its own name without a dialog, and below it is kept away from the
    // picture and RTF routes.
    const bool schedule = platform::endsWithIgnoringAsciiCase(name, ".sch");
    if (!schedule) {
        if (name.empty()) name = ActiveFolder() + "\\temp.txt";
        if (!AskSaveAsName(name)) {
            m_control.SetModify(modified);
            return -1;
        }
    }
    const int type = m_doc.FileTypeOfName(name);
    m_control.SetModify(modified);
    if (type == convert::kKindPdf) return SaveAsPdf(name);
    if (convert::isImageKind(type) && view_sub_mode == 0 && !schedule) return SaveAsPicture(name, type);
    const int mode = schedule || m_doc.fsover == 0 ? 1 : 0;
    // Form 0 lets the worker stage the control's RTF; form 1 has the control read back as text, so
    // a rich-text name chosen in the source view gets the source itself.
    const int form = type == convert::kKindRichText && view_sub_mode == 0 && !schedule ? 0 : 1;
    // The worker reports success as 1, the reverse of this method's 0.
    if (SaveWorker(name, mode, form) != 1) {
        m_control.SetModify(modified);
        return -1;
    }
    AfterSavedUnderName(name);
    return 0;
}

// name carries the suggestion in and the choice out. It may have changed even when the result is
// false, so callers must drop it then.
bool TextPaneModel::AskSaveAsName(std::string& name) {
    if (!m_doc.save_dialogs) return false;
    // A path on an FTP drive is asked for as a plain line of text, not through the file dialog.
    if (m_doc.FtpDriveOfPath(name) != 0) {
        return m_doc.save_dialogs->AskLine(res::LoadString(res::kStrNewFileName), name) && !name.empty();
    }
    if (view_sub_mode == 1) name = CPkdDoc::SplitPath(name, 6) + ".txb";
    if (!m_doc.save_dialogs->AskSaveFileName(name, saveAsFilter(view_kind)) || name.empty()) return false;
    name = m_doc.SwitchCipheredName(name, 1);
    return true;
}

// Makes the saved file the pane's own. Clearing the slot's bit, 1 << 3 for slot 3, drops its
// unsaved mark; update_mode must be set before the views are told to update.
void TextPaneModel::AfterSavedUnderName(const std::string& name) {
    m_control.SetModify(false);
    slot_dirty &= ~(1 << m_doc.text_slot);
    shown_path = name;
    m_doc.update_mode = doc::kUpdateListRebuild;
    m_doc.UpdateAllViews();
}

void TextPaneModel::OnSaveOverwrite() {
    if (!m_doc.ShowsAFile()) return;
    if (platform::endsWithIgnoringAsciiCase(shown_path, "rtzx")) {
        SaveRtzWithPictures();
        return;
    }
    if (m_doc.list_split == doc::kLayoutKeysOff || m_doc.fsover) {
        // Cleared before the call because OnSaveAs derives its save mode from fsover: it now sees
        // 0 and passes mode 1.
        if (m_doc.fsover == kFsoverOnce) m_doc.fsover = 0;
        OnSaveAs();
        return;
    }
    const std::string name = WorkName();
    if (SaveWorker(name, 1, 0) != 1) m_control.SetModify(true);
    if (platform::endsWithIgnoringAsciiCase(name, ".rtz")) {
        m_doc.update_mode = doc::kUpdateListRebuild;
        m_doc.UpdateAllViews();
    }
}

void TextPaneModel::OnUpdateSaveOverwrite(platform::CmdUI& c) {
    using namespace convert;
    // The shown picture's writers are not reached from the pane yet: the
    // picture kinds stay off.
    const bool shownKind = view_sub_mode == 0 && isOneOf(view_kind, {kKindRichText, kKindText, kKindFormattedText,
                                                                     kKindCsv, kKindKeyMacro, kKindUnknown});
    // Sub mode 2 is the source view, where HTML and XML can be saved too. In the hexadecimal view,
    // sub mode 1, both tests fail and the command is off.
    const bool sourceKind = view_sub_mode == 2 && isOneOf(view_kind, {kKindRichText, kKindHtml, kKindFormattedText, kKindXml});
    c.Enable(m_doc.ShowsAFile() && (shownKind || sourceKind));
}

void TextPaneModel::OnSaveScreenText() {
    std::string name = shown_path.empty() ? ActiveFolder() + "\\temp.txt"
                       : view_sub_mode == 2 ? shown_path
                                            : m_doc.TextSaveName(shown_path);
    if (!m_doc.save_dialogs || !m_doc.save_dialogs->AskSaveFileName(name, kScreenTextFilter) || name.empty()) return;
    // Form 1 asks for text even under a rich-text name, though a table page is still staged as RTF
    // there. The pane goes on showing its old path, as this is a copy.
    SaveWorker(name, 0, 1);
}

void TextPaneModel::OnSaveRtf() {
    const std::string known = WorkName();
    // "C:\a\note.txt" is offered as "C:\a\note.rtf".
    std::string name = known.empty() ? ActiveFolder() + "\\temp.rtf" : CPkdDoc::SplitPath(known, 6) + ".rtf";
    if (!m_doc.save_dialogs || !m_doc.save_dialogs->AskSaveFileName(name, kRtfFilter) || name.empty()) return;
    if (SaveWorker(name, 2, 0) != 1) {
        m_control.SetModify(true);
        return;
    }
    // From here on the pane stands on the new file, so a later overwrite goes there and not to the
    // source.
    AfterSavedUnderName(name);
}

void TextPaneModel::OnUpdateSaveRtf(platform::CmdUI& c) {
    using namespace convert;
    // Unlike the overwrite save, this leaves out CSV and the source view.
    c.Enable(m_doc.ShowsAFile() && view_sub_mode == 0 &&
             isOneOf(view_kind, {kKindRichText, kKindText, kKindFormattedText, kKindKeyMacro, kKindUnknown}));
}
