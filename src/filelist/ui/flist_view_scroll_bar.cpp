// The list's vertical scroll bar at the right edge, outside the area the
// list draws in: its actions reach the model as the scroll-bar codes, and
// it shows the model's scroll position after each drawing of the rows.
// Wheel turns over it go to the focused list like any other.
#include "filelist/ui/flist_view.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The scroll-bar code of a slider action; -1 for none.
int scrollCode(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return 0;  // SB_LINEUP
    case QAbstractSlider::SliderSingleStepAdd: return 1;  // SB_LINEDOWN
    case QAbstractSlider::SliderPageStepSub: return 2;    // SB_PAGEUP
    case QAbstractSlider::SliderPageStepAdd: return 3;    // SB_PAGEDOWN
    case QAbstractSlider::SliderMove: return 5;           // SB_THUMBTRACK
    case QAbstractSlider::SliderToMinimum: return 6;      // SB_TOP
    case QAbstractSlider::SliderToMaximum: return 7;      // SB_BOTTOM
    default: return -1;
    }
}

}  // namespace

void CFlistView::CreateScrollBar() {
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setRange(0, m_model.scroll_max);
    m_scrollBar->installEventFilter(this);
    connect(m_scrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        const int code = scrollCode(action);
        if (code < 0) return;
        m_model.OnVScroll(static_cast<unsigned>(code), static_cast<unsigned>(std::max(m_scrollBar->sliderPosition(), 0)));
        m_scrollBar->setSliderPosition(std::clamp(m_model.scroll_pos, 0, m_scrollBar->maximum()));
    });
}

int CFlistView::ScrollBarWidth() const { return m_scrollBar ? m_scrollBar->sizeHint().width() : 0; }

RECT CFlistView::ListClientRect() const {
    const RECT client = GetClientRect();
    return {client.left, client.top, std::max(client.left, client.right - ScrollBarWidth()), client.bottom};
}

void CFlistView::PlaceScrollBar(int cx, int cy) {
    const int bar = ScrollBarWidth();
    m_scrollBar->setGeometry(std::max(cx - bar, 0), 0, bar, cy);
}

void CFlistView::SyncScrollBar() {
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, std::max(m_model.scroll_max, 0));
    m_scrollBar->setValue(std::clamp(m_model.scroll_pos, 0, m_scrollBar->maximum()));
}

bool CFlistView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollBar && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return View::eventFilter(watched, event);
}
