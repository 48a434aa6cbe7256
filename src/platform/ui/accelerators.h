#pragma once
// The accelerator table at work: an event filter on the application that
// turns a key press in the given window into its command before the
// focused pane sees the key, as the frame translates accelerators. The
// command runs only while its update handler enables it; the key of a
// disabled command is taken all the same. A key whose command no target
// handles goes on to the pane unchanged.

#include "platform/resource_tables.h"

#include <QObject>

#include <span>

class QWidget;

namespace platform::ui {

class CommandRouter;

class AcceleratorFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application; keys count only while a widget of
    // `window` has the focus.
    AcceleratorFilter(QWidget& window, std::span<const platform::Accelerator> table, const CommandRouter& router);
    ~AcceleratorFilter() override;

    // The command of a VK code with its modifier bits, or 0.
    int commandOf(int vk, unsigned modifiers) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::span<const platform::Accelerator> m_table;
    const CommandRouter& m_router;
};

}  // namespace platform::ui
