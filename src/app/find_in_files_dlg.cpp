/*
 * Shows the search text and options in a modal dialog preset from the caller's request, and
 * changes the request only when OK ends the dialog.
 */
#include "app/find_in_files_dlg.h"

#include "platform/message_box.h"
#include "res/dialog_table.h"

CFindInFilesDlg::CFindInFilesDlg(QWidget* parent) : TemplateDialog(res::kDlgFindInFiles, parent) {}

void CFindInFilesDlg::DoDataExchange(DataExchange& dx) {
    // Each control number is tied to one member here, so a new option needs a line here as well as
    // its copies in AskFindInFiles.
    dx.Text(1036, m_text);
    dx.Check(1037, m_matchCase);
    dx.Check(1038, m_acrossLines);
    dx.Check(1039, m_wholeWords);
    dx.Check(1041, m_noConfirm);
    dx.Check(1042, m_searchNames);
}

bool CFindInFilesPrompt::AskFindInFiles(filelist::FindRequest& request) {
    CFindInFilesDlg dlg(m_parent);
    dlg.m_text = request.text;
    dlg.m_matchCase = request.matchCase;
    dlg.m_acrossLines = request.acrossLines;
    dlg.m_wholeWords = request.wholeWords;
    dlg.m_noConfirm = request.noConfirm;
    dlg.m_searchNames = request.searchNames;
    if (dlg.DoModal() != platform::IDOK) return false;
    // Filled by position: the order must match the members of FindRequest.
    request = {dlg.m_text, dlg.m_matchCase, dlg.m_acrossLines, dlg.m_wholeWords, dlg.m_noConfirm, dlg.m_searchNames};
    return true;
}
