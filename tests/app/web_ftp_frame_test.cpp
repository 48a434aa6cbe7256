// The browser switch, the help and the system information through the
// real frame's router, and an FTP slot on a letter of the user's choice
// reached by the list's FTP command once the settings are read.
#include "app/doc_services_impl.h"
#include "app/frame_fixture.h"
#include <QTest>
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/ui/pkd_view.h"
#include "filelist/ui/flist_view.h"
#include "platform/drive_table.h"
#include "platform/process.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "support/ftp_server.h"

#include <vector>

namespace {

using test::FrameFixture;

// Slot 0 and the last slot are left out, so an entry_count of 3 yields only the name in slot 1,
// and a count of 2 or less gives an empty list.
std::vector<std::string> listNames(const FlistModel& model) {
    std::vector<std::string> names;
    for (int row = 1; row < model.entry_count - 1; ++row) names.push_back(FlistModel::GetNameSlot(model.name_slots_1, row));
    return names;
}

TEST_F(FrameFixture, BrowserSwitchHelpAndSystemInformationThroughTheRouter) {
    Start();
    EXPECT_EQ(frame->router().update(res::kCmdTextBrowser).checked, doc->text_browser);
    const BOOL before = doc->text_browser;
    EXPECT_TRUE(frame->router().route(res::kCmdTextBrowser));
    EXPECT_NE(doc->text_browser, before);
    // Only the value exactly 1 counts as checked, whatever else text_browser may hold after the
    // switch.
    EXPECT_EQ(frame->router().update(res::kCmdTextBrowser).checked, doc->text_browser == 1 ? 1 : 0);

    platform::RecordingProcessStarter starter;
    // The recorder has to be in place before the help command is routed, because the checks below
    // read the one request it has kept.
    doc->process_starter = &starter;
    EXPECT_TRUE(frame->router().route(res::kCmdHelp));
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(starter.requests[0].parameters, doc->prog_dir + "\\DUOPAN.rtz##");
    EXPECT_EQ(starter.requests[0].file, doc->own_program);

    // The answerer is made before the command is routed, so it is already waiting when the box
    // opens inside route().
    test::BoxAnswerer answerer(QMessageBox::Ok);
    EXPECT_TRUE(frame->router().route(res::kCmdSystemInfo));
    EXPECT_TRUE(answerer.answered());
    EXPECT_TRUE(answerer.text().contains("Physical\t   ")) << answerer.text().toStdString();
}

// Each label and its patterns become one Qt filter, and ";;" joins the pairs. In the first case
// "*.exe; *.dll" turns into "*.exe *.dll", and the double bar ends the list, so the blank behind
// it adds nothing. A label with no patterns still gives a filter with empty brackets.
TEST(SaveDialogFilter, PairsBecomeQtNameFiltersAndTrailBytesStayInTheirCharacter) {
    struct Case {
        std::string pairs;
        std::string filters;
    } cases[] = {
        {"Programs(*.exe)|*.exe; *.dll|All|*.*|| ", "Programs(*.exe) (*.exe *.dll);;All (*.*)"},
        {"\x83\x7C|*.txt||", "\x83\x7C (*.txt)"},  // the trail byte of this character is "|"
        {"", ""},
        {"odd|", "odd ()"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::qtNameFilter(c.pairs), c.filters) << c.pairs;
}

TEST_F(FrameFixture, FtpSlotOnAnotherLetterIsAPseudoDriveTheListReaches) {
    Start();
    test::TempDir served;
    // The file is written before the server starts and lies in its root. Its name is the only one
    // the listing may show.
    test::writeHostFile(served / "remote.txt", "on the server");
    test::FtpServer server({.root = served.path()});
    StoreFtpSlot(server);
    EXPECT_TRUE(platform::drives().isPseudo('W'));
    // A pseudo drive has no host folder behind its letter, so its files can be reached only
    // through the FTP connection.
    EXPECT_FALSE(platform::drives().hostRoot('W'));

    frame->ActivateListPane(0, 0);
    EXPECT_TRUE(frame->router().update(res::kCmdFtp1).enabled);
    EXPECT_TRUE(frame->router().route(res::kCmdFtp1));
    const FlistModel& model = frame->ListPane(1)->model();
    EXPECT_EQ(model.cur_dir, "W:");
    EXPECT_EQ(listNames(model), std::vector<std::string>{"remote.txt"});
    EXPECT_EQ(doc->ftp_slot, 1);

    // The Down key on the server's file downloads it and shows its text.
    EXPECT_NE(DownOntoAndOpen("W:\\remote.txt").find("on the server"), std::string::npos);
    // The connection is closed while the server object still exists, since locals are destroyed
    // only at the closing brace. Reading the drives again comes last, when no session is open on
    // W: any more.
    doc->CloseInternet();
    platform::reloadDrives();
}

}  // namespace
