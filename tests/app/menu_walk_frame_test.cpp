// The real frame's menu bar and toolbar with a list or the text pane
// active: an item no target handles shows disabled when its menu opens,
// and the text pane's display, history and view commands each reach a
// handler with an update handler.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "platform/ui/command_router.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/tool_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The command items below `menu` and its submenus, by id, with their text.
void collectMenuItems(const QMenu& menu, std::map<int, std::string>& items) {
    for (const QAction* action : menu.actions()) {
        if (action->menu()) collectMenuItems(*action->menu(), items);
        else if (int id = platform::ui::commandIdOf(*action)) items.emplace(id, action->text().toStdString());
    }
}

class MenuWalkFrame : public test::ProgramFixture {
protected:
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }

    // Starts the program and finds, for each item of the menu bar and the
    // toolbar, whether some target handles it and whether the handling
    // target gives it an update handler. The active pane leads the route:
    // each id is looked for with either list and with the text pane in
    // front.
    void Walk() {
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.frame();
        for (const QAction* popup : frame.menuBar()->actions())
            if (popup->menu()) collectMenuItems(*popup->menu(), items);
        ASSERT_FALSE(items.empty());
        for (const QAction* button : frame.tool_bar->actions())
            if (int id = platform::ui::commandIdOf(*button)) items.emplace(id, "toolbar " + button->text().toStdString());
        const std::function<void()> activations[] = {
            [&] { frame.ActivateListPane(0, 0); },
            [&] { frame.ActivateListPane(0, 1); },
            [&] { frame.ActivateTextPane(0); },
        };
        for (const auto& activate : activations) {
            activate();
            const platform::ui::CommandRouter& router = frame.router();
            for (const auto& [id, text] : items) {
                if (!router.handles(id)) continue;
                handled[id] = true;
                if (router.hasUpdateHandler(id)) updated[id] = true;
            }
        }
    }

    CPkdApp app{{}, ""};
    std::map<int, std::string> items;
    std::map<int, bool> handled, updated;
};

// Opening each menu with each pane in front leaves enabled only the items
// some target handles.
TEST_F(MenuWalkFrame, AnItemNoTargetHandlesShowsDisabled) {
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    const std::function<void()> activations[] = {
        [&] { frame.ActivateListPane(0, 0); },
        [&] { frame.ActivateListPane(0, 1); },
        [&] { frame.ActivateTextPane(0); },
    };
    std::string rows;
    for (const auto& activate : activations) {
        activate();
        std::vector<QMenu*> menus;
        for (QAction* popup : frame.menuBar()->actions())
            if (popup->menu()) menus.push_back(popup->menu());
        for (std::size_t i = 0; i < menus.size(); ++i) {
            emit menus[i]->aboutToShow();
            for (QAction* action : menus[i]->actions()) {
                if (action->menu()) menus.push_back(action->menu());
                const int id = platform::ui::commandIdOf(*action);
                if (id != 0 && action->isEnabled() && !frame.router().handles(id))
                    rows += "  " + std::to_string(id) + " " + action->text().toStdString() + "\n";
            }
        }
    }
    EXPECT_EQ(rows, "") << "enabled items no target handles";
}

// The display commands, Back and Forward, undo and redo, the binary and
// source view, the rule option and the release notes.
TEST_F(MenuWalkFrame, TheTextPanesDisplayAndHistoryItemsHaveHandlersAndUpdateHandlers) {
    Walk();
    const int ids[] = {32777, 32778, 32782, 32784, 32786, 32858, 32854, 32808, 32780, 57600,
                       32787, 32788, 33038, 33039, 32818, 32982, 33012};
    ASSERT_TRUE(items.count(32818) && items.count(32787)) << "the view menu and the toolbar are walked";
    std::string rows;
    for (const int id : ids) {
        if (!items.count(id)) continue;  // not every command has an item
        if (!handled[id] || !updated[id]) rows += "  " + std::to_string(id) + " " + items[id] + "\n";
    }
    EXPECT_EQ(rows, "") << "items without a handler or an update handler";
}

}  // namespace
