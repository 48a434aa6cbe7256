// The information text of media files through the conversion entry: the
// wave fields of a file made by sox, the ID3 tags of an MP3 made by lame,
// and hand-made ASF headers and MIDI files, each field by its offset.
#include "convert/conversion_fixture.h"
#include "support/test_paths.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The help begins with its own line feed, so a kind line such as " Audio file" is put before it
// without one.
const std::string kKeyHelp =
    "\n -------------------------------------------------------------\n"
    " PLAY/STOP = P(space)  PAUSE = B   FF/REW = ->/<-   VOL = < >";
// This is built from kKeyHelp when the program starts. Constants of one file are initialized in
// the order they are defined, so it has to stay below kKeyHelp.
const std::string kAudioHead = " Audio file" + kKeyHelp;

std::string dataFile(const std::string& name) {
    std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/media/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The low byte comes first, so 0x3042 gives 42 30. The wider helpers are built from this one, low
// half first.
std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }
std::string le64(unsigned long long v) { return le32(static_cast<unsigned>(v)) + le32(static_cast<unsigned>(v >> 32)); }
// No terminator is added; a caller that needs one appends le16(0) and counts its two bytes in the
// length field.
std::string utf16(const std::string& ascii) {
    std::string out;
    for (const char ch : ascii) out += le16(static_cast<unsigned char>(ch));
    return out;
}

// A wave header with the fields the reader takes (RIFF size, channels,
// rate, bits) and no samples.
std::string waveHeader(unsigned riffSize, unsigned channels, unsigned rate, unsigned bits) {
    // Bytes per sample frame: 16 bits and 2 channels give 16 / 8 * 2 = 4, hence 44100 * 4 = 176400
    // bytes a second. Zero bits or channels give 0, which the unknown time case relies on.
    const unsigned frame = bits / 8 * channels;
    return "RIFF" + le32(riffSize) + "WAVEfmt " + le32(16) + le16(1) + le16(channels) + le32(rate) + le32(rate * frame) +
           le16(frame) + le16(bits) + "data" + le32(0);
}

class MediaInfo : public test::ConversionFixture {};

TEST_F(MediaInfo, AWaveFileShowsItsFormatAndPlayingTime) {
    EXPECT_EQ(convertFile("tone.wav", dataFile("tone.wav"), convert::kKindWave),
              kAudioHead + "\n\n Sampling frequency 8000 Hz\n bit/sample 8\n channel number 1\n length 2.00 sec ( 0 min 2.0 sec)");
    const std::string cdSecond = "\n\n Sampling frequency 44100 Hz\n bit/sample 16\n channel number 2\n length 1.00 sec ( 0 min 1.0 sec)";
    // The data chunk is empty, so the expected times can only come from the RIFF size over the
    // byte rate: 176436 / 176400 shows as 1.00, and 6032004 / 8000 as 754.00, which is 12 * 60 +
    // 34 seconds. The header bytes counted in that size vanish in the rounding. Rows with empty
    // fields expect the head alone: the name must end in a lower-case .wav for the fields to be
    // shown, even when the header is the same.
    const struct {
        const char* name;
        std::string header;
        std::string fields;
    } cases[] = {
        {"cd.wav", waveHeader(176436, 2, 44100, 16), cdSecond},
        {"long.wav", waveHeader(8000 * 754 + 4, 1, 8000, 8), "\n\n Sampling frequency 8000 Hz\n bit/sample 8\n channel number 1\n length 754.00 sec ( 12 min 34.0 sec)"},
        {"upper.WAV", waveHeader(176436, 2, 44100, 16), ""},
        {"sun.snd", waveHeader(176436, 2, 44100, 16), ""},
        // No bytes per sample: the time is unknown, not a division by zero.
        {"empty.wav", waveHeader(36, 0, 0, 0), "\n\n Sampling frequency 0 Hz\n bit/sample 0\n channel number 0\n length 0.00 sec ( 0 min 0.0 sec)"},
        {"cut.wav", "RIFF", "\n\n Sampling frequency 0 Hz\n bit/sample 0\n channel number 0\n length 0.00 sec ( 0 min 0.0 sec)"},
    };
    for (const auto& t : cases) EXPECT_EQ(convertFile(t.name, t.header, convert::kKindWave), kAudioHead + t.fields) << t.name;
}

