#pragma once
// Dialog templates as data: a caption, a size and the controls, all in
// dialog units (a quarter of the dialog font's average character width
// across, an eighth of its height down), as the resource compiler keeps
// them. The resource folder holds the templates; the window layer builds
// the dialogs from them and scales the units by the dialog's font.

#include <span>
#include <string_view>

namespace platform {

struct DialogItem {
    enum Kind { Static, Edit, Button, DefButton, Check, Radio, Group };
    // Styles; edits scroll horizontally and have a border unless noted.
    enum Style : unsigned {
        kMultiLine = 1,
        kReadOnly = 2,
        kPassword = 4,  // hidden input: the text is never shown in clear
        kNoBorder = 8,
        kCentre = 16,
        kRight = 32,
        kHidden = 64,   // created but not visible
    };
    Kind kind;
    int id;                 // control id; -1 for texts no code reaches
    std::string_view text;  // UTF-8
    short x, y, cx, cy;
    unsigned style = 0;
};

struct DialogTemplate {
    int id;
    std::string_view caption;  // UTF-8
    short cx, cy;
    std::span<const DialogItem> items;
};

// The dialogs' font: every template uses the same face and size.
inline constexpr std::string_view kDialogFontFace = "ＭＳ Ｐゴシック";
inline constexpr int kDialogFontPoints = 9;

}  // namespace platform
