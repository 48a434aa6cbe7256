// The media player in the real program, with no sound card: the cursor on
// a wave file and an MP3 (made by sox and lame) shows their information
// text; the pane's keys play, pause, resume and stop them on the real
// media framework while the position and the status follow; a video (made
// by GStreamer's tools) plays in a window of the pane; a medium
// played to its end is closed; and the wave recorder says that no input
// exists instead of starting.
#include "app/main_frame.h"
#include "support/test_paths.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/media_control.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QAudioDevice>
#include <QImage>
#include <QMediaDevices>
#include <QTest>
#include <QVideoWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/media/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pane's real media services with every command string kept.
class CommandLog : public platform::MediaControl {
public:
    explicit CommandLog(platform::MediaControl& real) : m_real(real) {}
    int sendString(std::string_view command, std::string& reply) override {
        sent.emplace_back(command);
        return m_real.sendString(command, reply);
    }
    bool outputVolume(bool midi, std::uint32_t& volume) override { return m_real.outputVolume(midi, volume); }
    void setOutputVolume(bool midi, std::uint32_t volume) override { m_real.setOutputVolume(midi, volume); }
    int openRecorder(const platform::WaveFormat& format) override {
        rates.push_back(format.samplesPerSecond);
        return m_real.openRecorder(format);
    }
    int record() override { return m_real.record(); }
    int pauseRecording() override { return m_real.pauseRecording(); }
    int resumeRecording() override { return m_real.resumeRecording(); }
    int stopRecording() override { return m_real.stopRecording(); }
    int saveRecording(const std::string& path) override { return m_real.saveRecording(path); }
    void closeRecorder() override { m_real.closeRecorder(); }
    // The commands sent since the last call, those of the position timer
    // left out.
    std::vector<std::string> take() {
        std::vector<std::string> commands;
        for (const std::string& c : sent)
            if (c.find(" position ") == std::string::npos && c.find(" mode ") == std::string::npos) commands.push_back(c);
        sent.clear();
        return commands;
    }
    std::vector<std::string> sent;
    std::vector<int> rates;  // of the recordings asked for
    platform::MediaControl* real() { return &m_real; }

private:
    platform::MediaControl& m_real;
};

class MediaFrame : public test::ProgramFixture {
protected:
    void TearDown() override {
        app.ExitInstance();
        ProgramFixture::TearDown();
    }

    // Starts the program with the fixtures in C:\work, puts the first
    // list's cursor on `name` and the focus on the text pane; its text.
    std::string Show(const std::string& name) {
        ::mkdir((home / "work").c_str(), 0755);
        for (const char* file : {"tone.wav", "tone.mp3", "clip.avi"}) test::writeHostFile(home / ("work/" + std::string(file)), dataFile(file));
        EXPECT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        for (int i = 0; i < 6 && doc().cur_path_1 != path(name); ++i) QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        EXPECT_EQ(doc().cur_path_1, path(name));
        control().setFocus();
        EXPECT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
        return control().GetWindowText();
    }
    static std::string path(const std::string& name) { return "C:\\work\\" + name; }
    void Key(Qt::Key key) { QTest::keyClick(&control(), key); }
    std::string Status(int pane) { return app.frame()->status_bar->GetPaneText(pane); }
    // The position the device itself reports; -1 when it is not open.
    int DevicePosition(const std::string& name) {
        std::string reply;
        if (pane().model().media_control->sendString("status \"" + path(name) + "\" position ", reply) != 0) return -1;
        return std::stoi(reply);
    }
    TextPaneModel& model() { return pane().model(); }
    CPkdDoc& doc() { return *app.document(); }
    CPkdView& pane() { return *app.frame()->TextPane(); }
    platform::ui::CRichEditCtrl& control() { return pane().control(); }

    CPkdApp app{{}, ""};
};

