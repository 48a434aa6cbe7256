// The media dispatcher: every media operation of the pane (keys, menu
// commands, status-strip clicks, the update and the timers) as one code,
// mapped by the play state when it comes from the user, turned into MCI
// command strings for the medium's device, with the play state, position,
// A-B points, volume and video size kept here.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/media_link.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

using textview::mciCommand;

constexpr int kSeekStepMs = 5000;
constexpr int kJumpStepMs = 60000;
constexpr int kAudioStepMs = 125;
constexpr int kShortMediumMs = 30000;
constexpr int kCloseOp = 8;
constexpr int kCheckOp = 9;
constexpr int kPlayOp = 1;
constexpr int kPauseOp = 2;
constexpr int kPausedSeekOp = 3;
constexpr int kMarkOp = 35;

bool isVideo(int kind) { return kind >= convert::kKindVideo && kind <= convert::kKindMp4; }
bool isAudio(int kind) { return kind == convert::kKindMidi || kind == convert::kKindWave || kind == convert::kKindAudioSummary; }
// These devices are stopped where others pause: their stop keeps the place.
bool stopsToPause(int kind) { return isAudio(kind); }
bool isSeekOp(int op) { return op == 21 || op == 22 || op == 27 || op == 28 || (op >= 91 && op <= 299); }
// The open's results that let play go on: opened, already open, or open
// without a window of its own.
bool openedOrOpen(int error) {
    return error == platform::kMciOk || error == platform::kMciErrDeviceOpen || error == platform::kMciErrNoWindow;
}
bool isMarkOp(int op) { return op == kMarkOp || (op >= 391 && op <= 599); }

std::string fromPosition(int ms) { return " from " + std::to_string(ms); }

// The natural size scaled by a size step: 5 natural, 1 to 4 smaller, 6 to
// 8 larger (9, the client area, is the caller's).
int scaledSize(int natural, int step) {
    static constexpr int kDivisors[] = {800, 400, 200, 141};
    static constexpr int kFactors[] = {141, 200, 300};
    if (step >= 1 && step <= 4) return natural * 100 / kDivisors[step - 1];
    if (step >= 6 && step <= 8) return natural * kFactors[step - 6] / 100;
    return natural;
}

}  // namespace

// The user codes by play state (stopped, playing, paused); the state-free
// ones first. -1: nothing happens.
int TextPaneModel::MapUserMediaCode(int op, bool* closedByDocument) {
    if (op == doc::kMediaClose || m_doc.view_cmd == doc::kMediaClose) {
        *closedByDocument = true;
        shown_path.clear();
        return kCheckOp;
    }
    if (op == doc::kMediaStop) return 0;
    if (op == doc::kMediaPlayNamed) return kPlayOp;
    if (op == doc::kMediaPause || op == doc::kMediaResume) return op;
    const bool active = play_state == 1 || play_state == 2;
    if (op > 90) {
        m_doc.update_mode = doc::kUpdateListRebuild;
        m_doc.UpdateAllViews();
        return active ? op : kPlayOp;
    }
    const bool paused = play_state == 2;
    switch (op) {
    case 1:
    case 2:
        if (!active) return -1;
        return paused ? op + 10 : op + 20;
    case 3: return play_state == 1 ? kPauseOp : kPlayOp;
    case 4: return play_state == 1 ? 0 : kPlayOp;
    case 5:
    case 6: return active ? op + 26 : -1;
    case 7:
    case 8: return active ? op + 20 : -1;
    case 9: return active ? kMarkOp : -1;
    case 41:
    case 42:
    case 21:
    case 22: return active ? op : -1;
    default: return -1;
    }
}

