#include "platform/ui/rich_edit_text.h"

#include "platform/sjis.h"
#include "platform/ui/qt_text.h"

namespace platform::ui::rich_edit {

QString textIn(std::string_view sjis) {
    std::size_t nul = sjis.find('\0');
    if (nul != std::string_view::npos) sjis = sjis.substr(0, nul);
    QString text = toQString(sjis);
    // One pass in place: QString::replace of CR LF by LF moves the rest of
    // the text once per 1,024 matches, which made loading a 50 MB text
    // spend a quarter of its time moving memory.
    QChar* out = text.data();
    const QChar* in = out;
    const QChar* end = out + text.size();
    while (in < end) {
        const char16_t c = (in++)->unicode();
        if (c == u'\r') {
            if (in < end && in->unicode() == u'\n') ++in;
            *out++ = QChar(u'\n');
        } else {
            *out++ = c == 0x0B ? QChar(QChar::LineSeparator) : QChar(c);
        }
    }
    text.truncate(static_cast<qsizetype>(out - text.constData()));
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
