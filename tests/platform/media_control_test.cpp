// The MCI command strings as the media services read them: the verb, the
// device named by the quoted path, and the words after it, whatever the
// path holds.
#include "platform/media_control.h"

#include <gtest/gtest.h>

namespace {

TEST(MciCommandParse, TheQuotedPathIsTheDeviceAndNeverAddsWords) {
    using Words = std::vector<std::string>;
    const struct {
        const char* command;
        const char* verb;
        const char* device;
        Words words;
    } cases[] = {
        {"open \"C:\\a b\\tone.wav\" type waveaudio buffer 6", "open", "C:\\a b\\tone.wav", {"type", "waveaudio", "buffer", "6"}},
        {"play \"C:\\x from 0 close.wav\" from 1200", "play", "C:\\x from 0 close.wav", {"from", "1200"}},
        {"status \"C:\\a.mp3\" position ", "status", "C:\\a.mp3", {"position"}},
        {"put \"C:\\v.avi\" window at 1 1 320 240", "put", "C:\\v.avi", {"window", "at", "1", "1", "320", "240"}},
        {"stop \"\"", "stop", "", {}},
        {"close all", "close", "", {"all"}},
        {"", "", "", {}},
    };
    for (const auto& t : cases) {
        const platform::MciCommand parsed = platform::parseMciCommand(t.command);
        EXPECT_EQ(parsed.verb, t.verb) << t.command;
        EXPECT_EQ(parsed.device, t.device) << t.command;
        EXPECT_EQ(parsed.words, t.words) << t.command;
    }
}

}  // namespace
