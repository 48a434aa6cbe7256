#pragma once
// CFindInFilesDlg (template 155 "ファイルから検索"): the search text and
// the options of the lists' search in files.

#include "app/template_dialog.h"

class CFindInFilesDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CFindInFilesDlg(QWidget* parent = nullptr);

    std::string m_text;     // edit 1036
    int m_matchCase = 0;    // check 1037
    int m_acrossLines = 0;  // check 1038
    int m_wholeWords = 0;   // check 1039
    int m_noConfirm = 0;    // check 1041
    int m_searchNames = 0;  // check 1042

protected:
    void DoDataExchange(DataExchange& dx) override;
};
