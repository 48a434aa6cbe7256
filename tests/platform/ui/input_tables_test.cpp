// The key table, the router and the tables built from the resources.
#include "platform/ui/accelerators.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/command_router.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/vk_map.h"
#include "platform/ui/window.h"
#include "platform/vk_codes.h"
#include "res/accelerator_table.h"
#include "res/command_ids.h"
#include "res/menu_table.h"
#include "res/toolbar_table.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::ui;

namespace {

// A command target whose map the test fills.
struct Target : CommandTarget {
    CommandMap& map() { return m_commands; }
};

// Walks the virtual-key codes 1 to 255 and demands an exact inverse. Two codes sharing one Qt key
// would fail here, as the way back can give only one of them.
TEST(VkMapTest, EveryMappedCodeSurvivesTheRoundTrip) {
    int mapped = 0;
    for (int vk = 1; vk < 256; ++vk) {
        const int qt = qtKeyFromVk(vk);
        if (qt == 0) continue;
        ++mapped;
        EXPECT_EQ(vkFromQtKey(qt), vk) << "VK " << vk;
    }
    // Keeps the loop from passing on an empty or nearly empty table, where every code would be
    // skipped.
    EXPECT_GT(mapped, 80);
    EXPECT_EQ(vkFromQtKey(Qt::Key_F11), VK_F11);
    // Qt tells the keypad's Enter (Key_Enter) from Key_Return, while Windows has VK_RETURN for
    // both, so this mapping has no way back.
    EXPECT_EQ(vkFromQtKey(Qt::Key_Enter), VK_RETURN);
    // Qt uses Key_0 for both the digit row and the keypad; the second argument picks the keypad
    // code.
    EXPECT_EQ(vkFromQtKey(Qt::Key_0, true), VK_NUMPAD0);
    EXPECT_EQ(vkFromQtKey(Qt::Key_unknown), 0);
}

// Four targets that write to one log, so the log shows which of them ran and in what order. The
// handlers capture this object's address, so it must stay in place once bind has been called.
struct Targets {
    Target pane, document, frame, app;
    std::vector<std::string> log;
    void bind(Target& t, const char* name, int id) {
        t.map().add(id, [this, name] { log.push_back(name); });
    }
};

// Ids 1 to 3 are each bound in two neighbouring targets, so the log shows which one wins: 1 goes
// to the pane although the document has it too, 2 to the document, 3 to the frame. Id 4 is left to
// the app.
TEST(CommandRouterTest, OffersCommandsToPaneDocumentFrameAppInOrder) {
    Targets t;
    t.bind(t.pane, "pane", 1);
    t.bind(t.document, "document", 1);
    t.bind(t.document, "document", 2);
    t.bind(t.frame, "frame", 2);
    t.bind(t.frame, "frame", 3);
    t.bind(t.app, "app", 3);
    t.bind(t.app, "app", 4);
    const CommandTarget* active = &t.pane;
    // The active pane is given as a callable that reads `active`, so setting it to null below
    // changes the routing without a new router.
    CommandRouter router([&] { return active; }, &t.document, &t.frame, &t.app);
    for (int id : {1, 2, 3, 4}) EXPECT_TRUE(router.route(id));
    EXPECT_EQ(t.log, (std::vector<std::string>{"pane", "document", "frame", "app"}));
    active = nullptr;  // no active pane: the document is first
    t.log.clear();
    EXPECT_TRUE(router.route(1));
    EXPECT_FALSE(router.route(5));
    EXPECT_EQ(t.log, (std::vector<std::string>{"document"}));
}

// Both targets have an updater for 7, with effects that can be told apart: the pane's sets the
// check, the document's disables. Enabled and checked together prove that only the pane's ran.
TEST(CommandRouterTest, UpdatePassTakesTheFirstMapAndDisablesUnknownIds) {
    Target pane, document;
    pane.map().add(7, [] {}, [](CmdUI& ui) { ui.SetCheck(1); });
    document.map().add(7, [] {}, [](CmdUI& ui) { ui.Enable(false); });
    document.map().add(8, [] {});
    CommandRouter router([&] { return &pane; }, &document, nullptr, nullptr);
    const CmdUI seven = router.update(7);
    EXPECT_TRUE(seven.enabled) << "the document's handler must not run after the pane's";
    EXPECT_EQ(seven.checked, 1);
    EXPECT_TRUE(router.update(8).enabled) << "a command with a handler and no updater is enabled";
    EXPECT_FALSE(router.update(9).enabled) << "a command nobody handles is disabled";
}

TEST(MenuBarTest, BuildsTheJapaneseMenusAndRoutesItsItems) {
    Target document;
    std::vector<int> ran;
    document.map().add(32827, [&] { ran.push_back(32827); },
                                                     [](CmdUI& ui) { ui.SetCheck(1); });
    CommandRouter router([] { return nullptr; }, &document, nullptr, nullptr);
    QMenuBar bar;
    buildMenuBar(bar, res::frameMenu(), router);
    QStringList captions;
    for (QAction* a : bar.actions()) captions << a->text();
    // Comparing the whole list checks the order and number of the menus as well as their captions,
    // access-key marks included.
    EXPECT_EQ(captions, QString::fromUtf8("ﾌｧｲﾙ&F|保存&S|編集&E|表示&V|ﾘｽﾄ&L|設定&P|ﾄﾞﾗｲﾌﾞ&D|ｳｨﾝﾄﾞｳ&W").split('|'));

    QAction* listDisplay = findCommand(bar, 32827);
    ASSERT_NE(listDisplay, nullptr);
    EXPECT_EQ(listDisplay->text(), QString::fromUtf8("ﾘｽﾄ表示(&Q)"));
    QMenu* window = bar.actions().back()->menu();
    // The check mark and the enabled state come from the router during this pass, so it has to run
    // before the two expectations below.
    updateMenu(*window, router);
    EXPECT_TRUE(listDisplay->isChecked());
    EXPECT_FALSE(findCommand(bar, 32925)->isEnabled()) << "no handler: disabled";
    // QAction ignores a trigger while it is disabled, so this also relies on the update pass
    // having left the item enabled.
    listDisplay->trigger();
    EXPECT_EQ(ran, (std::vector<int>{32827}));

    // Submenus nest: the FTP items sit two levels below the drive menu.
    QAction* ftp2 = findCommand(bar, 32920);
    ASSERT_NE(ftp2, nullptr);
    // The submenu is reached as the action's parent object, so the item must have been created as
    // a child of the menu that shows it.
    auto* ftpMenu = qobject_cast<QMenu*>(ftp2->parent());
    ASSERT_NE(ftpMenu, nullptr);
    EXPECT_EQ(ftpMenu->title(), QString::fromUtf8("FTP接続(&T)"));
}

TEST(ToolBarTest, FortyButtonsHiddenAndShownById) {
    CommandRouter router([] { return nullptr; }, nullptr, nullptr, nullptr);
    ToolBar bar(res::frameToolbar(), router);
    EXPECT_EQ(bar.ButtonCount(), 40);
    std::set<int> ids;
    for (const platform::ToolbarButton& b : res::frameToolbar()) {
        // Entries with id 0 may repeat, so they are left out of the duplicate check; the other ids
        // must be unique because HideButton finds a button by its id alone.
        if (b.id == 0) continue;
        EXPECT_TRUE(ids.insert(b.id).second) << "duplicate button " << b.id;
    }
    EXPECT_TRUE(bar.HideButton(32789, true));
    EXPECT_TRUE(bar.IsButtonHidden(32789));
    EXPECT_TRUE(bar.HideButton(32789, false));
    EXPECT_FALSE(bar.IsButtonHidden(32789));
    EXPECT_FALSE(bar.HideButton(12345, true));
}

TEST(AcceleratorTest, KeyBecomesItsCommandOnlyWhenSomeoneHandlesIt) {
    struct Keys : Window {
        void OnKeyDown(unsigned nChar, unsigned, unsigned) override { keys.push_back(static_cast<int>(nChar)); }
        std::vector<int> keys;
    };
    QWidget top;
    // Owned by `top` through setParent, so it is not deleted here.
    auto* pane = new Keys;
    pane->setParent(&top);
    Target frame;
    std::vector<int> ran;
    frame.map().add(32871, [&] { ran.push_back(32871); });
    CommandRouter router([] { return nullptr; }, nullptr, &frame, nullptr);
    AcceleratorFilter filter(top, res::frameAccelerators(), router);
    EXPECT_EQ(filter.commandOf('O', platform::kAccelCtrl), 32871);
    // The lookup uses the table alone: 57637 is found although no target handles it. Whether a
    // handler exists matters only when a key is delivered.
    EXPECT_EQ(filter.commandOf(VK_INSERT, platform::kAccelShift), 57637);
    top.show();
    top.activateWindow();
    pane->setFocus();
    // The window system may grant activation and focus later, so the keys are posted only once the
    // pane really has the focus.
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == pane; }));
    test::postKey(pane, Qt::Key_O, Qt::ControlModifier);
    test::postKey(pane, Qt::Key_Escape);  // 32768 has no handler: the pane gets Esc
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{32871}));
    // Ctrl+O is absent here because its command consumed the key, while Esc passed through to the
    // pane.
    EXPECT_EQ(pane->keys, (std::vector<int>{VK_ESCAPE}));
}

TEST(ClipboardTest, TextKeepsShiftJisAndCrLfInside) {
    const std::string text = "\x93\xFA\x96\x7B\r\nline2";  // 日本 CR LF line2
    setClipboardText(text);
    // The clipboard holds Unicode with a bare LF, and reading it back restores the CR LF and the
    // Shift-JIS bytes: 93 FA 96 7B becomes 日本 and then the same four bytes again.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("日本\nline2"));
    EXPECT_EQ(clipboardText(), text);
}

}  // namespace
