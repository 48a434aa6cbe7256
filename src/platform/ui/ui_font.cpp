/*
 * Puts Japanese families ahead in a copy of the application's font; a size of 0 or less changes
 * nothing.
 */
#include "platform/ui/ui_font.h"

#include <QApplication>

namespace platform::ui {

QFont japaneseUiFont(int pointSize) {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    if (pointSize > 0) font.setPointSize(pointSize);
    return font;
}

}  // namespace platform::ui
