#pragma once
// The toolbar built from a toolbar table (res/toolbar_table.h): one button
// per command id with its tooltip and an icon of our own drawing (the
// table's glyph on a tinted square). A click routes the id; refresh() runs
// the update pass; buttons are hidden and shown by id, as the toolbar's
// hide-button message does. It can be docked on any side of its window.

#include "platform/resource_tables.h"

#include <QToolBar>

#include <functional>
#include <span>

namespace platform::ui {

class CommandRouter;

class ToolBar : public QToolBar {
    Q_OBJECT
public:
    // `hovered`, when set, gets the id of the button the pointer rests on,
    // and 0 when the pointer leaves the toolbar (the fly-by help).
    ToolBar(std::span<const platform::ToolbarButton> buttons, const CommandRouter& router, QWidget* parent = nullptr,
            std::function<void(int)> hovered = {});

    // TB_HIDEBUTTON: false when the toolbar has no such button.
    bool HideButton(int id, bool hide);
    bool IsButtonHidden(int id) const;
    // The number of buttons (separators not counted).
    int ButtonCount() const;
    // Sets each button's enable and check state from the update handlers.
    void refresh();

protected:
    void leaveEvent(QEvent* event) override;

private:
    QAction* button(int id) const;

    const CommandRouter& m_router;
    std::function<void(int)> m_hovered;
};

}  // namespace platform::ui
