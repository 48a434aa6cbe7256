#include "app/net_login_dlg.h"

#include "res/dialog_table.h"

CNetLoginDlg::CNetLoginDlg(QWidget* parent) : TemplateDialog(res::kDlgNetLogin, parent) {}

void CNetLoginDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1011, m_user);
    dx.Text(1090, m_password);
}