int TextPaneModel::MediaCommand(int op, int fromUser) {
    const bool macro = m_doc.macro_state == 1;
    if (fromUser && op == doc::kMediaRepeat) {
        view_wrap = m_doc.wrap;
        return 0;
    }
    bool closedByDocument = false;
    if (fromUser) op = MapUserMediaCode(op, &closedByDocument);
    if (op < 0) return 0;
    textview::MediaLink mci(media_control);
    const std::string name = m_doc.media_arg.empty() ? shown_path : m_doc.media_arg;
    const int kind = m_doc.FileTypeOfName(name);
    if (macro && kind >= 1 && kind <= 49) return 0;
    if (op == kCheckOp) {
        if (name == media_device) return -1;
        op = kCloseOp;
    }
    const bool wasPlaying = play_state == 1;
    const bool wasActive = play_state == 1 || play_state == 2;
    std::string command;
    int error = 0;
    bool positionKnown = true;

    if (op == 0 || op == kCloseOp) {
        CloseMedium(name);
    } else if (op == kPlayOp || op == doc::kMediaResume) {
        if (!wasActive && !macro && m_doc.ui)
            m_doc.ui->setStatusText(platform::kPaneMessage, m_doc.english ? "   STOP     [PLAY]     PAUSE  : Wait a moment"
                                                                            : res::LoadStr(res::kStrMediaWaiting));
        error = OpenMedium(name, kind);
        if (play_state == 2 || op == doc::kMediaResume) {
            const int from = kind >= convert::kKindVideo && kind <= convert::kKindMp4
                                 ? mci.number(mciCommand("status", name, " position "), media_pos)
                                 : media_pos;
            command = mciCommand("play", name, fromPosition(from));
        } else if (wasPlaying && kind != convert::kKindMidi && kind != convert::kKindWave) {
            command = mciCommand("resume", name);
        } else {
            command = mciCommand("play", name);
        }
        // A medium that did not open gets no play command, so its error
        // stays on the status line.
        if (!openedOrOpen(error)) command.clear();
        media_device = name;
        op = kPlayOp;
    } else if (op == kPauseOp || op == doc::kMediaPause) {
        if (op == doc::kMediaPause) {
            play_state = 2;
            ShowMediaStatus(media_pos, media_length);
        }
        if (wasPlaying || op == doc::kMediaPause) {
            if (stopsToPause(kind) || op == doc::kMediaPause) {
                command = mciCommand("stop", name);
            } else {
                command = mciCommand("pause", name);
                if (kind == convert::kKindVideo) {
                    mci.send(command);
                    command = mciCommand("step", name, " by 1");
                }
            }
            op = kPauseOp;
        } else {
            command = mciCommand(stopsToPause(kind) ? "play" : "resume", name);
            op = kPlayOp;
        }
    } else if (op == 11 || op == 12) {
        command = StepWhilePaused(op, name, kind, &positionKnown);
    } else if (isSeekOp(op)) {
        command = SeekMedium(&op, name, kind);
    } else if (isMarkOp(op)) {
        const int point = op == kMarkOp ? media_pos : media_length * (std::max(op, 400) - 400) / 180;
        if (ab_point_a >= 0 && ab_point_b >= 0) {
            ab_point_a = ab_point_b = -1;
        } else if (ab_point_a < 0) {
            ab_point_a = point >= 1 && point <= 1999 && play_state == 1 ? 0 : point;
            ab_point_b = -1;
        } else {
            ab_point_b = point;
        }
        op = kMarkOp;
    }
    ChangeMediaVolume(op, kind);
    if (isVideo(kind) && ((op >= 31 && op <= 34) || op == kPlayOp || op == kPauseOp)) PlaceVideo(op, name);

    if (!command.empty()) {
        const int sent = mci.send(command);
        if (sent != platform::kMciOk) ShowMediaError(sent);
        if (openedOrOpen(error)) error = sent;
    }
    if (op == kPauseOp || op == kMarkOp || (op == kPlayOp && wasPlaying))
        media_pos = mci.number(mciCommand("status", name, " position "), media_pos);
    const bool failed = !openedOrOpen(error);
    if (op == kPlayOp && failed) {
        play_state = -2;
    } else if (op == 0 || op == kCloseOp) {
        play_state = closedByDocument ? 0 : -2;
        if (m_doc.view_cmd == doc::kMediaClose) m_doc.view_cmd = doc::kViewCmdNone;
    } else if (op == kPlayOp || op == 21 || op == 22) {
        if (op == kPlayOp && !wasPlaying) {
            StartMediaRefresh(kind == convert::kKindMpeg || kind == convert::kKindMp4 ? 1 : 2, 200);
            positionKnown = macro;
        }
        m_control.SetTimer(kTimerMediaPosition, media_length <= kShortMediumMs ? 200 : 1000);
        play_state = 1;
    } else if (op == kPauseOp || op == 11 || op == 12) {
        play_state = 2;
    }
    if (isVideo(kind) && wasActive && !macro) {
        if (op == 31 || op == 32) StartMediaRefresh(2, kind == convert::kKindMp4 ? 50 : 20);
        if ((op == 33 || op == 34) && kind != convert::kKindVideo) StartMediaRefresh(2, 200);
        if (op == 33 && play_state == 2 && kind == convert::kKindVideo) StartMediaRefresh(2, 10);
    }
    if (isAudio(kind)) video_height = 0;
    // An error on the status line stays there.
    if (positionKnown && !failed && media_pos >= 0 && media_pos <= media_length) ShowMediaStatus(media_pos, media_length);
    m_doc.media_state = play_state;
    m_doc.media_path = play_state > 0 ? name : std::string();
    return 0;
}

