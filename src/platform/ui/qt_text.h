#pragma once
// Shift-JIS text at the Qt edge: the core's strings become QStrings only here.

#include <QString>

#include <string>
#include <string_view>

namespace platform::ui {

QString toQString(std::string_view sjis);
std::string fromQString(const QString& text);

}  // namespace platform::ui
