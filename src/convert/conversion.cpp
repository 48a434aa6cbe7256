/*
 * Builds the size and memory messages of a conversion and appends text to its bounded output.
 */
#include "convert/conversion.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>

namespace convert {

void appendText(codecs::text::TextSink& out, std::string_view text) {
    // A sink without capacity has no room even for the closing zero.
    if (out.cap == 0) return;
    for (const char c : text)
        if (!out.put(c)) break;
    out.buf[out.pos] = 0;
}

std::string memoryText(int site) {
    char code[8];
    // Site 7 becomes " 007".
    std::snprintf(code, sizeof code, " %03d", site);
    return res::LoadString(res::kStrMemory) + code;
}

std::string fileTooLargeText(int limit) {
    const std::string_view format = res::LoadStr(res::kStrFileTooLarge);
    // The division rounds down: 3,000,000 bytes give 2, and 1,048,575 give 0.
    const int megabytes = limit / (1024 * 1024);
    if (megabytes == 0) return std::string(format.substr(0, 24)) + "(>500KB)";
    std::string text(format);
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(megabytes));
    return text;
}

}  // namespace convert
