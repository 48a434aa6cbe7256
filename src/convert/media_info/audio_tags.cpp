#include "convert/media_info/audio_tags.h"

#include "convert/byte_fields.h"
#include "platform/encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace convert::media_info {

namespace {

constexpr std::size_t kId3v1TextBytes = 124;  // title to comment; the genre byte after them is a number
constexpr std::size_t kId3FramesStart = 10;  // past the ID3v2 header
constexpr std::size_t kId3FramesEnd = 1000;
constexpr std::size_t kId3HeaderBytes = 10;
constexpr std::size_t kAsfHeaderLimit = 8000;
constexpr std::size_t kAsfFirstObject = 30;
constexpr std::size_t kAsfObjectHead = 24;   // GUID and 64-bit size
constexpr std::size_t kAsfTagFull = 2000;

// The tag text with its two rules: bytes below 0x20 are left out, and a
// single-byte "M" right after a single-byte "W" (the "WM" of attribute
// names) turns the pair into one CR.
class TagText {
public:
    bool raw(char b) {
        m_afterW = false;
        if (m_text.size() >= kTagCap) return false;
        m_text.push_back(b);
        return true;
    }
    void raw(std::string_view s) {
        for (const char b : s) raw(b);
    }
    void byte(unsigned char b) {
        if (b <= 0x1F) return;
        if (b == 'M' && m_afterW) {
            m_text.back() = '\r';
            m_afterW = false;
            return;
        }
        m_afterW = raw(static_cast<char>(b)) && b == 'W';
    }
    // One UTF-16 unit in Shift-JIS; one that CP932 cannot hold is a blank.
    void unit(char16_t u) {
        if (u < 0x80) return byte(static_cast<unsigned char>(u));
        const std::string sjis = platform::utf16ToSjis(std::u16string_view(&u, 1));
        if (sjis == "?") {
            raw(' ');
            return;
        }
        if (sjis.size() == 1) return byte(static_cast<unsigned char>(sjis[0]));
        for (const char b : sjis)
            if (static_cast<unsigned char>(b) > 0x1F) raw(b);
    }
    std::size_t size() const { return m_text.size(); }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
    bool m_afterW = false;
};

bool isCapital(unsigned char b) { return b >= 'A' && b <= 'Z'; }

// One ID3v2 frame from `pos` to `end`: a frame holding 0xFF (the byte
// order mark of a 16-bit text) is read as UTF-16 from after the mark, on a
// line of its own; any other as single bytes.
void id3Frame(TagText& tags, std::string_view head, std::size_t pos, std::size_t end) {
    tags.raw(' ');
    const std::size_t dataEnd = std::min(end, head.size());
    const std::size_t dataStart = std::min(pos + kId3HeaderBytes, dataEnd);
    const std::string_view data = head.substr(dataStart, dataEnd - dataStart);
    const std::size_t mark = data.find('\xFF');
    if (mark == std::string_view::npos) {
        for (const char b : data) tags.byte(static_cast<unsigned char>(b));
        return;
    }
    tags.raw('\n');
    for (std::size_t i = mark + 2; i + 1 < data.size(); i += 2) tags.unit(static_cast<char16_t>(u16At(data, i)));
}

// The 64-bit file time (100 ns from 1601-01-01) of an ASF attribute, as
// a UTC date and time of the Gregorian calendar.
std::string asfTime(std::uint64_t fileTime) {
    constexpr std::int64_t kDays1601To1970 = 134774;
    const std::int64_t seconds = static_cast<std::int64_t>(fileTime / 10000000);
    const std::int64_t daySeconds = seconds % 86400;
    // Days since 1970-01-01 to a civil date, counted in 400-year eras
    // from 0000-03-01 so that the leap day ends each year.
    const std::int64_t z = seconds / 86400 - kDays1601To1970 + 719468;
    const std::int64_t era = z / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[96];
    std::snprintf(text, sizeof text, " %lld/%02lld/%02lld %lldh%02lldm%02llds (UTC)", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(daySeconds / 3600),
                  static_cast<long long>(daySeconds / 60 % 60), static_cast<long long>(daySeconds % 60));
    return text;
}

// The 16-bit units of one ASF object from `from` to `end`: "WM/" and "WMF"
// open a line, a 32-bit value (type 3, length 4) shows as its low 24 bits,
// a 64-bit one (type 4, length 8) as a date, a zero unit as a blank.
void asfUnits(TagText& tags, std::string_view head, std::size_t from, std::size_t end) {
    const auto unitAt = [&](std::size_t at) { return at + 1 < end ? u16At(head, at) : 0xFFFFFFFFu; };
    for (std::size_t i = from; i + 1 < end;) {
        const std::uint32_t u = unitAt(i);
        const std::uint32_t next = unitAt(i + 2);
        if (u == 'W' && next == 'M' && (unitAt(i + 4) == '/' || unitAt(i + 4) == 'F')) {
            tags.raw("\r\n ");
            i += 6;
        } else if (u == 3 && next == 4) {
            tags.raw(std::to_string(u24At(head, i + 4)) + " ");
            i += 8;
        } else if (u == 4 && next == 8) {
            tags.raw(asfTime(std::uint64_t{u32At(head, i + 4)} | std::uint64_t{u32At(head, i + 8)} << 32));
            i += 12;
        } else {
            if (u == 0) tags.raw(' ');
            else tags.unit(static_cast<char16_t>(u));
            i += 2;
        }
    }
}

// Where the text of an ASF object starts, by the first four bytes of its
// GUID; 0 for the objects whose text is not shown.
std::size_t asfTextOffset(std::string_view guid) {
    if (guid == "\x33\x26\xB2\x75") return 34;  // content description
    if (guid == "\x40\xA4\xD0\xD2") return 16;  // extended content description
    if (guid == "\x40\x52\xD1\x86") return 44;  // codec list
    return 0;
}

}  // namespace

std::string mp3TagText(std::string_view tail, std::string_view head) {
    TagText tags;
    tags.raw(' ');
    const std::size_t tag = tail.find("TAG");
    if (tag != std::string_view::npos)
        for (const char b : tail.substr(tag + 3, kId3v1TextBytes))
            if (static_cast<unsigned char>(b) > 0x1F) tags.raw(b);
    tags.raw("\r\n");
    std::size_t pos = kId3FramesStart;
    while (pos < kId3FramesEnd && isCapital(byteAt(head, pos)) && isCapital(byteAt(head, pos + 1))) {
        const std::size_t end = pos + byteAt(head, pos + 6) * 256u + byteAt(head, pos + 7) + kId3HeaderBytes;
        id3Frame(tags, head, pos, end);
        pos = end;
    }
    return tags.take();
}

std::string asfTagText(std::string_view head) {
    TagText tags;
    const std::size_t headerEnd = std::min<std::size_t>({u16At(head, 16), kAsfHeaderLimit, head.size()});
    std::size_t pos = kAsfFirstObject;
    while (tags.size() < kAsfTagFull && pos + kAsfObjectHead <= headerEnd) {
        const std::size_t size = u16At(head, pos + 16);
        if (size < kAsfObjectHead) break;  // a broken size would never move on
        const std::size_t end = std::min(pos + size, headerEnd);
        if (const std::size_t offset = asfTextOffset(head.substr(pos, 4))) {
            asfUnits(tags, head, pos + offset, end);
            tags.raw("\r\n ");
        }
        pos += size;
    }
    return tags.take();
}

}  // namespace convert::media_info
