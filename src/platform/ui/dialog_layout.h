#pragma once
// Builds a dialog from its template: the caption, the template font, the
// controls at their places. Dialog units become pixels by the font, as the
// framework converts them: across, a quarter of the font's average
// character width (the width of the 52 Latin letters, halved and rounded,
// over 26); down, an eighth of its line height.
//
// Controls by kind: a static text is a QLabel, an edit a QLineEdit (a
// QPlainTextEdit when multi-line), a button a QPushButton, a check box a
// QCheckBox, a radio button a QRadioButton that is its own group (the
// dialog sets the checks), a group box a QGroupBox. Hidden input is the
// password echo mode, which never shows the text and refuses copying it.

#include "platform/dialog_template.h"

#include <QFont>
#include <QRect>

#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace platform::ui {

// The dialogs' font: the template face at the template size.
QFont dialogFont();

class DialogLayout {
public:
    // Creates every control of `tmpl` as a child of `dialog` and sizes the
    // dialog to the template.
    DialogLayout(QDialog& dialog, const DialogTemplate& tmpl);

    // The control with this id (the first, when several share it); null
    // for an id the template lacks.
    QWidget* item(int id) const;
    // Every control that has an id, in template order.
    const std::vector<std::pair<int, QWidget*>>& items() const { return m_items; }
    // A rectangle of dialog units in pixels.
    QRect toPixels(int x, int y, int cx, int cy) const;
    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }

private:
    QWidget* create(QDialog& dialog, const DialogItem& item);

    int m_baseX = 8;
    int m_baseY = 16;
    std::vector<std::pair<int, QWidget*>> m_items;
};

}  // namespace platform::ui
