#pragma once
// CNetLoginDlg (template 172 "ネットワーク設定"): the user name and the
// password a network share asks for; the password is hidden input.

#include "app/template_dialog.h"

class CNetLoginDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CNetLoginDlg(QWidget* parent = nullptr);

    std::string m_user;      // edit 1011
    std::string m_password;  // edit 1090, hidden input

protected:
    void DoDataExchange(DataExchange& dx) override;
};
