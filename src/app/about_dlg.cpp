/*
 * Builds the About box from plain Qt widgets and paints its icon at run time, so the icon needs no
 * image file and other callers can ask for it too.
 */
#include "app/about_dlg.h"

#include "platform/ui/ui_font.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

QIcon programIcon() {
    // Two panes side by side over a text page: the program's two lists.
    QPixmap pixmap(32, 32);
    // A new QPixmap starts with undefined contents, so the fill must come before any drawing; it
    // also leaves the margin around the outer frame transparent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x30, 0x40, 0x70));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.drawRect(1, 1, 29, 29);
    p.setBrush(QColor(0xA0, 0xA0, 0xD0));
    p.drawRect(3, 3, 12, 12);
    p.drawRect(16, 3, 12, 12);
    p.setPen(QColor(0x60, 0x60, 0x60));
    // Three text lines, at y = 19, 23 and 27, all inside the outer frame, whose bottom edge lies
    // at y = 30.
    for (int y = 19; y <= 27; y += 4) p.drawLine(4, y, 27, y);
    return QIcon(pixmap);
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Duopan"));
    auto* icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(32, 32));
    auto* text = new QVBoxLayout;
    text->addWidget(new QLabel(QStringLiteral("Duopan Version 3.76c"), this));
    text->addWidget(new QLabel(QStringLiteral("Copyright (C) The Duopan developers"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout(this);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    row->addWidget(buttons, 0, Qt::AlignTop);
    setFont(platform::ui::japaneseUiFont());
}
