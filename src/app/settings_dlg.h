#pragma once
// CSettingsDlg (template 171): the display settings. Its colour buttons
// change the document's colour members at once (Cancel of the dialog does
// not undo that; the settings command does) and repaint their samples;
// its font buttons pick a face for the four fonts. The fields are filled
// and read by the settings command.

#include "app/template_dialog.h"
#include "doc/settings_ui.h"

class CPkdDoc;

class CSettingsDlg : public TemplateDialog {
    Q_OBJECT
public:
    CSettingsDlg(CPkdDoc& doc, QWidget* parent = nullptr);

    // The colour dialog on `colour` (below 3 starts as black); the choice
    // on OK, the start value on Cancel; a result below 3 becomes 2.
    static COLORREF PickColour(COLORREF colour, QWidget* parent = nullptr);
    // The font dialog on a face (its code "#" or "[pcf]" removed) at
    // `points`, of which only the face can change: mode 9 gives the name
    // only, 1 (the fixed-pitch text font) and 2 the name with its code.
    // The chosen face, or `face` on Cancel.
    static std::string PickFont(const std::string& face, int points, int mode, QWidget* parent = nullptr);
    // A face name less its code suffix, at most 31 bytes.
    static std::string FaceWithoutCode(const std::string& face);

    doc::SettingsFields m_fields;

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id) override;
    ControlColours CtlColor(int id) const override;

private:
    COLORREF& ColourOfItem(int index) const;
    // The panes of the parent window draw again, so the lists show a
    // colour while the dialog is still open.
    void RepaintPanes() const;

    CPkdDoc& m_doc;
};
