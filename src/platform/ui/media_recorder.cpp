/*
 * Records the default audio input into a wave file in a temporary directory and moves it out on
 * request. The constructor joins input and recorder in a capture session and fixes format and
 * output place before recording can start. stop waits for the recorder to finish and belongs
 * before saveAs, which takes the finished file. What was not saved goes with the directory when
 * the session ends.
 */
#include "platform/ui/media_recorder.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace platform::ui {

namespace {

constexpr int kStopWaitMs = 5000;

}  // namespace

WaveRecorderSession::WaveRecorderSession(const WaveFormat& format)
    : m_workDir(std::make_unique<QTemporaryDir>()),
      m_session(std::make_unique<QMediaCaptureSession>()),
      m_input(std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput())),
      m_recorder(std::make_unique<QMediaRecorder>()) {
    m_session->setAudioInput(m_input.get());
    m_session->setRecorder(m_recorder.get());
    QMediaFormat wave(QMediaFormat::Wave);
    wave.setAudioCodec(QMediaFormat::AudioCodec::Wave);
    m_recorder->setMediaFormat(wave);
    m_recorder->setAudioSampleRate(format.samplesPerSecond);
    m_recorder->setAudioChannelCount(format.channels);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(m_workDir->filePath("recording.wav")));
}

WaveRecorderSession::~WaveRecorderSession() {
    // The members are destroyed after this in reverse order, the recorder first and the work
    // directory last.
    if (m_recorder->recorderState() != QMediaRecorder::StoppedState) m_recorder->stop();
}

bool WaveRecorderSession::inputExists() { return !QMediaDevices::audioInputs().isEmpty(); }

int WaveRecorderSession::record() {
    // The directory is invalid when it could not be created, and there would be no place to write.
    if (!m_workDir->isValid()) return kMciErrFileWrite;
    m_recorder->record();
    return m_recorder->error() == QMediaRecorder::NoError ? kMciOk : kMciErrHardware;
}

int WaveRecorderSession::pause() {
    m_recorder->pause();
    return kMciOk;
}

int WaveRecorderSession::stop() {
    // A stopped recorder sends no state change, so waiting for one would take the full time limit.
    if (m_recorder->recorderState() == QMediaRecorder::StoppedState) return kMciOk;
    QEventLoop loop;
    QObject::connect(m_recorder.get(), &QMediaRecorder::recorderStateChanged, &loop, [&](QMediaRecorder::RecorderState s) {
        if (s == QMediaRecorder::StoppedState) loop.quit();
    });
    QTimer::singleShot(kStopWaitMs, &loop, &QEventLoop::quit);
    m_recorder->stop();
    // The state is tested again because stop() may finish at once; the quit would then come before
    // the loop runs and have no effect.
    if (m_recorder->recorderState() != QMediaRecorder::StoppedState) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return kMciOk;
}

int WaveRecorderSession::saveAs(const std::string& hostPath) {
    const QString recorded = m_recorder->actualLocation().toLocalFile();
    const QString target = QString::fromStdString(hostPath);
    // An existing target is refused and never overwritten.
    if (recorded.isEmpty() || !QFile::exists(recorded) || QFile::exists(target)) return kMciErrFileWrite;
    // The copy is a second try when the move fails; the source then stays behind in the work
    // directory.
    return QFile::rename(recorded, target) || QFile::copy(recorded, target) ? kMciOk : kMciErrFileWrite;
}

}  // namespace platform::ui
