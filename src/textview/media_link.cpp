/*
 * Builds MCI command strings, sends them through the control if there is one, and turns replies
 * and error codes into values and messages. number rests on query, which folds every failure into
 * an empty reply.
 */
#include "textview/media_link.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <charconv>
#include <cstdio>

namespace textview {

std::string mciCommand(std::string_view verb, const std::string& path, std::string_view tail) {
    std::string command(verb);
    command += " \"";
    command += path;
    command += '"';
    // The tail follows the closing quote directly, so it has to bring its own leading blank.
    command += tail;
    return command;
}

int MediaLink::send(const std::string& command) {
    std::string reply;
    // Without a control the caller gets the code that mciErrorText words as kStrMciNotOpen.
    return m_control ? m_control->sendString(command, reply) : platform::kMciErrInvalidDeviceName;
}

std::string MediaLink::query(const std::string& command) {
    std::string reply;
    if (!m_control || m_control->sendString(command, reply) != platform::kMciOk) return {};
    return reply;
}

int MediaLink::number(const std::string& command, int fallback) {
    const std::string reply = query(command);
    int value = fallback;
    // An empty or non-numeric reply yields the fallback; text after leading digits is ignored, so
    // "120 ms" reads as 120.
    if (std::from_chars(reply.data(), reply.data() + reply.size(), value).ec != std::errc()) return fallback;
    return value;
}

std::string mciErrorText(int code) {
    switch (code) {
    case platform::kMciErrNoInput: return res::LoadString(res::kStrMciNoInput);
    case platform::kMciErrFileNotFound: return res::LoadString(res::kStrMciFileNotFound);
    case platform::kMciErrInvalidFile: return res::LoadString(res::kStrMciInvalidFile);
    case platform::kMciErrInvalidDeviceName: return res::LoadString(res::kStrMciNotOpen);
    case platform::kMciErrUnsupportedFunction: return res::LoadString(res::kStrMciUnsupported);
    case platform::kMciErrFileWrite: return res::LoadString(res::kStrMciFileWrite);
    default: {
        char text[160];
        // The loaded string serves as the printf format, so its conversions have to match the
        // single int passed.
        std::snprintf(text, sizeof text, res::LoadString(res::kStrMciOther).c_str(), code);
        return text;
    }
    }
}

}  // namespace textview
