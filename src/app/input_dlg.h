#pragma once
// CInputDlg (template 135 "入力"): a one-line input under a prompt text.
// Each data exchange also lays the dialog out: the input edit at 20,77
// pixels, 23 high, m_width wide (below 10: 287, above 290: 290), and the
// caption and button texts replace the template's when they are set.

#include "app/template_dialog.h"

class QLineEdit;
class QPushButton;

class CInputDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CInputDlg(QWidget* parent = nullptr);

    QPushButton* m_okButton;      // control 1
    QPushButton* m_cancelButton;  // control 2
    QLineEdit* m_inputEdit;       // control 1010
    std::string m_input;          // edit 1010
    std::string m_prompt;         // edit 1086, read-only
    int m_width = 0;              // the input edit's width in pixels
    std::string m_caption;
    std::string m_okText;
    std::string m_cancelText;

    // The edit width a requested width gives.
    static int EditWidth(int requested);

protected:
    void DoDataExchange(DataExchange& dx) override;
};
