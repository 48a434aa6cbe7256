/*
 * Converts between Shift-JIS and Qt's UTF-16 strings, passing explicit lengths both ways so that
 * neither direction relies on a terminator at the Qt side.
 */
#include "platform/ui/qt_text.h"

#include "platform/encoding.h"

namespace platform::ui {

QString toQString(std::string_view sjis) {
    std::u16string u = sjisToUtf16(sjis);
    return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

std::string fromQString(const QString& text) {
    return utf16ToSjis(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<std::size_t>(text.size())));
}

}  // namespace platform::ui
