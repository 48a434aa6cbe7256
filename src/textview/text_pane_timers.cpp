// The pane's timers and window events: the completion of long texts, the
// hand-over of a key pressed meanwhile, the recording clock, the one-shot
// timers of the picture, media and printing work, and the pane's own
// repeating timer that window events restart.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "doc/update_mode.h"
#include "platform/frame_window.h"
#include "platform/status_pane.h"
#include "platform/vk_codes.h"
#include "textview/rtf_parts.h"
#include "textview/text_pane_model.h"

namespace {

// Dispatches the pane's timers and keeps its repeating timer, timer_base + 2, going. Creation and
// window events start that timer at 100 ms, its own ticks stretch it to a second, and scrolling
// sets an interval that fits the scroll step. One-shot timers are killed before their work starts,
// so slow work is not entered again by the same timer. Loading a long text and passing on a key
// pressed meanwhile are two timers joined by hit_mark, which has to survive from the first to the
// second.
constexpr int kPaneTimerMs = 100;
constexpr int kPaneRearmMs = 1000;
constexpr int kHandOverMs = 10;

// The keys and the click (999) that stop an insertion and go to the list.
bool isHandOver(int hitMark) { return hitMark == 40 || hitMark == 38 || hitMark == 37 || hitMark == 999; }

}  // namespace

// Returns true for a timer handled here, even when there was nothing to do, and false for an id
// that is not the pane's.
bool TextPaneModel::OnTimer(int id) {
    switch (id) {
    case kTimerRecording:
        // While recording is 2 the seconds stand still, but the pane is still rewritten with the
        // last value.
        if (m_doc.recording != 2) ++rec_seconds;
        if (m_doc.ui)
            m_doc.ui->setStatusText(platform::kPaneMessage, " Recording     " + std::to_string(rec_seconds / 60) + " min " +
                                           std::to_string(rec_seconds % 60) + " sec");
        return true;
    case kTimerLongText: {
        m_control.KillTimer(kTimerLongText);
        if (timer_base != m_doc.text_slot) return true;
        LockRedraw();
        m_control.HideSelection(true);
        if (g_frame) g_frame->StoreListAreaRect();
        // 99 stands while the text goes in. Afterwards one of the isHandOver values means that the
        // insertion was interrupted; any other value is reset to 0.
        m_doc.hit_mark = 99;
        m_control.ShowWaitCursor(true);
        const int firstLine = m_control.GetFirstVisibleLine();
        if (m_doc.strm_mode > textview::kWholeRestreamMax) InsertLongText();
        else StreamInDocText(0);
        ShowLineCount();
        FirstLineOverlayTest();
        m_control.LineScroll(firstLine - m_control.GetFirstVisibleLine(), 0);
        sel_start = sel_end = 0;
        m_control.HideSelection(false);
        UnlockRedraw();
        m_control.ShowWaitCursor(false);
        if (isHandOver(m_doc.hit_mark)) m_control.SetTimer(kTimerKeyHandOver, kHandOverMs);
        else m_doc.hit_mark = 0;
        m_control.SetModify(false);
        return true;
    }
    case kTimerKeyHandOver:
        m_control.KillTimer(kTimerKeyHandOver);
        m_doc.update_mode = doc::kUpdateListRebuild;
        m_doc.UpdateAllViews();
        // Cleared only after the views were updated, so that they can still read which key or
        // click ended the insertion.
        m_doc.hit_mark = 0;
        return true;
    case kTimerOverlays:
        m_control.KillTimer(kTimerOverlays);
        PaintOverlays(1);
        return true;
    case kTimerMediaMove:
        m_control.KillTimer(kTimerMediaMove);
        MoveFrameForRepaint();
        refresh_pending = 0;
        return true;
    case kTimerPrintSettings:
        m_control.KillTimer(kTimerPrintSettings);
        if (m_doc.prn_prev == 2) ReopenPrintSettings();
        return true;
    case kTimerVideoRepaint:
        m_control.KillTimer(kTimerVideoRepaint);
        VideoRepaint();
        refresh_pending = 0;
        return true;
    case kTimerMediaPosition:
        if (play_state != 1 && m_doc.macro_state != 1) {
            // Paused media keep the timer; with nothing playing it ends.
            if (play_state != 2) m_control.KillTimer(kTimerMediaPosition);
            return true;
        }
        MediaPositionTick();
        return true;
    case kTimerPrintPickBack:
        // Started once after a print preview that toggled the pick mode;
        // nothing is left to do when it fires.
        m_control.KillTimer(kTimerPrintPickBack);
        return true;
    case kTimerBlockMark:
        m_control.KillTimer(kTimerBlockMark);
        BlockCommand('P');
        return true;
    default:
        break;
    }
    // Without the test for 0, a pane that has no timer_base would take id 2 for its own timer.
    if (id != timer_base + 2 || timer_base == 0) return false;
    if (timer_enabled != 1) {
        dib_bitmap = false;
        if (timer_enabled != 2) m_control.KillTimer(id);
    }
    const bool pictureBlock = view_kind >= convert::kKindBmp && view_kind <= convert::kKindPictureSpare1;
    if (timer_enabled > 0 || pick_mode == 4 || !pictureBlock) {
        // Setting a running timer again replaces its interval, so the quick first tick after an
        // event is followed by ticks a second apart.
        m_control.SetTimer(id, kPaneRearmMs);
        if (timer_enabled == 1) BlitImage(2);
        PaintOverlays(3);
    }
    return true;
}

