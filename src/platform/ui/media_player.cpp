/*
 * Answers MCI command strings with Qt Multimedia players. sendString parses the text; "open"
 * builds a device, waits until it has loaded and stores it under its path, and the other verbs
 * work on that stored device or fail without it. Qt reports loading, length and first frame
 * asynchronously, so these waits run a nested event loop with a time limit. The volumes are kept
 * in the control, so that a medium opened later starts at the level set before. Recording uses one
 * separate session, which openRecorder must create first.
 */
#include "platform/ui/media_player.h"

#include "platform/host_path.h"
#include "platform/ui/media_recorder.h"
#include "platform/ui/qt_text.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

#include <charconv>

namespace platform::ui {

namespace {

constexpr int kOpenWaitMs = 5000;
constexpr int kLengthWaitMs = 1500;
// Stands in when the medium names no frame rate: 40 ms is 25 frames a second.
constexpr int kDefaultFrameMs = 40;
constexpr int kFrameWaitMs = 1500;

// Runs the event loop until `done` holds or `ms` pass.
template <typename Done>
void waitFor(QObject* source, Done done, int ms) {
    // Tested first, since a condition that already holds may raise no further signal and the loop
    // would then run its full time.
    if (done()) return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&] {
        if (done()) loop.quit();
    };
    QObject::connect(source, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Only a player's signals test the condition again; for another kind of source the loop ends
    // by timeout or destruction. An error ends the wait whatever the condition says, so callers
    // must check the state afterwards.
    if (auto* player = qobject_cast<QMediaPlayer*>(source)) {
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &loop, check);
        QObject::connect(player, &QMediaPlayer::durationChanged, &loop, check);
        QObject::connect(player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    }
    timeout.start(ms);
    // Keyboard and mouse events are held back until the loop ends, so the user cannot start
    // another command in the middle of this one.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Reads a decimal number with an optional minus sign. A missing word, a word without leading
// digits or an overflow gives false and leaves `value` as it was.
bool numberAt(const std::vector<std::string>& words, std::size_t i, int& value) {
    if (i >= words.size()) return false;
    const std::string& w = words[i];
    return std::from_chars(w.data(), w.data() + w.size(), value).ec == std::errc();
}

// Only the low 16 bits count, scaled to 0.0 to 1.0: 0xFFFFFFFF gives 1.0 and 0x8000 about 0.5.
double volumeLevel(std::uint32_t volume) { return static_cast<double>(volume & 0xFFFF) / 0xFFFF; }

}  // namespace

// One open medium.
class MediaPlayerDevice {
public:
    MediaPlayerDevice(QWidget* videoParent, std::uint32_t volume) : m_audio(new QAudioOutput(&m_player)) {
        m_player.setAudioOutput(m_audio);
        m_audio->setVolume(volumeLevel(volume));
        if (videoParent) {
            m_video = std::make_unique<QVideoWidget>(videoParent);
            m_player.setVideoOutput(m_video.get());
        }
    }
    int load(const QString& hostPath) {
        m_player.setSource(QUrl::fromLocalFile(hostPath));
        waitFor(&m_player, [this] { return loaded() || failed(); }, kOpenWaitMs);
        // Both tests are needed: after a timeout the medium has neither failed nor loaded, and
        // that also counts as an invalid file.
        return failed() || !loaded() ? kMciErrInvalidFile : kMciOk;
    }
    // The video's own size: its stream's tags, else those of its video
    // track, else the frames the window got (a stream such as Motion JPEG
    // in AVI tags none). The first frame comes once the medium plays or
    // is paused: the first query of a medium with video plays it paused
    // and waits for it.
    QSize naturalSize() {
        QSize size = m_player.metaData().value(QMediaMetaData::Resolution).toSize();
        const int track = m_player.activeVideoTrack();
        if (!size.isValid() && track >= 0) size = m_player.videoTracks().value(track).value(QMediaMetaData::Resolution).toSize();
        if (size.isValid() || !m_video || !m_player.hasVideo()) return size;
        QVideoSink* sink = m_video->videoSink();
        // Only a stopped medium is started here, so one that is playing keeps running, and one
        // already paused is not waited for again.
        if (!sink->videoSize().isValid() && m_player.playbackState() == QMediaPlayer::StoppedState) {
            m_player.pause();
            QEventLoop loop;
            QTimer timeout;
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(sink, &QVideoSink::videoSizeChanged, &loop, &QEventLoop::quit);
            timeout.start(kFrameWaitMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return sink->videoSize();
    }
    QMediaPlayer& player() { return m_player; }
    QAudioOutput& audio() { return *m_audio; }
    QVideoWidget* video() { return m_video.get(); }
    // Compressed audio may learn its length only once it plays: the first
    // query waits a little for it, later ones (the position timer's) not.
    long long length() {
        // The wait is spent once even when it brings no length; later calls return at once with
        // what the player knows by then.
        if (!m_lengthAsked) waitFor(&m_player, [this] { return m_player.duration() > 0; }, kLengthWaitMs);
        m_lengthAsked = true;
        return m_player.duration();
    }
    // The fraction is cut off: 29.97 frames a second give 33 ms. A missing tag reads as 0 and
    // takes the default.
    int frameMs() const {
        const double rate = m_player.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
        return rate > 0 ? static_cast<int>(1000 / rate) : kDefaultFrameMs;
    }

private:
    bool loaded() const {
        const QMediaPlayer::MediaStatus s = m_player.mediaStatus();
        return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia || s == QMediaPlayer::BufferingMedia;
    }
    bool failed() const { return m_player.mediaStatus() == QMediaPlayer::InvalidMedia || m_player.error() != QMediaPlayer::NoError; }

    // Declared before m_audio, which is constructed with the player as its parent.
    QMediaPlayer m_player;
    QAudioOutput* m_audio;  // owned by the player
    std::unique_ptr<QVideoWidget> m_video;
    bool m_lengthAsked = false;
};

QtMediaControl::QtMediaControl(QWidget* videoParent) : m_videoParent(videoParent) {}
// Defined here, where the device and recorder classes are complete, as the unique_ptr members need
// to delete them.
QtMediaControl::~QtMediaControl() = default;

int QtMediaControl::sendString(std::string_view text, std::string& reply) {
    reply.clear();
    const MciCommand command = parseMciCommand(text);
    if (command.verb == "open") return open(command);
    return onDevice(command, reply);
}

int QtMediaControl::open(const MciCommand& command) {
    // The path is the key, so the same medium cannot be opened twice before it is closed.
    if (m_devices.count(command.device)) return kMciErrDeviceOpen;
    const HostPath host = toHostPath(command.device);
    // Checked before a player exists, so a missing file gets its own code at once and not the one
    // for an unreadable medium.
    if (!host || !QFileInfo(QString::fromStdString(host.path)).isFile()) return kMciErrFileNotFound;
    // Without the word "child" the device gets no video widget, and "step" and "put window" are
    // then refused.
    const bool child = std::find(command.words.begin(), command.words.end(), "child") != command.words.end();
    const bool midi = std::find(command.words.begin(), command.words.end(), "sequencer") != command.words.end();
    auto device = std::make_unique<MediaPlayerDevice>(child ? m_videoParent : nullptr, midi ? m_midiVolume : m_waveVolume);
    // On failure the device is destroyed on return and nothing is stored, so the same path can be
    // opened again.
    if (const int error = device->load(QString::fromStdString(host.path))) return error;
    if (device->video()) device->video()->show();
    m_devices[command.device] = std::move(device);
    return kMciOk;
}

int QtMediaControl::onDevice(const MciCommand& command, std::string& reply) {
    const auto found = m_devices.find(command.device);
    if (found == m_devices.end()) return kMciErrInvalidDeviceName;
    MediaPlayerDevice& device = *found->second;
    QMediaPlayer& player = device.player();
    const std::vector<std::string>& words = command.words;
    const std::string& verb = command.verb;
    const auto word = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    int number = 0;
    if (verb == "close") {
        // This destroys the device, so `device` and `player` must not be used after it.
        m_devices.erase(found);
    } else if (verb == "play") {
        // Without a readable number after "from", play goes on from the current position.
        if (word(0) == "from" && numberAt(words, 1, number)) player.setPosition(number);
        player.play();
    } else if (verb == "resume") {
        player.play();
    } else if (verb == "pause" || verb == "stop") {
        player.pause();
    } else if (verb == "seek" && word(0) == "to" && numberAt(words, 1, number)) {
        // Paused first, so a playing medium stays at the new place and does not run on from it.
        player.pause();
        player.setPosition(number);
    } else if (verb == "step" && word(0) == "by" && numberAt(words, 1, number)) {
        if (!device.video()) return kMciErrUnsupportedFunction;
        player.pause();
        // Turns frames into milliseconds: 3 frames of 40 ms move 120 ms on. A negative count steps
        // back, but not past the start.
        player.setPosition(std::max<qint64>(player.position() + number * device.frameMs(), 0));
    } else if (verb == "set" && word(0) == "time" && word(1) == "format") {
        // Positions and lengths pass to and from Qt unchanged in milliseconds, so no other format
        // is accepted.
        return word(2) == "milliseconds" ? kMciOk : kMciErrUnsupportedFunction;
    } else if (verb == "status" && word(0) == "length") {
        reply = std::to_string(device.length());
    } else if (verb == "status" && word(0) == "position") {
        reply = std::to_string(player.position());
    } else if (verb == "status" && word(0) == "mode") {
        // After the "stop" verb this says "paused", because that verb only pauses the player.
        const QMediaPlayer::PlaybackState state = player.playbackState();
        reply = state == QMediaPlayer::PlayingState ? "playing" : state == QMediaPlayer::PausedState ? "paused" : "stopped";
    } else if (verb == "status" && word(0) == "nominal" && word(1) == "frame" && word(2) == "rate") {
        // The reply is in thousandths of a frame a second: 40 ms a frame gives 25000.
        reply = device.video() ? std::to_string(1000000 / device.frameMs()) : "0";
    } else if (verb == "where" && word(0) == "window") {
        const QSize size = device.video() ? device.naturalSize() : QSize(0, 0);
        reply = "0 0 " + std::to_string(size.width()) + " " + std::to_string(size.height());
    } else if (verb == "put" && word(0) == "window" && word(1) == "at") {
        int at[4];
        // All four numbers, words 2 to 5, are read before the window is touched, so a malformed
        // command moves nothing.
        for (std::size_t i = 0; i < 4; ++i)
            if (!numberAt(words, i + 2, at[i])) return kMciErrUnrecognizedCommand;
        if (!device.video()) return kMciErrNoWindow;
        device.video()->setGeometry(at[0], at[1], at[2], at[3]);
    } else {
        return kMciErrUnrecognizedCommand;
    }
    return kMciOk;
}

bool QtMediaControl::outputVolume(bool midi, std::uint32_t& volume) {
    // Gives back the level last set here; it is not read from the audio output.
    volume = midi ? m_midiVolume : m_waveVolume;
    return true;
}

void QtMediaControl::setOutputVolume(bool midi, std::uint32_t volume) {
    (midi ? m_midiVolume : m_waveVolume) = volume;
    for (auto& entry : m_devices) entry.second->audio().setVolume(volumeLevel(volume));
}

int QtMediaControl::openRecorder(const WaveFormat& format) {
    if (!WaveRecorderSession::inputExists()) return kMciErrNoInput;
    // Opening again replaces an earlier session, and a recording it had not saved is lost.
    m_recorder = std::make_unique<WaveRecorderSession>(format);
    return kMciOk;
}

int QtMediaControl::record() { return m_recorder ? m_recorder->record() : kMciErrInvalidDeviceName; }
int QtMediaControl::pauseRecording() { return m_recorder ? m_recorder->pause() : kMciErrInvalidDeviceName; }
// Resuming is the same call as starting: Qt's recorder continues a paused recording.
int QtMediaControl::resumeRecording() { return m_recorder ? m_recorder->record() : kMciErrInvalidDeviceName; }
int QtMediaControl::stopRecording() { return m_recorder ? m_recorder->stop() : kMciErrInvalidDeviceName; }

int QtMediaControl::saveRecording(const std::string& path) {
    if (!m_recorder) return kMciErrInvalidDeviceName;
    const HostPath host = toHostPath(path);
    return host ? m_recorder->saveAs(host.path) : kMciErrFileWrite;
}

// Ending the session also deletes its work directory, so saveRecording must come before this.
void QtMediaControl::closeRecorder() { m_recorder.reset(); }

}  // namespace platform::ui
