#pragma once
// The media services the text pane plays and records through, in the
// terms of the Windows Media Control Interface it was designed against:
// string commands that name a device by its file path in double quotes
// ("open "C:\a.wav" type waveaudio buffer 6", "status "C:\a.wav" position
// ", "play "C:\a.wav" from 1200"), the output volume of the wave and MIDI
// devices (low word left, high word right), and a wave recorder driven by
// the command interface. Errors are the MCI error codes. The window layer
// implements it over Qt Multimedia; the core stays Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The MCI error codes the services answer.
enum MciError : int {
    kMciOk = 0,
    kMciErrInvalidDeviceName = 263,  // no device is open under that name
    kMciErrDeviceOpen = 265,         // the name is already open
    kMciErrUnrecognizedCommand = 261,
    kMciErrHardware = 262,
    kMciErrUnsupportedFunction = 274,
    kMciErrFileNotFound = 275,
    kMciErrInvalidFile = 296,        // the file cannot be played
    kMciErrFileWrite = 300,
    kMciErrNoInput = 328,            // no input device suits the recording
    kMciErrNoWindow = 346,
};

// One parsed command string: the verb, the quoted device name (empty when
// none is quoted) and the words after it.
struct MciCommand {
    std::string verb;
    std::string device;
    std::vector<std::string> words;
};

// Splits `command` at blanks; the name between the first two double quotes
// is the device, whatever it holds, so no file name can add words.
MciCommand parseMciCommand(std::string_view command);

// The wave format of a recording.
struct WaveFormat {
    int channels = 2;
    int samplesPerSecond = 48000;
    int bitsPerSample = 16;
};

class MediaControl {
public:
    virtual ~MediaControl() = default;

    // Sends one command string (Shift-JIS paths); 0 or an MCI error code.
    // `reply` receives a query's answer ("2004", "0 0 320 240").
    virtual int sendString(std::string_view command, std::string& reply) = 0;
    // The volume of device 0 of the MIDI or wave output; false when it
    // cannot be read.
    virtual bool outputVolume(bool midi, std::uint32_t& volume) = 0;
    virtual void setOutputVolume(bool midi, std::uint32_t volume) = 0;

    // The wave recorder: a new recording from the default input in
    // `format`, then record, pause and resume, stop, save as a wave file
    // (a system path) and close. Each returns 0 or an MCI error code.
    virtual int openRecorder(const WaveFormat& format) = 0;
    virtual int record() = 0;
    virtual int pauseRecording() = 0;
    virtual int resumeRecording() = 0;
    virtual int stopRecording() = 0;
    virtual int saveRecording(const std::string& path) = 0;
    virtual void closeRecorder() = 0;
};

}  // namespace platform
