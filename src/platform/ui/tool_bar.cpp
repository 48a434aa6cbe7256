/*
 * Makes one action per table entry and ties it to its command id, which is both stored as the
 * action's data and captured by the click and hover connections. An entry with id 0 becomes a
 * separator and starts the next tint group. Later calls find a button by going through the actions
 * and comparing ids. The router is held by reference, so it must outlive the toolbar.
 */
#include "platform/ui/tool_bar.h"

#include "platform/ui/command_router.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/ui_font.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

namespace platform::ui {
namespace {

QString textOf(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A 16-pixel icon: the glyph in dark ink on a square whose tint follows
// the button's group in the table, so neighbouring groups read apart.
QIcon drawIcon(std::string_view glyph, int group) {
    static constexpr QRgb kTints[] = {0xD8E4F8, 0xE0F0D8, 0xF8E8D0, 0xF0DCF0, 0xD8F0F0, 0xF8F0C8, 0xE8E0D8, 0xE4E4E4};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x60, 0x70, 0x90));
    // Groups beyond the eight tints start over: group 8 looks like group 0.
    p.setBrush(QColor::fromRgb(kTints[group % std::size(kTints)]));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = japaneseUiFont();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x20, 0x40));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, textOf(glyph));
    return QIcon(pixmap);
}

}  // namespace

ToolBar::ToolBar(std::span<const platform::ToolbarButton> buttons, const CommandRouter& router, QWidget* parent,
                 std::function<void(int)> hovered)
    : QToolBar(parent), m_router(router), m_hovered(std::move(hovered)) {
    setIconSize(QSize(16, 16));
    setAllowedAreas(Qt::AllToolBarAreas);
    int group = 0;
    for (const platform::ToolbarButton& b : buttons) {
        if (b.id == 0) {
            addSeparator();
            ++group;
            continue;
        }
        QAction* action = addAction(drawIcon(b.glyph, group), textOf(b.tip));
        action->setToolTip(textOf(b.tip));
        action->setData(b.id);
        // Copied so that the lambdas do not refer to the table entry after the loop.
        const int id = b.id;
        connect(action, &QAction::triggered, this, [this, id] { m_router.route(id); });
        // Tests the member because the parameter has been moved from by now.
        if (m_hovered) connect(action, &QAction::hovered, this, [this, id] { m_hovered(id); });
    }
}

void ToolBar::leaveEvent(QEvent* event) {
    QToolBar::leaveEvent(event);
    if (m_hovered) m_hovered(0);
}

QAction* ToolBar::button(int id) const {
    for (QAction* action : actions())
        if (commandIdOf(*action) == id) return action;
    return nullptr;
}

bool ToolBar::HideButton(int id, bool hide) {
    QAction* action = button(id);
    if (!action) return false;
    action->setVisible(!hide);
    return true;
}

// Reads the action's own flag, so hiding the whole toolbar does not count. An id without a button
// gives false.
bool ToolBar::IsButtonHidden(int id) const {
    QAction* action = button(id);
    return action && !action->isVisible();
}

int ToolBar::ButtonCount() const {
    int n = 0;
    for (QAction* action : actions())
        if (commandIdOf(*action) != 0) ++n;
    return n;
}

void ToolBar::refresh() {
    for (QAction* action : actions()) applyCommandState(*action, m_router);
}

}  // namespace platform::ui
