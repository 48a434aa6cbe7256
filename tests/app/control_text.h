#pragma once
// Texts as the text pane's control holds them.

#include <string>
#include <string_view>

namespace test {

// The bytes of a text as the control shows them: each CR LF, and each LF
// alone, is one CR.
inline std::string asShown(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        out.push_back(bytes[i] == '\n' ? '\r' : bytes[i]);
    }
    return out;
}

}  // namespace test
