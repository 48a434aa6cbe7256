#pragma once
// Reading the settings files' lines and numbers. The three settings files
// store numbers right-aligned in fixed fields and are read by position: the
// few characters before a number's end are its digits, where a blank, a TAB,
// "=" and "," stand for empty places.

#include <cstddef>
#include <string>
#include <string_view>

namespace doc {

// The settings files in the program folder, as appended to prog_dir.
inline constexpr const char* kSysFile = "\\Pelkad.sys";
inline constexpr const char* kInfFile = "\\Pelkad.inf";
inline constexpr const char* kTimerFile = "\\Pelkad.tmr";

// Reads a settings file, named by its system path, whole into `out`; 0 or
// the Windows error code (2 when it is missing).
int readSettingsFile(const std::string& systemPath, std::string& out);

// A read error that means the file is not there (it, or its folder, is
// missing): the loader creates such a file with its defaults. Any other
// error means a file that exists but could not be read, which must be
// kept as it is.
bool isMissingFileError(int error);

// Splits a settings text into lines. A line ends at LF, or at CR, which is
// dropped together with the byte after it; a line longer than `maxLine`
// bytes is cut there and the rest of it skipped, so its tail never reads as
// a line of its own. Byte 255 ends a line's content, as CR does.
class LineReader {
public:
    explicit LineReader(std::string_view text, std::size_t maxLine = 250)
        : m_text(text), m_maxLine(maxLine) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    std::size_t position() const { return m_pos; }
    // The next line without its line end; empty at the end of the text.
    std::string_view next();

private:
    std::string_view m_text;
    std::size_t m_maxLine;
    std::size_t m_pos = 0;
};

// The number in the `width` characters of `line` before `end`, by position.
// Places before the line's start are empty. With `allowSign`, a "-" in the
// first width - 1 places makes the number negative.
int readFieldNumber(std::string_view line, std::size_t end, int width, bool allowSign = false);

// The value nearest to `value` that readFieldNumber reads back from a
// number written right-aligned in `width` places (1 to 9): 0 to 10^width - 1,
// and with `allowSign` down to -(10^(width - 1) - 1), the "-" taking a
// place. Writers pass their numbers through it, so a value the field
// cannot hold is stored as the nearest one it can, and reading what was
// written gives back what was written.
int nearestFieldValue(long long value, int width, bool allowSign = false);

// The position of the first of `stops` in `line` from `from`, else the
// line's length.
std::size_t findAny(std::string_view line, std::size_t from, std::string_view stops);

// The end of the number of an entry line "key = value": from the seventh
// character the "=", then the blanks after it; the number ends at the first
// of `stops` after its first character. The line's length when the line has
// no "=" there.
std::size_t numberEnd(std::string_view line, std::string_view stops);

}  // namespace doc
