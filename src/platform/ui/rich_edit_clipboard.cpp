// Cut, copy and paste. What the control copies carries plain text and our
// RTF; a selection that is one picture also carries the image, which other
// programs see as a bitmap. A paste prefers RTF, then an image (inserted
// as one picture position), then plain text.
#include "platform/ui/rich_edit_ctrl.h"

#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_picture.h"
#include "platform/ui/rtf_reader.h"
#include "platform/ui/rtf_writer.h"

#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::ui {

namespace {

const QString kRtfMime = QStringLiteral("text/rtf");

}  // namespace

// QTextEdit's own cut, copy and paste call back into the virtual mime data methods below, which
// decide the formats.
void CRichEditCtrl::Cut() { cut(); }

void CRichEditCtrl::Copy() { copy(); }

void CRichEditCtrl::Paste() { paste(); }

QMimeData* CRichEditCtrl::createMimeDataFromSelection() const {
    QTextCursor c = textCursor();
    auto* mime = new QMimeData;
    QString text = c.selectedText();
    // selectedText marks paragraph and line breaks with Unicode separators, which other programs
    // would not take as newlines.
    text.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    text.replace(QChar::LineSeparator, QChar(u'\n'));
    mime->setText(text);
    std::string rtf = rtf::writeRtf(*document(), c.selectionStart(), c.selectionEnd(), m_defaultChar);
    mime->setData(kRtfMime, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    if (c.selectionEnd() - c.selectionStart() == 1) {
        QTextCursor one(document());
        // A cursor's charFormat describes the character before it, so the cursor goes to the end
        // of the one-position selection.
        one.setPosition(c.selectionEnd());
        if (auto picture = rich_edit::pictureOf(one.charFormat())) {
            QImage image = rich_edit::decodePicture(*picture);
            if (!image.isNull()) mime->setImageData(image);
        }
    }
    return mime;
}

// Must accept the same formats that insertFromMimeData handles.
bool CRichEditCtrl::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(kRtfMime) || source->hasImage() || source->hasText();
}

void CRichEditCtrl::insertFromMimeData(const QMimeData* source) {
    if (source->hasFormat(kRtfMime)) {
        QByteArray rtf = source->data(kRtfMime);
        streamInRtf(std::string(rtf.constData(), static_cast<std::size_t>(rtf.size())), true);
    } else if (source->hasImage()) {
        // The image becomes DIB bytes, so pasted pictures take the same way in as InsertDib's
        // other callers.
        QByteArray dib = rich_edit::dibFromImage(qvariant_cast<QImage>(source->imageData()));
        InsertDib(std::string(dib.constData(), static_cast<std::size_t>(dib.size())));
    } else if (source->hasText()) {
        // TRUE keeps the paste undoable. The text passes through Shift-JIS on its way in.
        ReplaceSel(fromQString(source->text()), TRUE);
    }
}

bool CRichEditCtrl::InsertDib(const std::string& dib) {
    rich_edit::Picture picture;
    picture.kind = rich_edit::PictureKind::Dib;
    picture.data = QByteArray(dib.data(), static_cast<qsizetype>(dib.size()));
    // A trial decode comes before any edit, so unreadable data returns false with the text and
    // selection untouched.
    if (rich_edit::decodePicture(picture).isNull()) return false;
    QTextCursor c = textCursor();
    // The edit block joins removal and insertion into one undo step.
    c.beginEditBlock();
    c.removeSelectedText();
    rich_edit::insertPicture(c, picture);
    c.endEditBlock();
    // textCursor returned a copy, so the widget's own cursor must be set from it.
    setTextCursor(c);
    return true;
}

}  // namespace platform::ui
