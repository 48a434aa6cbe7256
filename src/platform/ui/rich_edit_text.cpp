#include "platform/ui/rich_edit_text.h"

#include "platform/sjis.h"
#include "platform/ui/qt_text.h"

#include <algorithm>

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
    auto bytesOf = [](const QString& t) {
        return std::string_view(reinterpret_cast<const char*>(t.utf16()), static_cast<std::size_t>(t.size()) * 2);
    };
    if (!text.contains(QChar::ParagraphSeparator) && !text.contains(QChar::LineSeparator))
        return m_toSjis.convert(bytesOf(text));
    QString mapped = text;
    mapped.replace(QChar::ParagraphSeparator, QChar(u'\r'));
    mapped.replace(QChar::LineSeparator, QChar(0x0B));
    return m_toSjis.convert(bytesOf(mapped));
}

void TextMarks::scan(const QString& text, int base, int from, int to) {
    const QChar* chars = text.constData();
    const int end = std::min(static_cast<int>(text.size()), to);
    for (int i = std::max(0, from); i < end; ++i) {
        const char16_t c = chars[i].unicode();
        if (c == QChar::LineSeparator) softBreaks.push_back(base + i);
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && chars[i + 1].isLowSurrogate())
            surrogates.push_back(base + i);
    }
}

namespace {

void spliceSorted(std::vector<int>& marks, int from, int oldEnd, int delta, const std::vector<int>& fresh) {
    auto first = std::lower_bound(marks.begin(), marks.end(), from);
    auto last = std::upper_bound(first, marks.end(), oldEnd);
    for (auto it = last; it != marks.end(); ++it) *it += delta;
    marks.insert(marks.erase(first, last), fresh.begin(), fresh.end());
}

}  // namespace

void TextMarks::splice(int from, int oldEnd, int delta, const TextMarks& fresh) {
    spliceSorted(surrogates, from, oldEnd, delta, fresh.surrogates);
    spliceSorted(softBreaks, from, oldEnd, delta, fresh.softBreaks);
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