TEST_F(MediaInfo, AnMp3FileShowsItsId3v1TagThenItsId3v2Frames) {
    EXPECT_EQ(convertFile("tone.mp3", dataFile("tone.mp3"), convert::kKindAudioSummary),
              kAudioHead + "\n\n ToneDuopanFixtures2026\r\n LAME 64bits version 3.100 (http://lame.sf.net) \nTone \nDuopan"
                           " \nFixtures \n2026 2000");
    // Without tags the first line is empty and the walk stops at once.
    EXPECT_EQ(convertFile("bare.mp3", std::string(3000, '\x11'), convert::kKindAudioSummary), kAudioHead + "\n\n \r\n");
    // A single-byte frame turns "WM" into a line end; a 16-bit one shows
    // Japanese in Shift-JIS and what CP932 lacks as a blank.
    const std::string frames = "ID3\x03" + std::string(6, '\0') + "COMM" + le32(0) + std::string(1, '\0') + le16(0) + "xWMy" +
                               "TIT2" + std::string(3, '\0') + "\x09" + le16(0) + "\x01\xFF\xFE" + le16(0x3042) + le16(0x0100) +
                               utf16("W") + "\0";
    // The tag header takes bytes 0 to 9 and the frame name 10 to 13, so the big-endian size is at
    // 14 to 17 and byte 17 is its lowest. The size counts the encoding byte and the four letters,
    // but not the two flag bytes. The second frame's size 9 is one encoding byte, a two-byte order
    // mark and three 16-bit units.
    std::string withFrames = frames;
    withFrames[17] = 5;  // the COMM frame's size: its data "\0" "xWMy"
    EXPECT_EQ(convertFile("frames.mp3", withFrames + std::string(2000, '\x11'), convert::kKindAudioSummary),
              kAudioHead + "\n\n \r\n x\ry \n\x82\xA0 W");
}

// An ASF header object holding `objects`.
std::string asfHeader(const std::string& objects) {
    // The length is given because the identifier holds zero bytes, at which a plain literal would
    // end.
    const std::string guid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    // The header's own part is 16 + 8 + 4 + 2 = 30 bytes. The object count is 3 whatever is passed
    // in: the media test hands over four objects and still expects text from the last, so the
    // count does not end the walk.
    return guid + le64(30 + objects.size()) + le32(3) + "\x01\x02" + objects;
}
// Only the first four identifier bytes are real and the rest is filler, so the reader has to tell
// objects apart by these four. The object's own header is 4 + 12 + 8 = 24 bytes. A given size
// replaces the computed one in the field.
std::string asfObject(const std::string& guidStart, const std::string& body, std::size_t size = 0) {
    std::string object = guidStart + std::string(12, '\x11') + le64(size ? size : 24 + body.size()) + body;
    // Zero bytes fill the object up to a size larger than its body, so that the next object starts
    // where the field says. Taking the larger of the two means the body is never cut.
    object.resize(std::max(object.size(), size), '\0');
    return object;
}

TEST_F(MediaInfo, AWindowsMediaFileShowsTheTextsOfItsHeaderObjects) {
    // The five lengths count bytes with the terminator: "Ab" is 6 and "C" is 4. The three empty
    // texts leave no trace in the expected line.
    const std::string content = asfObject("\x33\x26\xB2\x75", le16(6) + le16(4) + le16(0) + le16(0) + le16(0) + utf16("Ab") +
                                                                   le16(0) + utf16("C") + le16(0));
    // Sizes of 0x100 read as an unmappable unit, so they show as blanks.
    const std::string extended =
        asfObject("\x40\xA4\xD0\xD2", le16(2) + le16(18) + utf16("WM/Track") + le16(0) + le16(3) + le16(4) + le32(0x1000007) +
                                          le16(12) + utf16("WMFDate") + le16(4) + le16(8) + le64(134234514150000000ull),
                  0x100);
    // An object of another kind: its "Zz" must not show, and the walk has to step over it to reach
    // the next one.
    const std::string hidden = asfObject("\x8C\xAB\xDC\xA1", utf16("Zz"));
    // Here the length 4 counts 16-bit units, unlike the byte lengths of the content object. The
    // leading "WM" is expected as a carriage return, as in the ID3 frames.
    const std::string codecs = asfObject("\x40\x52\xD1\x86", std::string(20, '\x01') + le16(4) + utf16("WMA9"));
    const std::string text = convertFile("a.wma", asfHeader(content + hidden + extended + codecs), convert::kKindAudioSummary);
    // The date value counts 100 ns steps from 1601, as Windows file times do: 13423451415 seconds
    // lead to 2026/05/17 0:30:15.
    const std::string extendedText = "    \r\n Track " + std::string("7 ") + "\r\n Date 2026/05/17 0h30m15s (UTC)";
    // Each zero unit of the padding shows as one blank. The object's 256 bytes less the 24 of its
    // header and the 58 of its body leave 174, so 87 blanks follow the date.
    EXPECT_EQ(text, kAudioHead + "\n\n" + "Ab C \r\n " + extendedText +
                        std::string((0x100 - 24 - 2 - 2 - 16 - 2 - 2 - 2 - 4 - 2 - 14 - 2 - 2 - 8) / 2, ' ') + "\r\n " +
                        "\rA9\r\n ");
}

