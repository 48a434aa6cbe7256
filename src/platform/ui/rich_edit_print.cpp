// The format-range service: characters [a, b) laid out for the printer's
// painter inside a rectangle, as on screen, and the first character that
// did not fit.
#include "platform/ui/rich_edit_ctrl.h"

#include "platform/ui/rich_edit_picture.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace platform::ui {

namespace {

// Of a document laid out to `height`: the height the whole lines take and
// the position of the first line below it (-1 when everything fits).
std::pair<double, int> fittingLines(QTextDocument& doc, double height) {
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    double fit = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QRectF rect = layout->blockBoundingRect(b);
        const QTextLayout* tl = b.layout();
        for (int i = 0; tl && i < tl->lineCount(); ++i) {
            QTextLine line = tl->lineAt(i);
            double bottom = rect.top() + line.y() + line.height();
            if (bottom > height) return {fit, b.position() + line.textStart()};
            fit = bottom;
        }
    }
    return {fit, -1};
}

}  // namespace

long CRichEditCtrl::FormatRange(const FORMATRANGE& fr, BOOL bDisplay) const {
    long len = textLength();
    long a = std::clamp<long>(fr.chrg.cpMin, 0, len);
    long b = fr.chrg.cpMax < 0 || fr.chrg.cpMax > len ? len : std::max(a, fr.chrg.cpMax);
    if (!fr.hdc || !fr.hdc->device() || a >= b) return b;
    QPaintDevice* device = fr.hdc->device();
    double sx = device->logicalDpiX() / 1440.0, sy = device->logicalDpiY() / 1440.0;
    QRectF rect(fr.rc.left * sx, fr.rc.top * sy, (fr.rc.right - fr.rc.left) * sx, (fr.rc.bottom - fr.rc.top) * sy);

    std::unique_ptr<QTextDocument> copy(document()->clone());
    rich_edit::copyPictureResources(*document(), *copy);
    int qtA = toQtPos(a);
    QTextCursor cut(copy.get());
    cut.setPosition(toQtPos(b));
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.setPosition(0);
    cut.setPosition(qtA, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    // Laid out for the device itself, so fonts and pictures scale to it.
    copy->documentLayout()->setPaintDevice(device);
    copy->setDocumentMargin(0);
    copy->setTextWidth(rect.width());

    auto [fitHeight, firstOut] = fittingLines(*copy, rect.height());
    if (bDisplay && fitHeight > 0) {
        // Lines that do not fit are removed, not just clipped: a clipped
        // line would still be text of the page for a PDF reader.
        if (firstOut >= 0) {
            cut.setPosition(firstOut);
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
        QPainter& p = *fr.hdc;
        p.save();
        p.translate(rect.topLeft());
        QRectF clip(0, 0, rect.width(), fitHeight);
        p.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&p, ctx);
        p.restore();
    }
    return firstOut < 0 ? b : fromQtPos(qtA + firstOut);
}

}  // namespace platform::ui
