#include "platform/ui/accelerators.h"

#include "platform/ui/command_router.h"
#include "platform/ui/vk_map.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform::ui {

AcceleratorFilter::AcceleratorFilter(QWidget& window, std::span<const platform::Accelerator> table,
                                     const CommandRouter& router)
    : QObject(&window), m_window(window), m_table(table), m_router(router) {
    qApp->installEventFilter(this);
}

AcceleratorFilter::~AcceleratorFilter() { qApp->removeEventFilter(this); }

int AcceleratorFilter::commandOf(int vk, unsigned modifiers) const {
    for (const platform::Accelerator& a : m_table)
        if (a.vk == vk && a.modifiers == modifiers) return a.id;
    return 0;
}

bool AcceleratorFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // Each key press passes the filter once per object on its way (window,
    // then widget); take it only at the widget it is meant for.
    QWidget* target = qobject_cast<QWidget*>(watched);
    if (!target || target != QApplication::focusWidget() || target->window() != &m_window) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    unsigned bits = 0;
    if (mods & Qt::ShiftModifier) bits |= platform::kAccelShift;
    if (mods & Qt::ControlModifier) bits |= platform::kAccelCtrl;
    if (mods & Qt::AltModifier) bits |= platform::kAccelAlt;
    const int id = commandOf(vkFromQtKey(key->key()), bits);
    if (id == 0 || !m_router.handles(id)) return false;
    // The key of a disabled menu item is taken and runs nothing.
    if (m_router.update(id).enabled) m_router.route(id);
    return true;
}

}  // namespace platform::ui
