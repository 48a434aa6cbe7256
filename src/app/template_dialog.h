#pragma once
// The base of the dialog boxes: a modal (or modeless) dialog built from its
// template (res/dialog_table.h) with the framework's data exchange. The
// caller fills the members, runs DoModal and reads the members after OK.
//
// DoModal runs the exchange into the controls, OnInitDialog, then the
// dialog. OK (control 1) runs the exchange out of the controls and closes
// only when every check passed; a check that fails shows the framework's
// message, puts the focus on the control and keeps the dialog open.
// Cancel (control 2) closes without the exchange. Other buttons call
// OnCommand with their id.
//
// Texts are Shift-JIS on the members' side.

#include "platform/win_types.h"
#include "platform/ui/dialog_layout.h"

#include <QDialog>

#include <optional>
#include <string>

class TemplateDialog;

// One run of the data exchange: `save` reads the controls into the
// members, otherwise the members are written into the controls. After the
// first failed check the remaining steps do nothing.
class DataExchange {
public:
    DataExchange(TemplateDialog& dialog, bool save) : m_dialog(dialog), m_save(save) {}
    bool saving() const { return m_save; }
    bool failed() const { return m_failed; }

    void Text(int id, std::string& value);
    // A number: a text that is no integer fails with the framework's message.
    void Int(int id, int& value);
    // After Int: fails with the range message when value is outside min..max.
    void MinMax(int id, int value, int min, int max);
    void Check(int id, int& value);
    // Limits what can be typed into an edit.
    void MaxChars(int id, int count);

private:
    void Fail(int id, const std::string& message);

    TemplateDialog& m_dialog;
    bool m_save;
    bool m_failed = false;
};

// The text and background colours a control is painted with; an empty
// one keeps the style's.
struct ControlColours {
    std::optional<COLORREF> text;
    std::optional<COLORREF> back;
};

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    // IDOK and IDCANCEL, as the framework's DoModal returns them.
    int DoModal();
    // The steps of DoModal before the dialog runs; a test that shows the
    // dialog itself calls it first.
    void InitDialog();
    // Runs the data exchange; false when a check failed (save only).
    bool UpdateData(bool save);

    QWidget* GetDlgItem(int id) const { return m_layout.item(id); }
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, int checked);
    const platform::ui::DialogLayout& layout() const { return m_layout; }

    virtual void OnOK();
    virtual void OnCancel();
    // Esc and the close box cancel as Cancel does.
    void reject() override { OnCancel(); }

protected:
    TemplateDialog(int templateId, QWidget* parent);

    virtual void DoDataExchange(DataExchange& dx) = 0;
    virtual void OnInitDialog() {}
    // A button other than OK and Cancel.
    virtual void OnCommand(int id) { (void)id; }
    // The user put the focus into an edit (a click or a key).
    virtual void OnSetFocusItem(int id) { (void)id; }
    // The colours of a control (the framework's control-colour message).
    virtual ControlColours CtlColor(int id) const {
        (void)id;
        return {};
    }
    // Paints every control again with the colours CtlColor gives.
    void RefreshColours();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::ui::DialogLayout m_layout;
    bool m_tabbedAway = false;  // a control lost the focus to Tab just now
};
