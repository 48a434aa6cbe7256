#pragma once
// The MCI services over Qt Multimedia: each opened medium is a device
// named by its path, a QMediaPlayer with its audio output (and, for the
// child-window open of video, a video widget inside the given parent
// window), driven by exactly the command strings the text pane sends;
// the wave recorder is a capture session from the default input. Opens
// and saves wait for the media framework, as MCI commands are synchronous.
// MCI "stop" keeps the place (the player pauses); "close" ends the device.

#include "platform/media_control.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QWidget;

namespace platform::ui {

class MediaPlayerDevice;
class WaveRecorderSession;

class QtMediaControl : public platform::MediaControl {
public:
    // `videoParent` holds the video windows.
    explicit QtMediaControl(QWidget* videoParent);
    ~QtMediaControl() override;

    int sendString(std::string_view command, std::string& reply) override;
    bool outputVolume(bool midi, std::uint32_t& volume) override;
    void setOutputVolume(bool midi, std::uint32_t volume) override;

    int openRecorder(const WaveFormat& format) override;
    int record() override;
    int pauseRecording() override;
    int resumeRecording() override;
    int stopRecording() override;
    int saveRecording(const std::string& path) override;
    void closeRecorder() override;

private:
    int open(const MciCommand& command);
    int onDevice(const MciCommand& command, std::string& reply);

    QWidget* m_videoParent;
    std::map<std::string, std::unique_ptr<MediaPlayerDevice>> m_devices;
    std::unique_ptr<WaveRecorderSession> m_recorder;
    std::uint32_t m_waveVolume = 0xFFFFFFFF;
    std::uint32_t m_midiVolume = 0xFFFFFFFF;
};

}  // namespace platform::ui
