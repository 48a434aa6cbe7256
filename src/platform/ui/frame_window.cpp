/*
 * Defines the global frame and status bar pointers, null at start, and reduces a pending key to
 * Escape, Up, Down or 0.
 */
#include "platform/ui/frame_window.h"

#include "platform/ui_services.h"
#include "platform/vk_codes.h"

platform::ui::FrameWindow* g_frame = nullptr;
platform::ui::StatusBar* g_status_bar = nullptr;

namespace platform::ui {

int FrameWindow::PollNavKey(UiServices* ui) {
    if (!ui) return 0;
    const int vk = ui->takePendingKey();
    return (vk == VK_ESCAPE || vk == VK_UP || vk == VK_DOWN) ? vk : 0;
}

}  // namespace platform::ui
