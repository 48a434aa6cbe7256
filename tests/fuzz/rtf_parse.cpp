// Fuzz target: bytes through the headless RTF parser, with a sink that
// touches every event's data so the sanitizers see each byte reported.
#include "platform/rtf_parser.h"

#include <cstdint>
#include <string_view>

namespace {

struct TouchingSink : platform::rtf::Sink {
    std::size_t sum = 0;
    void font(const platform::rtf::Font& f) override { sum += f.name.size() + static_cast<std::size_t>(f.charset); }
    void colorTable(const std::vector<platform::rtf::Color>& colors) override { sum += colors.size(); }
    void text(std::u16string_view t, const platform::rtf::CharFormat&) override {
        for (char16_t c : t) sum += c;
    }
    void picture(const platform::rtf::Picture& p, const platform::rtf::CharFormat&) override {
        for (char c : p.data) sum += static_cast<unsigned char>(c);
    }
    void rowEnd(const platform::rtf::ParaFormat& para, const std::vector<int>& edges,
                const platform::rtf::CharFormat&) override {
        sum += para.tabs.size() + edges.size();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TouchingSink sink;
    platform::rtf::parse(std::string_view(reinterpret_cast<const char*>(data), size), sink);
    return 0;
}