void TextPaneModel::OnCreate() {
    if (timer_enabled == 1) m_control.SetTimer(timer_base + 2, kPaneTimerMs);
}

void TextPaneModel::OnWindowEvent() {
    if (timer_enabled == 1) m_control.SetTimer(timer_base + 2, kPaneTimerMs);
}

void TextPaneModel::OnSize() {
    OnWindowEvent();
    if (play_state > 0) {
        StartMediaRefresh(2, 200);
        if (video_size_step == 9) MediaCommand(34, 0);
    }
    // The overlays are painted from a timer 1 ms later, after this size event has returned.
    if (image_state == 60) m_control.SetTimer(kTimerOverlays, 1);
}

// The position goes to the video while media is open (play_state 1 or more), otherwise to the
// picture if timer_enabled is 1. A presentation's page click becomes a Page Up or Page Down key
// and ends there, without touching scroll state or timer.
void TextPaneModel::OnScroll(bool vertical, int code, int pos) {
    // Presentations page by the scroll bar's page clicks.
    if (vertical && view_kind == convert::kKindPowerPoint && view_sub_mode == 0 && (code == textview::kScrollPageUp || code == textview::kScrollPageDown)) {
        OnKeyDown(code == textview::kScrollPageUp ? platform::VK_PRIOR : platform::VK_NEXT, 1, 0);
        return;
    }
    if (image_state == 60) PaintOverlays(1);
    if (play_state >= 1) {
        (vertical ? video_scroll_y : video_scroll_x) = pos;
        MediaCommand(code == textview::kScrollThumbPosition ? 33 : 34, 0);
    } else if (timer_enabled == 1) {
        (vertical ? scroll_v : scroll_h) = pos;
        BlitImage(1);
    }
    if (timer_enabled <= 0) return;
    const int nav = m_doc.nav_code;
    const bool stepping = vertical ? (nav == 5 || nav == 6) : (nav == 7 || nav == 8);
    // The end of a scroll restores 100 ms, whatever nav_code says. Before that, stepping by
    // nav_code 5 to 8 in the matching direction ticks every 5 ms and other scrolling every 500 ms.
    m_control.SetTimer(timer_base + 2, code == textview::kScrollEnded ? kPaneTimerMs : stepping ? 5 : 500);
}
