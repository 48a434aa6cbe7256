#pragma once
// The status bar with its panes by index, as the framework's status bar
// keeps them: pane 0 is the message pane and stretches; the others have the
// width of their resource text and start with it.

#include <QRect>
#include <QStatusBar>

#include <string>
#include <string_view>
#include <vector>

class QLabel;

namespace platform::ui {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    // One pane per text (Shift-JIS); the first is the message pane.
    StatusBar(const std::vector<std::string>& paneTexts, QWidget* parent = nullptr);

    // False when the index names no pane.
    bool SetPaneText(int index, std::string_view sjis);
    std::string GetPaneText(int index) const;
    // The pane's rectangle in the status bar's coordinates; empty when the
    // index names no pane.
    QRect GetItemRect(int index) const;
    int PaneCount() const { return static_cast<int>(m_panes.size()); }

private:
    std::vector<QLabel*> m_panes;
};

}  // namespace platform::ui

// The frame's status bar, set by the frame's constructor.
extern platform::ui::StatusBar* g_status_bar;
