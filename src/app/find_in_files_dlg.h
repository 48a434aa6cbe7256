#pragma once
// CFindInFilesDlg (template 155 "ファイルから検索"): the search text and
// the options of the lists' search in files. CFindInFilesPrompt is the
// lists' find_prompt over it.

#include "app/template_dialog.h"
#include "filelist/find_prompt.h"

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

// Asks through CFindInFilesDlg, owned by `parent` (may be null).
class CFindInFilesPrompt : public filelist::FindInFilesPrompt {
public:
    explicit CFindInFilesPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    bool AskFindInFiles(filelist::FindRequest& request) override;

private:
    QWidget* m_parent;
};
