// A conversion reaches the user through the document's services: the key
// poll takes the queued key press, the progress goes to the message pane
// and the question is a Yes/No box.
#include "doc/conversion_ui.h"

#include "platform/message_box.h"
#include "platform/scripted_ui_services.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(ConversionUi, KeysProgressAndTheQuestionGoThroughTheServices) {
    platform::ScriptedUiServices ui;
    convert::Conversion c;
    doc::connectConversionUi(c, &ui);
    ui.pushKey(platform::VK_DOWN);
    EXPECT_EQ(c.takeKey(), platform::VK_DOWN);
    EXPECT_EQ(c.takeKey(), 0);
    EXPECT_EQ(ui.keyPolls(), 2);

    c.showStatus("Making Table  1/4");
    ASSERT_EQ(ui.statusTexts(platform::kPaneMessage).size(), 1u);
    EXPECT_EQ(ui.statusTexts(platform::kPaneMessage)[0], "Making Table  1/4");

    ui.answerNext(platform::IDYES);
    ui.answerNext(platform::IDNO);
    EXPECT_TRUE(c.askYesNo("stop?"));
    EXPECT_FALSE(c.askYesNo("stop?"));
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text, "stop?");
    EXPECT_EQ(ui.boxes()[0].flags & platform::MB_TYPEMASK, platform::MB_YESNO);
}

TEST(ConversionUi, WithoutServicesNoKeyIsTakenAndTheAnswerIsNo) {
    convert::Conversion c;
    doc::connectConversionUi(c, nullptr);
    EXPECT_EQ(c.takeKey(), 0);
    c.showStatus("nothing");
    EXPECT_FALSE(c.askYesNo("stop?"));
}

}  // namespace
