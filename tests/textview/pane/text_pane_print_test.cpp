// The text pane's print commands over the fake control: while no print
// service serves the pane (a pane without a printer), every print command
// is disabled, and running one anyway leaves the text as it was and the
// request settled.
#include "res/command_ids.h"
#include "textview/pane/pane_fixture.h"

namespace {

class TextPanePrint : public test::PaneFixture {};

TEST_F(TextPanePrint, WithoutAPrintServiceThePrintCommandsAreDisabledAndARequestDoesNothing) {
    Open("a.txt", "line\r\n~~\r\nnext\r\n");
    for (int id : {res::kCmdFilePrint, res::kCmdFilePrintPreview, res::kCmdPrintMargins, res::kCmdPrintLeftEdge}) {
        platform::CmdUI ui;
        ui.id = id;
        ASSERT_TRUE(pane.commands().update(ui)) << id;
        EXPECT_FALSE(ui.enabled) << id;
    }
    EXPECT_FALSE(doc.text_prints);
    for (int id : {res::kCmdFilePrint, res::kCmdFilePrintPreview, res::kCmdPrintMargins}) {
        Route(id);
        EXPECT_EQ(doc.prn_job, 0) << id;
        EXPECT_EQ(control.Text(), test::asControlText("line\r\n~~\r\nnext\r\n")) << id;
        EXPECT_FALSE(control.GetModify());
    }
}

}  // namespace
