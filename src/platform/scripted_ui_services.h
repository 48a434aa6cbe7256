#pragma once
// UiServices for tests: message boxes are answered from a queue, key polls
// from a script, and status texts are recorded. A box with no queued answer
// is recorded as unexpected, answered IDCANCEL, and reported through the
// onUnexpected hook (tests make it a failure).

#include "platform/ui_services.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class ScriptedUiServices : public UiServices {
public:
    struct Box {
        std::string text;
        std::string caption;
        unsigned flags = 0;
        int answer = 0;
    };

    // Queues the answer for the next box.
    void answerNext(int answer) { m_answers.push_back(answer); }
    // Queues a key for the next poll (0 for a poll that finds nothing).
    void pushKey(int vk) { m_keys.push_back(vk); }

    int messageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void setStatusText(int pane, std::string_view text) override;
    int takePendingKey() override;

    const std::vector<Box>& boxes() const { return m_boxes; }
    const std::vector<std::string>& statusTexts(int pane) { return m_status[pane]; }
    std::size_t pendingAnswers() const { return m_answers.size(); }
    std::size_t pendingKeys() const { return m_keys.size(); }
    int keyPolls() const { return m_keyPolls; }

    std::function<void(const Box&)> onUnexpected;

private:
    std::deque<int> m_answers;
    std::deque<int> m_keys;
    std::vector<Box> m_boxes;
    std::map<int, std::vector<std::string>> m_status;
    int m_keyPolls = 0;
};

}  // namespace platform
