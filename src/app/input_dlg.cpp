/*
 * Fills a one-line input dialog and lays it out again on each data exchange, from members the
 * caller sets beforehand. The constructor looks the controls up by number, and the exchange relies
 * on the template holding them.
 */
#include "app/input_dlg.h"

#include "platform/ui/qt_text.h"
#include "res/dialog_table.h"

#include <QLineEdit>
#include <QPushButton>

CInputDlg::CInputDlg(QWidget* parent)
    : TemplateDialog(res::kDlgInput, parent),
      m_okButton(qobject_cast<QPushButton*>(GetDlgItem(1))),
      m_cancelButton(qobject_cast<QPushButton*>(GetDlgItem(2))),
      m_inputEdit(qobject_cast<QLineEdit*>(GetDlgItem(1010))) {}

// m_width starts at 0, so a caller that sets none gets 287; 150 stays 150.
int CInputDlg::EditWidth(int requested) {
    if (requested < 10) return 287;
    return requested > 290 ? 290 : requested;
}

void CInputDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1010, m_input);
    dx.Text(1086, m_prompt);
    m_inputEdit->setGeometry(20, 77, EditWidth(m_width), 23);
    if (!m_caption.empty()) setWindowTitle(platform::ui::toQString(m_caption));
    if (!m_okText.empty()) m_okButton->setText(platform::ui::toQString(m_okText));
    if (!m_cancelText.empty()) m_cancelButton->setText(platform::ui::toQString(m_cancelText));
}
