/*
 * Turns one media command string into its verb, its quoted device name and the remaining words,
 * keeping blanks inside the quotes as part of the name.
 */
#include "platform/media_control.h"

#include <algorithm>

namespace platform {

namespace {

void splitWords(std::string_view text, std::vector<std::string>& words) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        if (end > pos) words.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
}

}  // namespace

MciCommand parseMciCommand(std::string_view command) {
    MciCommand parsed;
    const std::size_t open = command.find('"');
    // Without a closing quote there is no device, and the whole command is split at blanks, quote
    // character included.
    const std::size_t close = open == std::string_view::npos ? open : command.find('"', open + 1);
    const bool quoted = close != std::string_view::npos;
    splitWords(quoted ? command.substr(0, open) : command, parsed.words);
    if (quoted) {
        parsed.device = std::string(command.substr(open + 1, close - open - 1));
        splitWords(command.substr(close + 1), parsed.words);
    }
    // For open "C:\a b.wav" type waveaudio the words are open, type, waveaudio; the first moves to
    // the verb.
    if (!parsed.words.empty()) {
        parsed.verb = parsed.words.front();
        parsed.words.erase(parsed.words.begin());
    }
    return parsed;
}

}  // namespace platform