TEST_F(MediaFrame, TheCursorOnAWaveFileShowsItsFormatAndLength) {
    const std::string text = Show("tone.wav");
    EXPECT_EQ(text.rfind(" Audio file", 0), 0u) << text;
    for (const char* line : {"PLAY/STOP = P(space)  PAUSE = B", " Sampling frequency 8000 Hz", " bit/sample 8",
                             " channel number 1", " length 2.00 sec ( 0 min 2.0 sec)"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(MediaFrame, TheCursorOnAnMp3ShowsItsTags) {
    const std::string text = Show("tone.mp3");
    EXPECT_EQ(text.rfind(" Audio file", 0), 0u) << text;
    for (const char* tag : {" ToneDuopanFixtures2026", "LAME 64bits version 3.100", "Tone", "Duopan", "Fixtures"})
        EXPECT_NE(text.find(tag), std::string::npos) << tag << "\n" << text;
}

// P plays, B pauses (the place is kept), B again resumes from there, P
// stops and closes the device.
TEST_F(MediaFrame, KeysPlayPauseResumeAndStopAWaveAndAnMp3) {
    for (const std::string name : {"tone.wav", "tone.mp3"}) {
        SCOPED_TRACE(name);
        if (name == "tone.wav") Show(name);
        else {
            QTest::keyClick(app.frame()->ListPane(1), Qt::Key_Up);
            ASSERT_EQ(doc().cur_path_1, path(name));
            control().setFocus();
        }
        Key(Qt::Key_P);
        ASSERT_EQ(model().play_state, 1) << Status(platform::kPaneMessage);
        EXPECT_EQ(doc().media_path, path(name));
        ASSERT_TRUE(test::waitUntil([&] { return model().media_pos >= 300; }, 3000)) << model().media_pos;
        EXPECT_GE(model().media_length, 1900);
        EXPECT_NE(Status(platform::kPaneMessage).find("posi = 0 min 00 sec / 0 min 02 sec"), std::string::npos)
            << Status(platform::kPaneMessage);
        EXPECT_NE(Status(platform::kPaneRuler).find('0'), std::string::npos) << Status(platform::kPaneRuler);

        Key(Qt::Key_B);
        EXPECT_EQ(model().play_state, 2);
        EXPECT_EQ(Status(platform::kPaneMessage).rfind(res::LoadString(res::kStrMediaPaused), 0), 0u);
        const int pausedAt = DevicePosition(name);
        ASSERT_GE(pausedAt, 300);
        QTest::qWait(400);
        EXPECT_LE(DevicePosition(name), pausedAt + 30);

        Key(Qt::Key_B);
        EXPECT_EQ(model().play_state, 1);
        ASSERT_TRUE(test::waitUntil([&] { return DevicePosition(name) >= pausedAt + 200; }, 3000));

        Key(Qt::Key_P);
        EXPECT_EQ(model().play_state, -2);
        EXPECT_EQ(DevicePosition(name), -1);  // closed
        EXPECT_EQ(doc().media_path, "");
    }
}

TEST_F(MediaFrame, TheKeysSendTheirMciCommandsAndTheStatusFollows) {
    Show("tone.wav");
    CommandLog log(*model().media_control);
    model().media_control = &log;
    const std::string wave = "\"C:\\work\\tone.wav\"";
    using Commands = std::vector<std::string>;
    Key(Qt::Key_B);  // a stopped wave file opens and plays
    EXPECT_EQ(log.take(), (Commands{"open " + wave + " type waveaudio buffer 6", "set " + wave + " time format milliseconds ",
                                    "status " + wave + " length ", "play " + wave}));
    ASSERT_EQ(model().play_state, 1);
    EXPECT_EQ(model().media_length, 2000);

    // The volume keys step both channels by an eighth of the full level.
    Key(Qt::Key_Comma);
    EXPECT_NE(Status(platform::kPaneMessage).find("    vol=112"), std::string::npos) << Status(platform::kPaneMessage);
    Key(Qt::Key_Period);
    EXPECT_NE(Status(platform::kPaneMessage).find("    vol=127"), std::string::npos) << Status(platform::kPaneMessage);
    log.take();

    // I sets point A, then B; the bar shows both; a third I clears them.
    ASSERT_TRUE(test::waitUntil([&] { return model().media_pos >= 200; }, 3000));
    Key(Qt::Key_I);
    const int pointA = model().ab_point_a;
    EXPECT_GE(pointA, 0);
    ASSERT_TRUE(test::waitUntil([&] { return model().media_pos >= pointA + 400; }, 3000));
    Key(Qt::Key_I);
    const int pointB = model().ab_point_b;
    EXPECT_GT(pointB, pointA);
    const std::string bar = Status(platform::kPaneRuler);
    ASSERT_EQ(bar.size(), 33u) << bar;
    EXPECT_EQ(bar[static_cast<std::size_t>(pointA * 30 / 2000)], '+') << bar;
    EXPECT_EQ(bar[static_cast<std::size_t>(pointB * 30 / 2000)], '+') << bar;
    Key(Qt::Key_I);
    EXPECT_EQ(model().ab_point_a, -1);
    EXPECT_EQ(model().ab_point_b, -1);

    // B stops a wave device (it keeps its place) rather than pausing it;
    // Right then steps 125 ms on, O switches repeat on.
    Key(Qt::Key_B);
    EXPECT_EQ(log.take(), (Commands{"stop " + wave}));
    const int pausedAt = model().media_pos;
    Key(Qt::Key_Right);
    EXPECT_EQ(log.take(), (Commands{"seek " + wave + " to " + std::to_string(pausedAt + 125) + " "}));
    EXPECT_EQ(model().media_pos, pausedAt + 125);
    Key(Qt::Key_O);
    Key(Qt::Key_B);
    EXPECT_TRUE(test::waitUntil([&] { return Status(platform::kPaneMessage).find("   repeat on") != std::string::npos; }))
        << Status(platform::kPaneMessage);
    EXPECT_EQ(Status(platform::kPaneRuler)[31], 'R');
    // Right while playing seeks 5 s on: past the end, to a second before it.
    log.take();
    Key(Qt::Key_Right);
    EXPECT_EQ(log.take().front(), "play " + wave + " from 1000");
    model().media_control = log.real();
}

TEST_F(MediaFrame, AFileThatCannotBePlayedSaysSoAndStaysStopped) {
    ::mkdir((home / "work").c_str(), 0755);
    test::writeHostFile(home / "work/bad.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16) + std::string(3000, 'j'));
    Show("bad.wav");
    Key(Qt::Key_P);
    EXPECT_EQ(model().play_state, -2);
    EXPECT_EQ(Status(platform::kPaneMessage), res::LoadString(res::kStrMciInvalidFile));
    EXPECT_EQ(DevicePosition("bad.wav"), -1);
    EXPECT_EQ(doc().media_path, "");
}

TEST_F(MediaFrame, AMediumPlayedToItsEndIsClosed) {
    Show("tone.wav");
    Key(Qt::Key_P);
    ASSERT_EQ(model().play_state, 1);
    ASSERT_TRUE(test::waitUntil([&] { return model().play_state == -2; }, 6000)) << model().media_pos;
    EXPECT_EQ(DevicePosition("tone.wav"), -1);
    EXPECT_EQ(Status(platform::kPaneMessage).rfind(res::LoadString(res::kStrMediaStopped), 0), 0u);
}

TEST_F(MediaFrame, TheRecorderSaysSoWhenNoInputExists) {
    if (!QMediaDevices::audioInputs().isEmpty()) GTEST_SKIP() << "this machine has an audio input";
    Show("tone.wav");
    CommandLog log(*model().media_control);
    model().media_control = &log;
    // R asks for 48,000 samples per second, and for 44,100 once F has
    // switched the thousands separator to ",".
    for (const bool commas : {false, true}) {
        if (commas) Key(Qt::Key_F);
        test::BoxAnswerer box(QMessageBox::Ok);
        Key(Qt::Key_R);
        ASSERT_TRUE(box.answered());
        EXPECT_EQ(box.text(), platform::ui::toQString(res::LoadString(res::kStrMciNoInput)));
        EXPECT_EQ(doc().recording, 0);
    }
    EXPECT_EQ(log.rates, (std::vector<int>{48000, 44100}));
    QTest::qWait(1200);
    EXPECT_EQ(Status(platform::kPaneMessage).find("Recording"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(home / "work"))
        EXPECT_EQ(entry.path().filename().string().rfind("audio_", 0), std::string::npos) << entry.path();
    model().media_control = log.real();
}

// Pixels of the frame rectangle's colour, RGB(255, 0, 128), in the pane as
// it shows.
int framePixels(QWidget& pane) {
    const QImage shot = pane.grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) n += (shot.pixel(x, y) & 0xFFFFFF) == 0xFF0080 ? 1 : 0;
    return n;
}

// P on a video opens it in a window of the pane at the video's own size,
// framed by the pane's rectangle, plays it while the position advances,
// and P again stops it and closes the window and its frame.
TEST_F(MediaFrame, AVideoPlaysInAWindowOfThePaneAndStops) {
    Show("clip.avi");
    Key(Qt::Key_P);
    ASSERT_EQ(model().play_state, 1) << Status(platform::kPaneMessage);
    EXPECT_EQ(doc().media_path, path("clip.avi"));
    EXPECT_EQ(model().video_width, 64);
    EXPECT_EQ(model().video_height, 48);
    const auto* video = pane().findChild<QVideoWidget*>();
    ASSERT_TRUE(video) << "no video window";
    EXPECT_TRUE(video->isVisible());
    EXPECT_EQ(video->size(), QSize(64, 48));
    ASSERT_TRUE(test::waitUntil([&] { return DevicePosition("clip.avi") >= 300; }, 3000)) << DevicePosition("clip.avi");
    EXPECT_GE(model().media_length, 1900);
    EXPECT_TRUE(test::waitUntil([&] { return framePixels(pane()) > 40; }, 3000)) << framePixels(pane());

    Key(Qt::Key_P);
    EXPECT_EQ(model().play_state, -2);
    EXPECT_EQ(DevicePosition("clip.avi"), -1);  // closed
    EXPECT_EQ(pane().findChild<QVideoWidget*>(), nullptr) << "the window goes with the device";
    EXPECT_TRUE(test::waitUntil([&] { return framePixels(pane()) == 0; }, 3000)) << framePixels(pane());
}

}  // namespace
