/*
 * Asks for a network login in a modal dialog, offering the caller's user name but not its
 * password, and changes both strings only on OK.
 */
#include "app/net_login_dlg.h"

#include "platform/message_box.h"
#include "res/dialog_table.h"

CNetLoginDlg::CNetLoginDlg(QWidget* parent) : TemplateDialog(res::kDlgNetLogin, parent) {}

void CNetLoginDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1011, m_user);
    dx.Text(1090, m_password);
}

bool CNetLoginPrompt::AskLogin(std::string& user, std::string& password) {
    CNetLoginDlg dlg(m_parent);
    dlg.m_user = user;
    if (dlg.DoModal() != platform::IDOK) return false;
    user = dlg.m_user;
    password = dlg.m_password;
    return true;
}
