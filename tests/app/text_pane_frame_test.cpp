// The frame's text pane is the document's third view: what the document
// holds shows in the frame's pane through the view update, and the pane's
// slot is set by its initial update.
#include "app/frame_fixture.h"
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/update_mode.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>

#include <cstring>

namespace {

class TextPaneFrameTest : public test::FrameFixture {};

TEST_F(TextPaneFrameTest, TheDocumentsTextShowsInTheFramesTextPane) {
    Start();
    CPkdView* pane = frame->TextPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->model().timer_base, 4);
    EXPECT_EQ(doc->text_slot, 4);
    const std::string text = "first line\r\n\tsecond";
    ASSERT_TRUE(doc->GrowTextBuf(1000));
    std::memcpy(doc->text_buf.data(), text.data(), text.size() + 1);
    doc->text_len = static_cast<int>(text.size());
    doc->doc_kind = convert::kKindText;
    doc->doc_state = doc::kDocFileShown;
    doc->update_mode = doc::kUpdateText;
    doc->UpdateAllViews();
    EXPECT_EQ(pane->control().GetWindowText(), "first line\r\tsecond");
    EXPECT_EQ(pane->control().GetLineCount(), 2);
}

TEST_F(TextPaneFrameTest, FocusOnTheControlMakesTheTextPaneActive) {
    Start();
    frame->TextPane()->control().setFocus();
    test::waitUntil([this] { return frame->TextPane()->control().hasFocus(); });
    QApplication::processEvents();
    EXPECT_EQ(frame->GetActiveView(), frame->TextPane());
}

}  // namespace