// Stop and close of the open device; the pane takes `name` as its device
// with everything of the last medium reset.
void TextPaneModel::CloseMedium(const std::string& name) {
    textview::MediaLink mci(media_control);
    if (!media_device.empty()) {
        mci.send(mciCommand("stop", media_device));
        mci.send(mciCommand("close", media_device));
    }
    m_control.KillTimer(kTimerMediaPosition);
    media_device = name;
    media_pos = media_length = 0;
    m_doc.media_arg.clear();
    ab_point_a = ab_point_b = -1;
    shape_rect[2] = shape_rect[3] = -1;
    video_width = video_height = -1;
    video_size_step = 5;
    play_state = -1;
    if (m_doc.macro_state != 1 && m_doc.ui)
        m_doc.ui->setStatusText(platform::kPaneMessage, m_doc.english ? std::string_view("  [STOP]     PLAY      PAUSE")
                                                                      : res::LoadStr(res::kStrMediaStopped));
}

// Opens the medium by kind, reads a video's natural size, sets the time
// format and reads the length; the open's error code.
int TextPaneModel::OpenMedium(const std::string& name, int kind) {
    textview::MediaLink mci(media_control);
    std::string command;
    if (kind == convert::kKindMidi) command = mciCommand("open", name, " type sequencer");
    else if (kind == convert::kKindWave) command = mciCommand("open", name, " type waveaudio buffer 6");
    else command = mciCommand("open", name, " parent 0 style child ");
    const int error = mci.send(command);
    if (!openedOrOpen(error)) ShowMediaError(error);
    if (isVideo(kind) || kind == convert::kKindAudioSummary) {
        std::istringstream where(mci.query(mciCommand("where", name, " window")));
        int numbers[4] = {-1, -1, -1, -1};
        for (int& n : numbers)
            if (!(where >> n)) break;
        video_width = numbers[2];
        video_height = numbers[3];
        shape_rect[2] = video_width;
        shape_rect[3] = video_height;
        m_doc.img_marks[0] = m_doc.img_marks[1] = -1;
    }
    mci.send(mciCommand("set", name, " time format milliseconds "));
    media_length = mci.number(mciCommand("status", name, " length "), 0);
    return error;
}

// Ops 11 and 12 while paused: a video steps one frame, an audio medium
// 125 ms; the command that moves it.
std::string TextPaneModel::StepWhilePaused(int op, const std::string& name, int kind, bool* positionKnown) {
    textview::MediaLink mci(media_control);
    const bool back = op == 11;
    int pos = play_state == 1 || isVideo(kind) ? mci.number(mciCommand("status", name, " position "), media_pos) : media_pos;
    if (isVideo(kind)) {
        const int rate = mci.number(mciCommand("status", name, " nominal frame rate "), 0);
        const int frameMs = rate > 500 ? 1000000 / rate : 30;
        std::string command = mciCommand("step", name, back ? " by -1 " : " by 1 ");
        pos = back ? pos - frameMs - (kind == convert::kKindMp4 ? 120 : 0) : std::min(pos + frameMs, media_length);
        if (pos <= 0) *positionKnown = false;
        media_pos = std::max(pos, 0);
        if (kind != convert::kKindMp4) return command;
        mci.send(command);
        mci.send(mciCommand("play", name, fromPosition(media_pos)));
        return mciCommand("pause", name);
    }
    const int reported = mci.number(mciCommand("status", name, " position "), 0);
    if (reported == 0 && media_pos >= 251 && media_pos <= media_length) return {};
    pos = back ? std::max(pos - kAudioStepMs, 0) : std::min(pos + kAudioStepMs, media_length);
    media_pos = pos;
    if (!back && pos >= media_length) return {};
    return mciCommand("seek", name, " to " + std::to_string(pos) + " ");
}

