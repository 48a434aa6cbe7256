#include "platform/ui/rich_edit_text.h"

#include "platform/sjis.h"
#include "platform/ui/qt_text.h"

namespace platform::ui::rich_edit {

QString textIn(std::string_view sjis) {
    std::size_t nul = sjis.find('\0');
    if (nul != std::string_view::npos) sjis = sjis.substr(0, nul);
    QString text = toQString(sjis);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    text.replace(QChar(0x0B), QChar::LineSeparator);
    return text;
}

std::string SjisEncoder::encode(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    bool ascii = true;
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (u >= 0x80 && u != QChar::ParagraphSeparator && u != QChar::LineSeparator) {
            ascii = false;
            break;
        }
        out += u == QChar::ParagraphSeparator ? '\r' : u == QChar::LineSeparator ? '\x0b' : static_cast<char>(u);
    }
    if (ascii) return out;
    QString mapped = text;
    mapped.replace(QChar::ParagraphSeparator, QChar(u'\r'));
    mapped.replace(QChar::LineSeparator, QChar(0x0B));
    return m_toSjis.convert(std::string_view(reinterpret_cast<const char*>(mapped.utf16()),
                                             static_cast<std::size_t>(mapped.size()) * 2));
}

std::size_t cutAtChar(std::string_view sjis, std::size_t max) {
    std::size_t i = 0;
    while (i < sjis.size()) {
        std::size_t len = charLength(sjis, i);
        if (i + len > max) break;
        i += len;
    }
    return i;
}

}  // namespace platform::ui::rich_edit