TEST_F(MediaInfo, BrokenAsfSizesEndTheWalk) {
    // A size of zero would keep the walk on the same object for good. The cut header claims 30 +
    // 24 + 14 = 68 bytes, but only 60 are there.
    const struct {
        const char* name;
        std::string header;
    } cases[] = {
        {"zero object size", asfHeader("\x33\x26\xB2\x75" + std::string(12, '\x11') + le64(0) + utf16("Ab"))},
        {"header size past the file", asfHeader(asfObject("\x33\x26\xB2\x75", std::string(10, '\0') + utf16("Ab"))).substr(0, 60)},
        {"nothing", ""},
    };
    for (const auto& t : cases) {
        const std::string text = convertFile("b.wma", t.header, convert::kKindAudioSummary);
        EXPECT_EQ(text.substr(0, kAudioHead.size() + 2), kAudioHead + "\n\n") << t.name;
        // Some text may remain from a broken header, so only its amount is bounded and not its
        // wording.
        EXPECT_LT(text.size(), kAudioHead.size() + 40) << t.name;
    }
}

TEST_F(MediaInfo, AMidiFileListsItsTextEventsEachOnItsOwnLine) {
    const std::string head = " MIDI  file" + kKeyHelp + "\r\n\r\n";
    // The lengths are given because the pieces hold zero bytes. The lyric has four bytes, "la", a
    // zero and "x", and is shown only up to the zero. The tempo event FF 51 carries no text and
    // gets no line.
    const std::string track = std::string("\x00\xFF\x03\x05", 4) + "Piano" + std::string("\x00\xFF\x05\x04", 4) +
                              std::string("la\0x", 4) + std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7) + "\x00\x90\x3C\x40";
    // The track's length is big-endian and fits its last byte while the track stays below 256
    // bytes. Its data starts at byte 22, so a cut at 29 leaves four event bytes and "Pia" of the
    // name, although the event claims five letters.
    const std::string midi = "MThd" + std::string("\0\0\0\x06\0\0\0\x01\0\x60", 10) + "MTrk" + std::string("\0\0\0", 3) +
                             static_cast<char>(track.size()) + track;
    const struct {
        const char* name;
        std::string data;
        std::string events;
    } cases[] = {
        {"song.mid", midi, " Piano\r\n la\r\n"},
        {"cut.mid", midi.substr(0, 29), " Pia\r\n"},
        {"percent.mid", std::string("M\xFF\x01\x04%s%n", 8), " %s%n\r\n"},
    };
    // The percent row has no file header, yet its event is listed, and its "%s%n" must come out
    // letter for letter and not be taken as a format.
    for (const auto& t : cases) EXPECT_EQ(convertFile(t.name, t.data, convert::kKindMidi), head + t.events) << t.name;
}

TEST_F(MediaInfo, VideoFilesShowOnlyTheKindLineAndTheKeyHelp) {
    // Name and data are the same for each kind, so the kind alone leads to this text and the
    // file's contents add nothing.
    for (const int kind : {int{convert::kKindVideo}, int{convert::kKindMpeg}, int{convert::kKindMp4}, 57, 58})
        EXPECT_EQ(convertFile("clip.avi", "RIFF....AVI LIST", kind), " Video file" + kKeyHelp) << kind;
}

TEST_F(MediaInfo, CutOrFlippedAudioFilesStayInsideTheirText) {
    // The header bytes the readers look at: the wave fields, the MP3's
    // ID3v2 frames and the ID3v1 tag at its end.
    const struct {
        const char* name;
        int kind;
        std::size_t headBytes;
        std::size_t tailBytes;
    } files[] = {{"tone.wav", convert::kKindWave, 48, 0}, {"tone.mp3", convert::kKindAudioSummary, 200, 130}};
    for (const auto& f : files) {
        const std::string data = dataFile(f.name);
        std::vector<std::size_t> spots;
        for (std::size_t i = 0; i < f.headBytes; ++i) spots.push_back(i);
        for (std::size_t i = data.size() - f.tailBytes; i < data.size(); ++i) spots.push_back(i);
        // Each spot is tried twice, once with its byte changed and once with the file ending just
        // before it; spot 0 gives an empty file. Both fixtures must be longer than their head and
        // tail counts, since the index is not checked.
        for (const std::size_t i : spots) {
            std::string broken = data;
            // Exclusive or with a value other than zero changes the byte whatever it was, so no
            // round repeats the intact file.
            broken[i] = static_cast<char>(broken[i] ^ 0xA5);
            // Only the head is compared, because the fields after it depend on the damaged bytes.
            EXPECT_EQ(convertFile(f.name, broken, f.kind).substr(0, kAudioHead.size()), kAudioHead) << i;
            EXPECT_EQ(convertFile(f.name, data.substr(0, i), f.kind).substr(0, kAudioHead.size()), kAudioHead) << i;
        }
    }
}

}  // namespace
