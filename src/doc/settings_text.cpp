/*
 * Reads settings text in three steps: a file is loaded whole, cut into lines, and each number is
 * picked out by its column. Position finders return the line's length instead of npos, so their
 * result can serve directly as the field end that the number reader counts back from.
 */
#include "doc/settings_text.h"

#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/host_path.h"

#include <algorithm>

namespace doc {

int readSettingsFile(const std::string& systemPath, std::string& out) {
    platform::HostPath host = platform::toHostPath(systemPath);
    return host ? platform::readWholeHostFile(host.path, out) : host.error;
}

bool isMissingFileError(int error) {
    return error == platform::kErrorFileNotFound || error == platform::kErrorPathNotFound;
}

std::string_view LineReader::next() {
    std::size_t start = m_pos;
    std::size_t end = start;
    while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r' &&
           end - start < m_maxLine)
        ++end;
    std::string_view line = m_text.substr(start, end - start);
    // Skip the rest of an over-long line, then its line end.
    while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r') ++end;
    // After CR two bytes are passed unchecked, which can overshoot when CR is the last byte; the
    // next line clamps the position.
    if (end < m_text.size()) end += m_text[end] == '\r' ? 2 : 1;
    m_pos = end < m_text.size() ? end : m_text.size();
    // The cut comes after the position has moved on, so whatever follows byte 255 is dropped with
    // its line.
    std::size_t stop = line.find('\xFF');
    return stop == std::string_view::npos ? line : line.substr(0, stop);
}

int readFieldNumber(std::string_view line, std::size_t end, int width, bool allowSign) {
    if (end > line.size()) end = line.size();
    long long value = 0;
    long long place = 1;
    bool negative = false;
    for (int i = 1; i <= width; ++i, place *= 10) {
        if (end < static_cast<std::size_t>(i)) break;
        char c = line[end - i];
        // An empty place still advances the power of ten: "1 2" in width 3 reads as 102.
        if (c == ' ' || c == '\t' || c == '=' || c == ',') continue;
        if (allowSign && c == '-') {
            if (i > 1) negative = true;
            continue;
        }
        value += (c - '0') * place;
    }
    return static_cast<int>(negative ? -value : value);
}

int nearestFieldValue(long long value, int width, bool allowSign) {
    long long largest = 9;
    for (int i = 1; i < width; ++i) largest = largest * 10 + 9;
    // Width 3 gives 999 and, signed, -99, so -150 becomes -99.
    long long smallest = allowSign ? -(largest / 10) : 0;
    return static_cast<int>(std::clamp(value, smallest, largest));
}

std::size_t findAny(std::string_view line, std::size_t from, std::string_view stops) {
    if (from >= line.size()) return line.size();
    std::size_t at = line.find_first_of(stops, from);
    return at == std::string_view::npos ? line.size() : at;
}

std::size_t numberEnd(std::string_view line, std::string_view stops) {
    std::size_t eq = findAny(line, 6, "=");
    if (eq >= line.size()) return line.size();
    std::size_t start = line.find_first_not_of(' ', eq + 1);
    if (start == std::string_view::npos) return line.size();
    // The search starts one past the number's first character, so a stop there doesn't end it.
    // "Width = 12,5" with stop "," gives 10.
    return findAny(line, start + 1, stops);
}

}  // namespace doc
