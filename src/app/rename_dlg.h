#pragma once
// CRenameDlg (template 133 "ファイル名・属性変更"): a file's name, its
// attribute flags and its time stamp. OK refuses a date field outside its
// range with the framework's range message and keeps the dialog open.
// CRenamePrompt is the list panes' rename_prompt over it.

#include "app/template_dialog.h"
#include "filelist/rename_prompt.h"

class CRenameDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CRenameDlg(QWidget* parent = nullptr);

    std::string m_name;    // edit 1003, multi-line
    int m_archive = 0;     // check 1005
    int m_hidden = 0;      // check 1006
    int m_readOnly = 0;    // check 1004
    int m_system = 0;      // check 1007
    int m_day = 0;         // 1010, 0 to 31
    int m_hour = 0;        // 1012, 0 to 23
    int m_month = 0;       // 1009, 0 to 12
    int m_minute = 0;      // 1013, 0 to 59
    int m_second = 0;      // 1014, 0 to 59
    int m_year = 0;        // 1011, 0 to 3000
    int m_keepAttributes = 0;  // check 1037

protected:
    void DoDataExchange(DataExchange& dx) override;
};

class CRenamePrompt : public filelist::RenamePrompt {
public:
    explicit CRenamePrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    bool AskRename(filelist::RenameFields& fields) override;

private:
    QWidget* m_parent;
};
