#pragma once
// CNetLoginDlg (template 172 "ネットワーク設定"): the user name and the
// password a network share asks for; the password is hidden input.
// CNetLoginPrompt is the document's login_prompt over it.

#include "app/template_dialog.h"
#include "doc/net_login_prompt.h"

class CNetLoginDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CNetLoginDlg(QWidget* parent = nullptr);

    std::string m_user;      // edit 1011
    std::string m_password;  // edit 1090, hidden input

protected:
    void DoDataExchange(DataExchange& dx) override;
};

// Asks through CNetLoginDlg, owned by `parent` (may be null).
class CNetLoginPrompt : public doc::NetLoginPrompt {
public:
    explicit CNetLoginPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    bool AskLogin(std::string& user, std::string& password) override;

private:
    QWidget* m_parent;
};
