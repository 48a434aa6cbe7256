#include "convert/media_info/media_info.h"

#include "convert/byte_fields.h"
#include "convert/media_info/audio_tags.h"
#include "platform/file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace convert::media_info {

namespace {

constexpr std::string_view kKeyHelp =
    "\n -------------------------------------------------------------\n"
    " PLAY/STOP = P(space)  PAUSE = B   FF/REW = ->/<-   VOL = < >";
constexpr std::int64_t kMp3TailBytes = 2000;

std::string kindHead(int kind) {
    if (kind == kKindMidi) return " MIDI  file" + std::string(kKeyHelp) + "\r\n\r\n";
    if (kind == kKindWave || kind == kKindAudioSummary) return " Audio file" + std::string(kKeyHelp);
    return " Video file" + std::string(kKeyHelp);
}

// The sample format and playing time from the fixed fields of a wave
// header: the RIFF size at 4, channels at 0x16, the rate at 0x18, the bits
// per sample at 0x22.
std::string waveFields(std::string_view in) {
    const std::uint32_t riffSize = u32At(in, 4);
    const unsigned channels = byteAt(in, 0x16);
    const unsigned rate = u16At(in, 0x18);
    const unsigned bits = byteAt(in, 0x22);
    const std::uint64_t frameBytes = bits / 8 * channels;
    const std::uint64_t ms = rate && frameBytes ? std::uint64_t{riffSize} * 1000 / rate / frameBytes : 0;
    const unsigned long long seconds = ms / 1000;
    const unsigned fraction = static_cast<unsigned>(ms % 1000);
    char text[256];
    std::snprintf(text, sizeof text,
                  "\n\n Sampling frequency %u Hz\n bit/sample %u\n channel number %u\n length %llu.%02u sec ( %llu min %llu.%u sec)",
                  rate, bits, channels, seconds, fraction / 10, seconds / 60, seconds % 60, fraction / 100);
    return text;
}

// The file's last 2,000 bytes (all of a shorter file), read apart from
// in_buf, which holds only its head.
std::string fileTail(const Conversion& c) {
    platform::File file(c.in_path, platform::File::Mode::Read);
    if (!file.isOpen()) return {};
    const std::int64_t from = std::max<std::int64_t>(file.size() - kMp3TailBytes, 0);
    if (file.seek(from, SEEK_SET) != from) return {};
    std::string tail(static_cast<std::size_t>(kMp3TailBytes), '\0');
    tail.resize(file.read(tail.data(), tail.size()));
    return tail;
}

std::string_view fileHead(const Conversion& c) {
    const std::size_t limit = static_cast<std::size_t>(std::max<std::int64_t>(c.readLimit, 0));
    return std::string_view(c.in_buf).substr(0, std::min(limit, c.in_buf.size()));
}

// The text events of a MIDI file (meta events 1 to 9: texts, names,
// lyrics, marks), each on a line of its own after a blank.
void writeMidiEvents(Conversion& c) {
    const std::string_view in = fileHead(c);
    for (std::size_t i = 1; i + 2 < in.size();) {
        const unsigned char type = byteAt(in, i + 1);
        if (byteAt(in, i) != 0xFF || type < 1 || type > 9) {
            ++i;
            continue;
        }
        std::string_view text = in.substr(i + 3, byteAt(in, i + 2));
        const std::size_t nul = text.find('\0');
        if (nul != std::string_view::npos) text = text.substr(0, nul);
        appendText(c.out, " ");
        appendText(c.out, text);
        appendText(c.out, "\r\n");
        i += 3 + byteAt(in, i + 2);
    }
}

}  // namespace

void convertMediaInfo(Conversion& c) {
    std::string text = kindHead(c.kind);
    if (c.kind != kKindAudioSummary && c.in_path.ends_with("wav")) text += waveFields(fileHead(c));
    if (c.kind == kKindAudioSummary)
        text += "\n\n" + (c.in_path.ends_with("mp3") ? mp3TagText(fileTail(c), fileHead(c)) : asfTagText(fileHead(c)));
    appendText(c.out, text);
    if (c.kind == kKindMidi) writeMidiEvents(c);
}

}  // namespace convert::media_info