// The seeks: 5 s back or on, a minute while playing, or the point of a
// click on the progress bar (codes 91 to 299 across the length). Not
// playing, the medium is left paused at its new place.
std::string TextPaneModel::SeekMedium(int* op, const std::string& name, int kind) {
    textview::MediaLink mci(media_control);
    if (m_doc.macro_state == 1) {
        const int pos = m_doc.play_unit * m_doc.play_pos;
        return m_doc.media_state == 1 ? mciCommand("play", name, fromPosition(pos)) : mciCommand("pause", name);
    }
    const bool playing = play_state == 1;
    if (*op == 21 || *op == 22) {
        media_pos += *op == 21 ? -kSeekStepMs : kSeekStepMs;
    } else if (*op == 27 || *op == 28) {
        const int step = playing ? kJumpStepMs : kSeekStepMs;
        media_pos = std::max(media_pos + (*op == 27 ? -step : step), 1);
    } else {
        media_pos = static_cast<int>(static_cast<long long>(media_length) * (std::max(*op, 101) - 100) / 180);
        *op = 21;
    }
    if (media_pos < 0) media_pos = 0;
    if (media_pos > media_length) media_pos = std::max(media_length - 1000, 0);
    if (playing) return mciCommand("play", name, fromPosition(media_pos));
    mci.send(mciCommand("play", name, fromPosition(media_pos)));
    *op = kPausedSeekOp;
    if (kind != convert::kKindVideo) return mciCommand(stopsToPause(kind) ? "stop" : "pause", name);
    mci.send(mciCommand("pause", name));
    return mciCommand("step", name, " by 1");
}

// The output volume, read for every medium; the volume codes (and zoom on
// audio media) change both channels by a step that grows with the level.
void TextPaneModel::ChangeMediaVolume(int op, int kind) {
    const bool midi = kind == convert::kKindMidi;
    std::uint32_t volume = 0x1FFF1FFF;
    if (!media_control || !media_control->outputVolume(midi, volume)) volume = 0x1FFF1FFF;
    const bool audioZoom = (op == 31 || op == 32) && isAudio(kind);
    if (op == 41 || op == 42 || audioZoom) {
        const bool up = op == 42 || op == 32;
        const std::uint32_t high = volume >> 16;
        std::uint32_t step = high < 0x1000 ? 0x200 : high < 0x2000 ? 0x400 : high < 0x4000 ? 0x800 : high < 0x8000 ? 0x1000 : 0x2000;
        if (m_doc.ctrl_down == 1) step = 0x200;
        const auto change = [&](std::uint32_t channel) -> std::uint32_t {
            if (up) return std::min<std::uint32_t>(channel + step, 0xFFFF);
            const int lowered = static_cast<int>(channel) - static_cast<int>(step - 1);
            return lowered < 2 ? 0 : static_cast<std::uint32_t>(lowered);
        };
        volume = change(volume >> 16) << 16 | change(volume & 0xFFFF);
        if (media_control) media_control->setOutputVolume(midi, volume);
    }
    media_volume = static_cast<int>((volume & 0xFFFF) / 512);
}

// The video window's size by size step (9: the client area) and its place
// by the scroll offsets; the text under it is a filler of that size.
void TextPaneModel::PlaceVideo(int op, const std::string& name) {
    if (op == 31) video_size_step = std::max(video_size_step - 1, 1);
    if (op == 32) video_size_step = std::min(video_size_step + 1, 9);
    if (video_size_step != 9 && (video_width <= 0 || video_height <= 0)) return;  // no size known yet
    int width = scaledSize(video_width, video_size_step);
    int height = scaledSize(video_height, video_size_step);
    if (video_size_step == 9) {
        const RECT client = m_control.ControlClientRect();
        width = client.right - client.left;
        height = client.bottom - client.top;
    }
    if (op != 33 && op != 34) {
        std::string filler = " " + std::string(static_cast<std::size_t>(std::max(width / 4, 2)), ' ') + ".";
        filler += std::string(static_cast<std::size_t>(std::max(height / 12, 2)), '\n') + ".";
        m_control.SetWindowText(filler);
        view_wrap = 0;
        video_scroll_x = video_scroll_y = 0;
    }
    char tail[80];
    std::snprintf(tail, sizeof tail, " window at %d %d %d %d", 1 - video_scroll_x, 1 - video_scroll_y, width, height);
    textview::MediaLink(media_control).send(mciCommand("put", name, tail));
}

void TextPaneModel::ShowMediaError(int code) {
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, textview::mciErrorText(code).substr(0, 128));
}
