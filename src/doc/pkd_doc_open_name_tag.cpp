// The name tag of the file-open dispatcher: display options written into a
// file name after a '%' that stands within the 14 characters before the
// extension's dot ("photo%R3.jpg": turned right, zoom 3). It sets the
// picture orientation (img_turn), the zoom for this display, line wrap and
// the picture marks of key macros (macro_vals 0 to 3).
#include "doc/pkd_doc_open_call.h"

#include "platform/sjis.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kTagWindow = 14;
constexpr const char* kTurnLetters = "RBLHV";  // img_turn 1 to 5
constexpr int kMacroWaits = 3;                 // macro_state of a waiting key macro

// A tag character's value: '0' is 0, '9' is 9, 'A' is 10, 'K' is 20; -1
// outside '0' to 'K'.
int tagValue(char c) {
    if (c < '0' || c > 'K') return -1;
    return c < 'A' ? c - 0x30 : c - 0x37;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void CPkdDoc::ReadNameTag(const std::string& path) {
    img_turn = 0;
    if (macro_state != 1 && macro_state != kMacroWaits) std::fill(macro_vals, macro_vals + 4, 0);
    const std::size_t slash = platform::findLastChar(path, '\\');
    const std::size_t nameStart = slash == platform::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    std::size_t percent = std::string::npos;
    if (dot != std::string::npos && dot >= nameStart + 2) {
        // The '%' nearest the dot, with one character at least between.
        const std::size_t first = std::max(nameStart, dot >= kTagWindow ? dot - kTagWindow : 0);
        for (std::size_t i = dot - 1; i-- > first;)
            if (path[i] == '%') {
                percent = i;
                break;
            }
    }
    if (percent != std::string::npos) {
        wrap = 0;
        auto at = [&](std::size_t i) { return i < dot ? path[i] : '\0'; };
        std::size_t p = percent + 1;
        if (at(p) == 'x') {
            img_turn = 9;
            ++p;
        } else if (const char* turn = at(p) ? std::strchr(kTurnLetters, at(p)) : nullptr) {
            img_turn = static_cast<int>(turn - kTurnLetters) + 1;
            ++p;
        }
        const char zoom = at(p);
        if ((zoom >= '1' && zoom <= '8') || zoom == '+' || zoom == '-' || zoom == '_') {
            if (zoom >= '1' && zoom <= '8') img_zoom = zoom - '0';
            if (zoom == '+') ++img_zoom;
            if (zoom == '-') --img_zoom;
            const char fine = at(p + 1);
            if (fine >= '6' && fine <= '9') {
                ++img_zoom;
                img_zoom_fine = fine - '0';
            } else if (fine >= '1' && fine <= '4') {
                img_zoom_fine = fine - '1' + 6;
            }
        } else if (zoom == '0') {
            wrap = 1;
            img_zoom_fine = 0;
        }
        if (path[dot - 1] == '#')
            img_turn += 400;
        else
            ScanNameTags(path, p, dot);
    }
    for (int i = 0; i < 4; ++i)
        if (macro_vals[i] == 0) macro_vals[i] = macro_vals[i + 4];
}

// The "#NN" (orientation tens), "$AB" and "&ABCD" / "&AB" (picture marks)
// tags between the zoom character and the dot.
void CPkdDoc::ScanNameTags(const std::string& path, std::size_t from, std::size_t dot) {
    auto at = [&](std::size_t i) { return i < dot ? path[i] : '\0'; };
    const bool waiting = macro_state == kMacroWaits;
    int tens = -1;
    for (std::size_t i = from; i < dot; ++i) {
        const char c = path[i];
        if (c == '#' && !waiting && isDigit(at(i + 1)) && isDigit(at(i + 2))) {
            tens = (at(i + 1) - '0') * 10 + (at(i + 2) - '0');
            i += 2;
        } else if (c == '$' && tagValue(at(i + 1)) >= 0 && tagValue(at(i + 2)) >= 0) {
            macro_vals[0] = tagValue(at(i + 1));
            macro_vals[1] = tagValue(at(i + 2));
            i += 2;
        } else if (c == '&' && !waiting && tagValue(at(i + 1)) >= 0 && tagValue(at(i + 2)) >= 0) {
            // "&AB" before '#' or the dot stands for "&AB00".
            const bool shortForm = i + 3 == dot || path[i + 3] == '#';
            const char cc = shortForm ? '0' : at(i + 3);
            const char dd = shortForm ? '0' : at(i + 4);
            if (tagValue(cc) < 0 || tagValue(dd) < 0) continue;
            const bool keepFirst = macro_state != 0 && cc == '0' && dd == '0';
            if (!keepFirst) {
                macro_vals[0] = tagValue(cc);
                macro_vals[2] = tagValue(dd);
            }
            macro_vals[1] = tagValue(at(i + 1));
            macro_vals[3] = tagValue(at(i + 2));
            i += shortForm ? 2 : 4;
        }
    }
    if (tens >= 0) img_turn += 10 * tens;
}
