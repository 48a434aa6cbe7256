// The Office Open XML part access over arbitrary bytes. The first byte
// chooses the road: a package unpacked into a work folder of its own (the
// extraction must write nothing outside it and leave nothing behind), or
// one part loaded as Shift-JIS text and scanned at each tag with the
// byte's scanner mode (all modes, with and without the no-stop option).
// The loaded text must be no longer than the part, end with its zero and
// keep its slack.

#include "convert/ooxml/package_unpack.h"
#include "convert/ooxml/xml_part.h"
#include "convert/ooxml/xml_token.h"
#include "fuzz/input_file.h"
#include "platform/host_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace ox = convert::ooxml;

constexpr const char* kTokens[] = {"x=\"", "cx=\"", "formatCode=\"", "r=\"", "<a:t>", "type=\"title\""};
constexpr std::size_t kMostTags = 2000;

void scanPart(const ox::XmlPart& part, int mode) {
    const std::string_view text = part.text();
    std::size_t tags = 0;
    for (std::size_t i = text.find('<'); i < text.size() && tags < kMostTags; i = text.find('<', i + 1), ++tags) {
        for (const char* token : kTokens) {
            int pos = static_cast<int>(i + 1);
            ox::ScanXmlToken(token, part.buf, &pos, mode);
        }
    }
}

void unpackPackage(const fs::path& root, const fs::path& file) {
    {
        ox::UnpackedPackage package(platform::toSystemPath(root.string()));
        package.unpack(platform::toSystemPath(file.string()));
        const std::string slide = package.findPart("ppt/slides/slide1.xml");
        std::vector<char> aux(1000);
        codecs::text::TextSink sink{aux.data(), aux.size(), 0};
        ox::XmlPart part;
        if (!slide.empty() && ox::LoadXmlPartAnsi(part, slide, sink) > 0) scanPart(part, ox::kScanNumber);
    }
    if (fs::exists(root / "TMP" / "XLSX")) std::abort();
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path().filename() != "TMP" && entry.path() != file) std::abort();
}

void loadPart(const fs::path& file, std::size_t size, int mode) {
    std::vector<char> aux(1000, 'x');
    codecs::text::TextSink sink{aux.data(), aux.size(), 7};
    ox::XmlPart part;
    const int length = ox::LoadXmlPartAnsi(part, platform::toSystemPath(file.string()), sink);
    if (length < 0 || static_cast<std::size_t>(length) > size || sink.pos != 7) std::abort();
    if (part.buf.size() != static_cast<std::size_t>(length) + ox::kPartSlack || part.buf[static_cast<std::size_t>(length)] != 0) std::abort();
    scanPart(part, mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path root = fs::temp_directory_path() / "duopan-fuzz-ooxml-part";
    fs::create_directories(root);
    const fs::path file = root / "in.bin";
    fuzz::writeInputFile(file, {}, data + 1, size - 1);
    if (data[0] & 0x80) unpackPackage(root, file);
    else loadPart(file, size - 1, data[0] % 48);
    fs::remove(file);
    return 0;
}
