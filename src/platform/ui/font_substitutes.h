#pragma once
// The Windows face names the settings and the dialog templates use
// ("ＭＳ ゴシック", "ＭＳ 明朝", "Century" and the rest) are kept as they are
// in the settings file; Qt draws them with installed fonts through its
// substitution table, filled here once at start. Substitutes work on every
// platform plugin (offscreen and xcb alike) and need no file in the user's
// font configuration.

#include <QString>

namespace platform::ui {

// Registers the substitutes of every Windows face the program names.
void installWindowsFontSubstitutes();

// The installed family that stands for a Windows face ("" when the face
// has no substitute of ours).
QString hostFamilyOf(const QString& windowsFace);

}  // namespace platform::ui
