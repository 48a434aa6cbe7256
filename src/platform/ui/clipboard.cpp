/*
 * Carries text and pictures between the program and the desktop clipboard, changing encoding and
 * line ends in both directions.
 */
#include "platform/ui/clipboard.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace platform::ui {

void setClipboardText(std::string_view sjis) {
    QString text = toQString(sjis);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(text);
}

std::string clipboardText() {
    QString text = QGuiApplication::clipboard()->text();
    // Existing CR LF pairs become LF first; otherwise the next step would turn "\r\n" into
    // "\r\r\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return fromQString(text);
}

std::string clipboardDib() {
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return {};
    const QByteArray dib = rich_edit::dibFromImage(image);
    // The size is passed because the bitmap holds zero bytes.
    return std::string(dib.constData(), static_cast<std::size_t>(dib.size()));
}

}  // namespace platform::ui
