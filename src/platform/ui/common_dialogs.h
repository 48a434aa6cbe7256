#pragma once
// The common dialogs: the colour, font and file dialogs, with the Windows
// notions their callers use (COLORREF colours, Shift-JIS face names and
// system paths). Qt's own dialogs serve (never a desktop's native one, so
// they behave alike everywhere and tests can drive them); each runs modal
// and says whether the user chose OK.

#include "platform/win_types.h"

#include <string>

class QWidget;

namespace platform::ui {

// Opens the colour dialog on `colour`; on OK stores the choice there.
bool ChooseColour(QWidget* parent, COLORREF& colour);

// A font as the font dialog starts on it and returns it.
struct FontChoice {
    std::string face;  // Shift-JIS face name (a Windows name or an installed family)
    int points = 12;
    // Set by the dialog on OK: the Windows character set and the pitch and
    // family byte of the chosen font.
    BYTE charset = 1;
    int pitchAndFamily = 0;
};

// Opens the font dialog for screen fonts; on OK stores the chosen face, its
// character set and pitch and family in `font` (the size stays as given).
// A face whose substitute was chosen keeps its Windows name.
bool ChooseFont(QWidget* parent, FontChoice& font);

// The file dialogs on system paths: `path` gives the start folder and name
// and receives the chosen file; `filter` is a Qt name filter ("Text (*.txt)").
bool GetOpenFileName(QWidget* parent, const std::string& caption, std::string& path, const std::string& filter);
bool GetSaveFileName(QWidget* parent, const std::string& caption, std::string& path, const std::string& filter);

}  // namespace platform::ui
