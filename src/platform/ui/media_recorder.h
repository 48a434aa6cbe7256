#pragma once
// A wave recording from the default audio input through a capture
// session into a work file, which saveAs moves to its place. Each call
// returns 0 or an MCI error code.

#include "platform/media_control.h"

#include <memory>
#include <string>

class QAudioInput;
class QMediaCaptureSession;
class QMediaRecorder;
class QTemporaryDir;

namespace platform::ui {

class WaveRecorderSession {
public:
    explicit WaveRecorderSession(const WaveFormat& format);
    ~WaveRecorderSession();

    static bool inputExists();
    int record();
    int pause();
    int stop();
    int saveAs(const std::string& hostPath);

private:
    std::unique_ptr<QTemporaryDir> m_workDir;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QAudioInput> m_input;
    std::unique_ptr<QMediaRecorder> m_recorder;
};

}  // namespace platform::ui
