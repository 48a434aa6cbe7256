#pragma once
// The Japanese font of the window texts (menus, toolbar tips, status bar,
// boxes): the IPA Gothic faces the package list installs, with Qt's own
// fallback behind them.

#include <QFont>

namespace platform::ui {

// The user-interface font at `pointSize` points (0 keeps Qt's default size).
QFont japaneseUiFont(int pointSize = 0);

}  // namespace platform::ui
