#pragma once
// CKeyCodeDlg (template 136 "暗号化キーコード入力"): the cipher key code, in
// hidden input. CKeyCodePrompt is the document's key_prompt over it.

#include "app/template_dialog.h"
#include "doc/cipher_key_prompt.h"

class CKeyCodeDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CKeyCodeDlg(QWidget* parent = nullptr);

    std::string m_keyCode;  // edit 1011, hidden input

protected:
    void DoDataExchange(DataExchange& dx) override;
};

// Asks through CKeyCodeDlg, owned by `parent` (may be null).
class CKeyCodePrompt : public doc::CipherKeyPrompt {
public:
    explicit CKeyCodePrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    bool AskKeyCode(std::string& code) override;

private:
    QWidget* m_parent;
};
