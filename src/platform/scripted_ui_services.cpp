/*
 * Plays back queued answers and keys, first in, first out, and records each box and status text,
 * so a test fills the queues first and reads the records afterwards.
 */
#include "platform/scripted_ui_services.h"

#include "platform/message_box.h"

namespace platform {

int ScriptedUiServices::messageBox(std::string_view text, std::string_view caption, unsigned flags) {
    Box box{std::string(text), std::string(caption), flags, IDCANCEL};
    if (m_answers.empty()) {
        // Recorded before the hook runs, so the hook already finds the box in boxes().
        m_boxes.push_back(box);
        if (onUnexpected) onUnexpected(box);
        return IDCANCEL;
    }
    box.answer = m_answers.front();
    m_answers.pop_front();
    m_boxes.push_back(box);
    return box.answer;
}

void ScriptedUiServices::setStatusText(int pane, std::string_view text) {
    m_status[pane].emplace_back(text);
}

int ScriptedUiServices::takePendingKey() {
    ++m_keyPolls;
    // An empty queue reads like a queued 0, and the poll counts either way.
    if (m_keys.empty()) return 0;
    int vk = m_keys.front();
    m_keys.pop_front();
    return vk;
}

}  // namespace platform
