// The media status: the state, position, volume and video size in the
// message pane and the progress bar in the ruler pane, and the timers that
// keep them current while a medium plays.
#include "doc/pkd_doc.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/media_link.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBarCells = 31;  // positions 0 to 30; 31 holds the repeat mark
constexpr const char* kSizeTexts[] = {"/64", "/16", "/ 4", "/ 2", "x 1", "x 2", "x 4", "x 9", " full"};

std::string stateText(int state, bool english) {
    if (state == 1) return english ? "   STOP     [PLAY]     PAUSE  " : res::LoadString(res::kStrMediaPlaying);
    if (state == 2) return english ? "   STOP      PLAY     [PAUSE] " : res::LoadString(res::kStrMediaPaused);
    return english ? "  [STOP]     PLAY      PAUSE  " : res::LoadString(res::kStrMediaStoppedState);
}

std::string positionText(int pos, int length, bool paused) {
    char text[120];
    if (paused)
        std::snprintf(text, sizeof text, "   : posi = %d min %02d.%02d sec / %d min %02d.%02d sec", pos / 60000, pos / 1000 % 60,
                      pos / 10 % 100, length / 60000, length / 1000 % 60, length / 10 % 100);
    else
        std::snprintf(text, sizeof text, "   : posi = %d min %02d sec / %d min %02d sec", pos / 60000, pos / 1000 % 60,
                      length / 60000, length / 1000 % 60);
    return text;
}

// The bar cell of `part` out of `whole`, within the bar.
int barCell(long long part, long long whole) {
    return whole > 0 ? static_cast<int>(std::clamp<long long>(part * 30 / whole, 0, 30)) : 0;
}

}  // namespace

void TextPaneModel::ShowMediaStatus(int pos, int length) {
    const bool macro = m_doc.macro_state == 1;
    if ((timer_base != m_doc.text_slot && !macro) || !m_doc.ui) return;
    if (macro) play_state = m_doc.media_state < 2 ? 1 : 2;
    if (pos == -1) pos = 0;
    std::string text = stateText(play_state, m_doc.english);
    if (pos != 0) text += positionText(pos, length, play_state == 2);
    char part[64];
    if (media_volume >= 0) {
        std::snprintf(part, sizeof part, "    vol=%3d", media_volume);
        text += part;
    }
    if (video_height >= 1 && !macro) {
        std::snprintf(part, sizeof part, "   %3d x %3d ", video_height, video_width);
        text += part;
        text += kSizeTexts[std::clamp(video_size_step, 1, 9) - 1];
    }
    if (m_doc.auto_view == 1) text += "    Auto";
    if (view_wrap) text += "   repeat on";
    m_doc.ui->setStatusText(platform::kPaneMessage, text);
    std::string bar = std::string(kBarCells, '-') + "  ";
    if (pos >= 1 || macro) {
        if (view_wrap) bar[kBarCells] = 'R';
        bar[static_cast<std::size_t>(macro ? barCell(m_doc.play_pos, m_doc.play_len) : barCell(pos, length))] = '0';
        for (const int point : {ab_point_a, ab_point_b})
            if (point >= 0) bar[static_cast<std::size_t>(barCell(point, length))] = '+';
    }
    // The progress bar sits in the ruler pane, whose clicks seek.
    m_doc.ui->setStatusText(platform::kPaneRuler, bar);
}

// Timer 12 while playing: the position (and the length, where the device
// learns it only while playing) and the status; past point B of an
// A-B range the medium plays again from A; at its end it plays again from
// the start with repeat on, else it is closed.
void TextPaneModel::MediaPositionTick() {
    textview::MediaLink mci(media_control);
    media_pos = mci.number(textview::mciCommand("status", media_device, " position "), media_pos);
    if (media_length <= 0) media_length = mci.number(textview::mciCommand("status", media_device, " length "), 0);
    if (ab_point_a >= 0 && ab_point_b > ab_point_a && media_pos >= ab_point_b) {
        mci.send(textview::mciCommand("play", media_device, " from " + std::to_string(ab_point_a)));
        media_pos = ab_point_a;
    } else if (mci.query(textview::mciCommand("status", media_device, " mode ")) == "stopped") {
        if (!view_wrap) {
            MediaCommand(8, 0);
            return;
        }
        mci.send(textview::mciCommand("play", media_device, " from 0"));
        media_pos = 0;
    }
    ShowMediaStatus(media_pos, media_length);
}

void TextPaneModel::StartMediaRefresh(int which, int delayMs) {
    if (which == 1) {
        m_control.SetTimer(kTimerMediaMove, delayMs);
    } else if (refresh_pending != 1) {
        m_control.SetTimer(kTimerVideoRepaint, delayMs);
    }
    refresh_pending = 1;
}

// The video window draws its frames itself; the refresh timers only place
// it again where the pane's size or scrolling moved it.
void TextPaneModel::VideoRepaint() {
    if (play_state > 0 && video_height > 0) PlaceVideo(34, media_device);
}

void TextPaneModel::MoveFrameForRepaint() { VideoRepaint(); }
