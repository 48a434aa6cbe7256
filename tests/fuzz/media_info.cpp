// The media information readers through the conversion entry: the first
// byte chooses the file (a MIDI file, a wave file, an MP3 file or a
// Windows Media file), the rest is its content. The text must stay inside
// its buffer and end in a zero.

#include "convert/conversion_entry.h"
#include "fuzz/input_file.h"
#include "platform/host_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    struct Choice {
        const char* name;
        int kind;
    };
    static constexpr Choice kChoices[] = {{"in.mid", convert::kKindMidi},
                                          {"in.wav", convert::kKindWave},
                                          {"in.mp3", convert::kKindAudioSummary},
                                          {"in.wma", convert::kKindAudioSummary}};
    const Choice& choice = kChoices[data[0] % 4];
    static const std::filesystem::path home = std::filesystem::temp_directory_path() / "duopan-fuzz-media";
    std::filesystem::create_directories(home);
    const std::filesystem::path file = home / choice.name;
    fuzz::writeInputFile(file, "", data + 1, size - 1);
    std::vector<char> out(70000, 'x');
    convert::Conversion c;
    c.settings.indata = 512000;
    c.settings.outdata = 60000;
    c.kind = c.doc_kind = choice.kind;
    c.out = {out.data(), out.size(), 0};
    const int length = convert::convertFile(c, platform::toSystemPath(file.string()));
    if (length < 0 || static_cast<std::size_t>(length) >= out.size() || out[static_cast<std::size_t>(length)] != 0) std::abort();
    return 0;
}
