/*
 * Turns a dialog template into live Qt widgets. The constructor sets the dialog font, measures it
 * to get the base units and only then places the items with them, so font, measurement and
 * placement must stay in that order. Each control is a child of the dialog, which deletes it; the
 * layout keeps plain pointers for lookup by id and owns nothing.
 */
#include "platform/ui/dialog_layout.h"

#include "platform/ui/font_substitutes.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace platform::ui {
namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The centre bit wins when the right bit is set too.
Qt::Alignment alignmentOf(unsigned style) {
    if (style & DialogItem::kCentre) return Qt::AlignHCenter | Qt::AlignVCenter;
    if (style & DialogItem::kRight) return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QWidget* makeEdit(QDialog& dialog, const DialogItem& item) {
    if (item.style & DialogItem::kMultiLine) {
        auto* edit = new QPlainTextEdit(&dialog);
        edit->setReadOnly(item.style & DialogItem::kReadOnly);
        if (item.style & DialogItem::kNoBorder) {
            edit->setFrameShape(QFrame::NoFrame);
            // Without this the viewport would still paint its own background; now the dialog shows
            // through.
            edit->viewport()->setAutoFillBackground(false);
        }
        return edit;
    }
    auto* edit = new QLineEdit(&dialog);
    edit->setReadOnly(item.style & DialogItem::kReadOnly);
    edit->setFrame(!(item.style & DialogItem::kNoBorder));
    edit->setAlignment(alignmentOf(item.style));
    if (item.style & DialogItem::kPassword) edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

QFont dialogFont() {
    // The face's substitute stands behind it, also where the table of
    // substitutes was not filled (tests that build a dialog alone).
    const QString face = fromUtf8(kDialogFontFace);
    QFont font;
    font.setFamilies({face, hostFamilyOf(face)});
    font.setPointSize(kDialogFontPoints);
    return font;
}

DialogLayout::DialogLayout(QDialog& dialog, const DialogTemplate& tmpl) {
    dialog.setWindowTitle(fromUtf8(tmpl.caption));
    dialog.setFont(dialogFont());
    const QFontMetrics metrics(dialog.font());
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding 1 before halving rounds up: 390 pixels of letters give 390 / 26 = 15, and (15 + 1) /
    // 2 = 8.
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = metrics.height();
    for (const DialogItem& item : tmpl.items) {
        QWidget* w = create(dialog, item);
        w->setGeometry(toPixels(item.x, item.y, item.cx, item.cy));
        // An explicit hide is needed, as showing the dialog would otherwise show this child with
        // it.
        if (item.style & DialogItem::kHidden) w->hide();
        // An item with id -1 is created and placed like the others but cannot be looked up.
        if (item.id != -1) m_items.emplace_back(item.id, w);
    }
    dialog.setFixedSize(toPixels(0, 0, tmpl.cx, tmpl.cy).size());
}

QWidget* DialogLayout::create(QDialog& dialog, const DialogItem& item) {
    const QString text = fromUtf8(item.text);
    switch (item.kind) {
    case DialogItem::Static: {
        auto* label = new QLabel(text, &dialog);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case DialogItem::Edit:
        return makeEdit(dialog, item);
    case DialogItem::Button:
    case DialogItem::DefButton: {
        auto* button = new QPushButton(text, &dialog);
        // Qt makes push buttons in a dialog auto-default, so the focused one would take Enter from
        // the template's default button.
        button->setAutoDefault(false);
        button->setDefault(item.kind == DialogItem::DefButton);
        return button;
    }
    case DialogItem::Check:
        return new QCheckBox(text, &dialog);
    case DialogItem::Radio: {
        auto* radio = new QRadioButton(text, &dialog);
        // Qt would otherwise treat all radio buttons under one parent as a single group and
        // uncheck the others.
        radio->setAutoExclusive(false);
        return radio;
    }
    case DialogItem::Group:
        break;
    }
    return new QGroupBox(text, &dialog);
}

QWidget* DialogLayout::item(int id) const {
    for (const auto& [itemId, widget] : m_items)
        if (itemId == id) return widget;
    return nullptr;
}

// Multiplies before dividing to keep precision. With bases 8 and 16, the units (7, 7, 50, 14)
// become the pixels (14, 14, 100, 28).
QRect DialogLayout::toPixels(int x, int y, int cx, int cy) const {
    return QRect(x * m_baseX / 4, y * m_baseY / 8, cx * m_baseX / 4, cy * m_baseY / 8);
}

}  // namespace platform::ui
