#include "platform/ui/clipboard.h"

#include "platform/ui/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform::ui {

void setClipboardText(std::string_view sjis) {
    QString text = toQString(sjis);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(text);
}

std::string clipboardText() {
    QString text = QGuiApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return fromQString(text);
}

}  // namespace platform::ui
