#pragma once
// CSearchReplaceDlg (template 166 "検索・置換"): the text pane's modeless
// find and replace. AttachView gives it the pane's find-and-replace call;
// without replace mode it hides the replacement and the replace buttons.
// Each operation reads the controls and calls the pane with the operation
// (1 find, 2 replace and find next, 3 replace all), the flags (1 match
// case, 2 whole words, 4 downward), the find text and the replacement.
//
// A token button inserts its token into the field the user last put the
// focus in (by click or key); before the user chose a field, or after a
// data exchange, it inserts nothing.

#include "app/template_dialog.h"
#include "textview/search_dialog_host.h"

#include <QPointer>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

class CSearchReplaceDlg : public TemplateDialog {
    Q_OBJECT
public:
    using FindReplaceCall = std::function<void(int operation, int flags, const std::string& find,
                                               const std::string& replacement)>;

    explicit CSearchReplaceDlg(QWidget* parent = nullptr);

    // Stores the pane's call and hides what replace mode alone shows.
    void AttachView(FindReplaceCall view);

    QWidget* m_replaceLabel;        // static 1194
    QLineEdit* m_replaceEdit;       // edit 1037
    QLineEdit* m_findEdit;          // edit 1102
    QPushButton* m_replaceAllButton;   // 4
    QPushButton* m_replaceNextButton;  // 3
    QPushButton* m_findDownButton;     // 33089
    QPushButton* m_findUpButton;       // 33088
    QRadioButton* m_upRadio;        // 1100
    QRadioButton* m_downRadio;      // 1088
    std::string m_findText;         // at most 255 characters
    std::string m_replaceText;      // at most 255 characters
    int m_up = 0;     // 0 while upward is selected, -1 otherwise
    int m_down = 1;   // 0 while downward is selected
    int m_wholeWords = 0;
    int m_matchCase = 0;
    int m_replaceMode = 0;
    int m_lastOp = 0;     // edit 1038
    int m_lastFocus = 0;  // 1 find, 2 replacement, 0 none

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSetFocusItem(int id) override;

private:
    void SelectDirection(bool downward);
    void RunOperation(int operation);
    void InsertToken(const char* token);

    FindReplaceCall m_view;
};

// The text pane's dialogs: each OpenSearchDialog makes a new modeless
// CSearchReplaceDlg over the pane, filled from the fields, and places it
// 30 pixels in from the pane's right edge (150 pixels higher when its top
// lies below 200). A dialog closed with its close button is deleted.
class CSearchDialogs : public textview::SearchDialogHost {
public:
    explicit CSearchDialogs(QWidget* pane = nullptr) : m_pane(pane) {}
    void SetPane(QWidget* pane) { m_pane = pane; }

    void OpenSearchDialog(const textview::SearchDialogFields& fields, textview::FindReplaceCall call) override;
    bool OpenDialogFields(textview::SearchDialogFields* fields) const override;
    // The dialog opened last, while it exists.
    CSearchReplaceDlg* LastDialog() const { return search_dlg; }

private:
    QWidget* m_pane;
    QPointer<CSearchReplaceDlg> search_dlg;
};
