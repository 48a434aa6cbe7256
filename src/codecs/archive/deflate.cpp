#include "codecs/archive/deflate.h"

#include "codecs/archive/deflate_encoder.h"
#include "codecs/archive/lz_match_window.h"
#include "codecs/archive/zip_error.h"

#include <algorithm>
#include <cstring>

namespace codecs::archive {
namespace {

// The match window, kept for the thread's later calls: made anew per call,
// its tables came from the system and went back to it each time, and a
// run of small calls (the pages of a text, a picture's strips) spent more
// on page faults than on deflating.
LzMatchWindow& threadWindow() {
    thread_local LzMatchWindow window;
    return window;
}

}  // namespace

Deflation deflateRaw(std::string_view data, std::size_t blockSize) {
    Deflation out;
    try {
        DeflateEncoder encoder(blockSize, [&](std::string_view bytes) { out.bytes += bytes; });
        std::size_t offset = 0;
        const LzMatchWindow::Reader read = [&](char* into, std::size_t count) {
            const std::size_t n = std::min(count, data.size() - offset);
            if (n > 0) std::memcpy(into, data.data() + offset, n);
            offset += n;
            return n;
        };
        LzMatchWindow& window = threadWindow();
        window.DeflateStream(read, encoder);
        out.crc = window.crc();
    } catch (const ZipError& e) {
        return {e.code, {}, 0};
    }
    return out;
}

}  // namespace codecs::archive
