/*
 * Takes the key waiting in the UI services and reports it as a navigation key, or for Esc asks
 * whether a loop should stop.
 */
#include "platform/frame_window.h"

#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "platform/vk_codes.h"

platform::FrameWindow* g_frame = nullptr;

namespace platform {

int FrameWindow::PollNavKey(UiServices* ui) {
    if (!ui) return 0;
    const int vk = ui->takePendingKey();
    return (vk == VK_ESCAPE || vk == VK_UP || vk == VK_DOWN) ? vk : 0;
}

bool escAbortConfirmed(UiServices* ui, std::string_view question) {
    // Any other key is consumed too, without a question.
    if (!ui || ui->takePendingKey() != VK_ESCAPE) return false;
    return ui->messageBox(question, "", MB_YESNO) == IDYES;
}

}  // namespace platform
