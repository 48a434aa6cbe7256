/*
 * Asks for the cipher key code in a modal dialog that starts with an empty code, and changes the
 * caller's code only on OK.
 */
#include "app/key_code_dlg.h"

#include "platform/message_box.h"
#include "res/dialog_table.h"

CKeyCodeDlg::CKeyCodeDlg(QWidget* parent) : TemplateDialog(res::kDlgKeyCode, parent) {}

void CKeyCodeDlg::DoDataExchange(DataExchange& dx) { dx.Text(1011, m_keyCode); }

bool CKeyCodePrompt::AskKeyCode(std::string& code) {
    CKeyCodeDlg dlg(m_parent);
    if (dlg.DoModal() != platform::IDOK) return false;
    code = dlg.m_keyCode;
    return true;
}
