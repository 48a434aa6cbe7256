// Every item of the real frame's menu bar and toolbar reaches a handler:
// with a list or the text pane active, the command router finds a target
// whose command map holds the item's id with a handler and an update
// handler. An item that nothing handles would stay disabled for good, and
// one without an update handler would stay enabled even where it does
// nothing.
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

#include <map>
#include <string>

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

    // The rows "  id text" of the items `pick` selects.
    template <typename Pick> std::string Rows(Pick pick) {
        std::string rows;
        for (const auto& [id, text] : items)
            if (pick(id)) rows += "  " + std::to_string(id) + " " + text + "\n";
        return rows;
    }

    CPkdApp app{{}, ""};
    std::map<int, std::string> items;
    std::map<int, bool> handled, updated;
};

TEST_F(MenuWalkFrame, EveryMenuItemAndToolbarButtonReachesAHandler) {
    Walk();
    EXPECT_EQ(Rows([&](int id) { return !handled[id]; }), "") << "items no target handles";
}

TEST_F(MenuWalkFrame, EveryHandledItemHasAnUpdateHandler) {
    Walk();
    EXPECT_EQ(Rows([&](int id) { return handled[id] && !updated[id]; }), "") << "items handled without an update handler";
}

}  // namespace
