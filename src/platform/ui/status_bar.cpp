/*
 * Keeps one label per text in the order given, and that position is the index the other calls
 * take. Texts come in and go out as Shift-JIS and are held by the labels as Qt strings.
 */
#include "platform/ui/status_bar.h"

#include "platform/ui/qt_text.h"

#include <QFontMetrics>
#include <QLabel>

platform::ui::StatusBar* g_status_bar = nullptr;

namespace platform::ui {

StatusBar::StatusBar(const std::vector<std::string>& paneTexts, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (std::size_t i = 0; i < paneTexts.size(); ++i) {
        auto* label = new QLabel(toQString(paneTexts[i]), this);
        if (i == 0) {
            addWidget(label, 1);
        } else {
            // Permanent widgets stand at the right end, where temporary messages do not cover
            // them. The first text fixes the least width, so a shorter one set later does not
            // shrink the pane.
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(label->text()) + 8);
            addPermanentWidget(label);
        }
        m_panes.push_back(label);
    }
}

bool StatusBar::SetPaneText(int index, std::string_view sjis) {
    if (index < 0 || index >= PaneCount()) return false;
    m_panes[static_cast<std::size_t>(index)]->setText(toQString(sjis));
    return true;
}

std::string StatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= PaneCount()) return {};
    return fromQString(m_panes[static_cast<std::size_t>(index)]->text());
}

RECT StatusBar::GetItemRect(int index) const {
    if (index < 0 || index >= PaneCount()) return {};
    const QLabel* pane = m_panes[static_cast<std::size_t>(index)];
    const QPoint at = pane->mapTo(this, QPoint(0, 0));
    return RECT{at.x(), at.y(), at.x() + pane->width(), at.y() + pane->height()};
}

}  // namespace platform::ui
