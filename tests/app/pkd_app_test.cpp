// Start-up of the application object: the title rules on the real window,
// the layout the argument chooses, and which names enter the recent-file
// list, which survives the program's end in the program folder.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "support/temp_dir.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

class AppTest : public ::testing::Test {
protected:
    // The order of these two members matters: env's initializer reads home.path(), so home must be
    // constructed first, and it also outlives env on destruction. GoogleTest builds a new fixture
    // for each test, so no test sees another's program folder.
    test::TempDir home;
    test::ScopedEnv env{"DUOPAN_HOME", home.path()};
};

TEST_F(AppTest, TitleAndLayoutFollowTheArgument) {
    struct Case {
        std::vector<std::string> args;
        const char* title;
        bool vertical;
    };
    // A trailing "$$" selects the vertical layout and stays in the title when a path precedes it,
    // but alone it leaves the plain "Duopan". Surrounding quotes are dropped from the title, and
    // "#L" changes neither result.
    const Case cases[] = {
        {{}, "Duopan", false},
        {{"$$"}, "Duopan", true},
        {{"C:\\x.txt$$"}, "C:\\x.txt$$", true},
        {{"\"C:\\x.txt\""}, "C:\\x.txt", false},
        {{"#L"}, "Duopan", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new application is built for each case, but the program folder is shared by the whole
        // loop.
        CPkdApp app(c.args, "");
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.frame()->windowTitle().toStdString(), c.title);
        EXPECT_EQ(app.frame()->IsVerticalLayout(), c.vertical);
        EXPECT_EQ(app.document()->cmd_line, app.commandLine());
        app.ExitInstance();
    }
}

TEST_F(AppTest, ListPanesStartFromTheArgumentUnlessTheFrameEmptiedIt) {
    {
        // The inner scope destroys this application before the relaunch below is constructed.
        CPkdApp app({"\"C:\\a.txt\""}, "");
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.frame()->ListPane(1)->model().cur_dir, "C:") << "the list starts at the argument's folder";
        EXPECT_EQ(app.document()->list_split, doc::kLayoutTextOnly) << "a file argument starts with the text alone";
        app.ExitInstance();
    }
    CPkdApp relaunch({"C:\\a.txt$R"}, "");
    ASSERT_TRUE(relaunch.InitInstance());
    EXPECT_EQ(relaunch.frame()->ListPane(1)->model().start_argument, "") << "\"$R\": no pane sees an argument";
    // Only the text-only split is ruled out here; any other split value passes.
    EXPECT_NE(relaunch.document()->list_split, doc::kLayoutTextOnly) << "no argument: the lists show";
    relaunch.ExitInstance();
}

TEST_F(AppTest, MarkedNamesNeverEnterTheRecentFileList) {
    {
        // The start argument carries "$R" and is itself missing from the list checked below, which
        // holds b.txt alone.
        CPkdApp app({"C:\\x.txt$R"}, "");
        ASSERT_TRUE(app.InitInstance());
        app.AddToRecentFileList("C:\\a.txt$$");
        app.AddToRecentFileList("C:\\b.txt");
        EXPECT_EQ(app.recentFiles().entries(), (std::vector<std::string>{"C:\\b.txt"}));
        app.ExitInstance();
    }
    // This unmarked argument enters the list during start-up, ahead of the b.txt kept from the
    // first run.
    CPkdApp next({"C:\\c.txt"}, "");
    ASSERT_TRUE(next.InitInstance());
    EXPECT_EQ(next.recentFiles().entries(), (std::vector<std::string>{"C:\\c.txt", "C:\\b.txt"}))
        << "the list is kept in the program folder between runs";

    // The File menu shows the list in place of its "以前のﾌｧｲﾙ" item.
    QMenu* fileMenu = next.frame()->menuBar()->actions().front()->menu();
    // The menu was taken by position, so a menu inserted before File would be the one examined
    // here.
    ASSERT_NE(fileMenu, nullptr);
    emit fileMenu->aboutToShow();
    emit fileMenu->aboutToShow();  // opened twice: the entries are not doubled
    QStringList shown;
    // Recent entries are recognised by a digit right after the ampersand, as in "&1 "; other items
    // are skipped.
    for (QAction* a : fileMenu->actions())
        if (a->text().startsWith('&') && a->text().at(1).isDigit()) shown << a->text();
    EXPECT_EQ(shown, QStringList({QStringLiteral("&1 C:\\c.txt"), QStringLiteral("&2 C:\\b.txt")}));
}

}  // namespace
