#include "app/find_in_files_dlg.h"

#include "res/dialog_table.h"

CFindInFilesDlg::CFindInFilesDlg(QWidget* parent) : TemplateDialog(res::kDlgFindInFiles, parent) {}

void CFindInFilesDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1036, m_text);
    dx.Check(1037, m_matchCase);
    dx.Check(1038, m_acrossLines);
    dx.Check(1039, m_wholeWords);
    dx.Check(1041, m_noConfirm);
    dx.Check(1042, m_searchNames);
}
