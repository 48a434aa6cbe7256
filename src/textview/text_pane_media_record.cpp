// The wave recorder: a time-stamped wave file from the default input,
// 16-bit stereo at 48,000 samples per second (44,100 with the thousands
// separator switched to ","), shown in the pane and the active list when
// it stops.
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/clock.h"
#include "platform/host_path.h"
#include "platform/media_control.h"
#include "platform/message_box.h"
#include "textview/media_link.h"
#include "textview/text_pane_model.h"

#include <cstdio>

namespace {

constexpr int kRecordingTickMs = 1000;

// Every field is padded to two digits, so names sort by time within a century. Two recordings
// started within the same second get the same name.
std::string recordingName() {
    const platform::SYSTEMTIME now = platform::localTimeNow();
    char name[64];
    std::snprintf(name, sizeof name, "audio_%02d%02d%02d_%02d%02d%02d.wav", now.wYear % 100, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return name;
}

}  // namespace

// Mode 1 starts a recording, 2 switches between pause and resume, and any other value stops, saves
// and shows the file. The caller keeps m_doc.recording for start and stop; only the pause branch
// changes it here.
int TextPaneModel::RecordWave(int mode) {
    // With a user interface the result is the message box's answer, not the error code.
    const auto fail = [this](int code) {
        return m_doc.ui ? m_doc.ui->messageBox(textview::mciErrorText(code).substr(0, 256), "", platform::MB_OK | platform::MB_ICONEXCLAMATION)
                        : code;
    };
    // Without media services nothing records, so nothing is to be stopped.
    if (!media_control) return mode == 1 ? fail(platform::kMciErrNoInput) : platform::kMciOk;
    if (mode == 1) {
        rec_name = platform::currentDirectory() + "\\" + recordingName();
        platform::WaveFormat format;
        format.samplesPerSecond = m_doc.sep_char == '0' ? 48000 : 44100;
        if (const int error = media_control->openRecorder(format)) return fail(error);
        rec_seconds = 0;
        // The timer is started before recording begins, so a failing record call has to take back
        // both the timer and the opened recorder.
        m_control.SetTimer(kTimerRecording, kRecordingTickMs);
        if (const int error = media_control->record()) {
            m_control.KillTimer(kTimerRecording);
            media_control->closeRecorder();
            return fail(error);
        }
        return platform::kMciOk;
    }
    if (mode == 2) {
        if (m_doc.recording == 1) {
            m_doc.recording = 2;
            return media_control->pauseRecording();
        }
        if (m_doc.recording == 2) {
            m_doc.recording = 1;
            return media_control->resumeRecording();
        }
        return platform::kMciOk;
    }
    media_control->stopRecording();
    m_control.KillTimer(kTimerRecording);
    // The result is held until the recorder is closed, so the device is released even when saving
    // fails; shown_path and the list change only after a successful save.
    const int saved = media_control->saveRecording(rec_name);
    media_control->closeRecorder();
    if (saved != platform::kMciOk) return fail(saved);
    shown_path = rec_name;
    (m_doc.active_side == 2 ? m_doc.cur_path_2 : m_doc.cur_path_1) = rec_name;
    // Both fields must be set before UpdateAllViews, which is called to act on them.
    m_doc.update_mode = doc::kUpdateAfterLoad;
    m_doc.doc_state = doc::kDocReopening;
    m_doc.UpdateAllViews();
    return saved;
}

// A failed start leaves the state at 0, so the next call tries again. From 1 or 2 the recording is
// stopped, and the state returns to 0 even if saving failed.
void TextPaneModel::ToggleRecording() {
    if (m_doc.recording == 0) {
        if (RecordWave(1) == platform::kMciOk) m_doc.recording = 1;
    } else {
        RecordWave(0);
        m_doc.recording = 0;
    }
}
