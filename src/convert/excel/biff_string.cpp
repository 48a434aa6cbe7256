#include "convert/excel/biff_string.h"

#include "convert/excel/biff_bytes.h"
#include "convert/excel/biff_text.h"

#include <algorithm>
#include <cstring>

namespace convert::excel {

namespace {

constexpr int kMaxCount = 2560;          // characters of a plausible string
constexpr int kKeepBytes = 1500;         // character bytes buffered per string
constexpr int kMaxPhoneticSize = 25600;
constexpr int kPhoneticSkipCap = 5000;   // bytes stepped inside one phonetic block
constexpr int kPhoneticSearch = 500;     // where an 8-bit string's block is looked for
constexpr int kMarkerBytes = 4;
// A string whose count is out of range right after a suspicious phonetic
// block starts this many bytes before the end of its header (10 when the
// empty string read in between is taken back too).
constexpr int kStepBack = 7;
constexpr int kStepBackOverEmpty = 10;

// The option byte compared as a whole value, as the writers set it.
bool isUtf16(unsigned f) { return f == 1 || f == 5 || f == 9 || f == 13; }
bool hasRuns(unsigned f) { return f == 8 || f == 9 || f == 12 || f == 13; }
bool hasPhonetic(unsigned f) { return f == 4 || f == 5 || f == 12 || f == 13; }

// The data bytes from a position on, markers stepped over; remembers the
// positions of the last few data bytes so that a field can be read back.
class DataBytes {
public:
    DataBytes(const Conversion& c, int pos) : m_c(c), m_pos(pos) {}
    bool atEnd() const { return m_pos >= dataEnd(m_c); }
    int pos() const { return m_pos; }
    // Steps over any markers; true when a marker was passed.
    bool passMarkers() {
        bool passed = false;
        while (isBoundaryMarker(m_c, m_pos)) {
            m_pos += kMarkerBytes;
            passed = true;
        }
        return passed;
    }
    // The data byte at the cursor (markers passed first), then the cursor after it.
    unsigned take() {
        passMarkers();
        const unsigned b = byteAt(m_c, m_pos);
        m_back[m_count++ % kBack] = m_pos++;
        return b;
    }
    int taken() const { return m_count; }
    // The position of the data byte taken `k` takes ago (1 = the last).
    int positionBack(int k) const { return m_back[(m_count - k + 8 * kBack) % kBack]; }

private:
    static constexpr int kBack = 8;
    const Conversion& m_c;
    int m_pos;
    int m_back[kBack] = {};
    int m_count = 0;
};

class StringRead {
public:
    StringRead(Conversion& c, BiffString& s, int maxChars) : m_c(c), m_s(s), m_maxChars(std::clamp(maxChars, 0, kMaxStringChars)) {}
    int run();

private:
    int retryBehind(int headerEnd);
    void characters();
    void switchToUtf16();
    void switchTo8Bit();
    void utf16Text();
    void eightBitText();
    void storeText(const std::uint8_t* bytes, int count, bool zeroEnds);
    void runs();
    bool phoneticBlock();
    bool locateUtf16Block(int& size, int& body);
    void passBody(int size, int body);

    Conversion& m_c;
    BiffString& m_s;
    int m_maxChars;
    int m_pos = 0;
    unsigned m_option = 0;
    int m_due = 0;    // character bytes of the string still to come, counting those taken
    int m_taken = 0;
    unsigned m_runs = 0;
    // Read only below their lengths, so left unset: zeroing 3 KB for each
    // string of a large shared-string table showed in its reading time.
    std::uint8_t m_kept[kKeepBytes];
    int m_keptLength = 0;
    char m_prefix[kKeepBytes];  // 8-bit characters read before a switch to UTF-16
    int m_prefixLength = 0;
};

int StringRead::run() {
    m_s.bstr_code = 0;
    m_pos = m_c.read_pos;
    if (isBoundaryMarker(m_c, m_pos)) m_pos += kMarkerBytes;
    const unsigned count = u16At(m_c, m_pos);
    m_option = byteAt(m_c, m_pos + 2);
    m_pos += 3;
    if (count == 0 && m_option == 0) {
        if (m_s.bstr_state == 1) m_s.bstr_state = -1;
        m_s.bstr_text[0] = m_s.bstr_text[1] = 0;
        m_c.read_pos = m_pos;
        return 1;
    }
    if (count > kMaxCount) return retryBehind(m_pos);
    m_due = isUtf16(m_option) ? 2 * static_cast<int>(count) : static_cast<int>(count);
    if ((m_option & 8) != 0) {
        m_runs = u16At(m_c, m_pos);
        m_pos += 2;
    }
    if ((m_option & 4) != 0) m_pos += 4;
    if (count == 0) {
        m_s.bstr_text[0] = m_s.bstr_text[1] = 0;
    } else {
        m_s.bstr_start = m_pos;
        characters();
        if (isUtf16(m_option)) utf16Text();
        else eightBitText();
    }
    runs();
    if (!phoneticBlock()) return -1;
    m_c.read_pos = m_pos;
    return 1;
}

// A count out of range after a phonetic block that crossed a marker: that
// block was likely misread, so the header is looked for a few bytes back
// and the string there is read instead.
int StringRead::retryBehind(int headerEnd) {
    const int state = m_s.bstr_state;
    if (state == 0) return -1;
    const int at = headerEnd - (state == -1 ? kStepBackOverEmpty : kStepBack);
    if (at < 0 || u16At(m_c, at) > kMaxCount) return -1;
    m_s.bstr_state = 0;
    m_c.read_pos = at;
    const int read = StringRead(m_c, m_s, m_maxChars).run();
    return read < 0 || state != -1 ? read : read - 1;
}

// The character bytes, one at a time; a marker with the continued part's
// option byte is passed, and switches the encoding when that byte says so.
void StringRead::characters() {
    const int end = dataEnd(m_c);
    while (m_taken < m_due && m_pos < end) {
        // Only a '<' can start a marker: the bytes before the next one are
        // characters, taken at once.
        const char* from = m_c.in_buf.data() + m_pos;
        const int ahead = std::min(m_due - m_taken, end - m_pos);
        const char* mark = static_cast<const char*>(std::memchr(from, '<', static_cast<std::size_t>(ahead)));
        const int plain = mark ? static_cast<int>(mark - from) : ahead;
        if (plain > 0) {
            const int kept = std::min(plain, kKeepBytes - m_keptLength);
            std::memcpy(m_kept + m_keptLength, from, static_cast<std::size_t>(kept));
            m_keptLength += kept;
            m_pos += plain;
            m_taken += plain;
            continue;
        }
        if (isBoundaryMarker(m_c, m_pos) && m_pos + kMarkerBytes < end && byteAt(m_c, m_pos + kMarkerBytes) <= 1) {
            const bool continuedUtf16 = byteAt(m_c, m_pos + kMarkerBytes) == 1;
            m_pos += kMarkerBytes + 1;
            if (continuedUtf16 && !isUtf16(m_option)) switchToUtf16();
            else if (!continuedUtf16 && isUtf16(m_option)) switchTo8Bit();
            continue;
        }
        if (m_keptLength < kKeepBytes) m_kept[m_keptLength++] = static_cast<std::uint8_t>(byteAt(m_c, m_pos));
        ++m_pos;
        ++m_taken;
    }
    if (isBoundaryMarker(m_c, m_pos) && byteAt(m_c, m_pos + 4) == 1 && byteAt(m_c, m_pos + 5) == 0) m_pos += kMarkerBytes;
}

// The 8-bit characters so far become the prefix; the rest are UTF-16.
void StringRead::switchToUtf16() {
    const int room = kKeepBytes - m_prefixLength;
    const int moved = std::min(m_keptLength, room);
    std::memcpy(m_prefix + m_prefixLength, m_kept, static_cast<std::size_t>(moved));
    m_prefixLength += moved;
    m_due = 2 * (m_due - m_taken);
    m_taken = m_keptLength = 0;
    m_option |= 1;
}

// The UTF-16 characters so far are converted; the rest are one byte each.
void StringRead::switchTo8Bit() {
    std::uint16_t units[kKeepBytes / 2];
    const int unitCount = m_keptLength / 2;
    for (int i = 0; i < unitCount; ++i) units[i] = static_cast<std::uint16_t>(m_kept[2 * i] | m_kept[2 * i + 1] << 8);
    char converted[kKeepBytes];
    std::memcpy(converted, m_prefix, static_cast<std::size_t>(m_prefixLength));
    const int length = m_prefixLength + wideToAnsi(units, unitCount, converted + m_prefixLength, kKeepBytes - m_prefixLength);
    std::memcpy(m_kept, converted, static_cast<std::size_t>(length));
    m_prefixLength = 0;
    m_due = length + (m_due - m_taken) / 2;
    m_taken = m_keptLength = length;
    m_option &= ~1u;
}

void StringRead::utf16Text() {
    const int bytes = std::min({m_keptLength, m_due, m_maxChars});
    std::uint16_t units[kKeepBytes / 2 + 1];
    const int unitCount = bytes / 2;
    for (int i = 0; i < unitCount; ++i) units[i] = static_cast<std::uint16_t>(m_kept[2 * i] | m_kept[2 * i + 1] << 8);
    units[unitCount] = 0;
    char converted[kKeepBytes + 4];
    std::memcpy(converted, m_prefix, static_cast<std::size_t>(m_prefixLength));
    const int length =
        m_prefixLength + wideToAnsi(units, unitCount + 1, converted + m_prefixLength, kKeepBytes - m_prefixLength);
    const int limit = std::min(length, m_maxChars);
    const char* zero = static_cast<const char*>(std::memchr(converted, 0, static_cast<std::size_t>(limit)));
    const int copied = zero ? static_cast<int>(zero - converted) + 1 : limit;
    storeText(reinterpret_cast<const std::uint8_t*>(converted), copied, zero != nullptr);
    m_s.bstr_code = copied + 1;
}

void StringRead::eightBitText() {
    const int count = std::min({m_keptLength, m_due, m_maxChars});
    if (count == 1 && m_kept[0] == 0xD7 && !m_c.settings.ascii_fixed) {
        static constexpr std::uint8_t kTimesSign[] = {0x81, 0x7E};
        storeText(kTimesSign, 2, false);
        m_s.bstr_code = 1002;
        return;
    }
    storeText(m_kept, count, false);
    m_s.bstr_code = 1000 + count;
}

// The text from byte 1 of the result, cleaned, with its zero; byte 0 the
// width. A converted text's zero counts in its last line.
void StringRead::storeText(const std::uint8_t* bytes, int count, bool zeroEnds) {
    std::uint8_t* text = m_s.bstr_text.data() + 1;
    std::memcpy(text, bytes, static_cast<std::size_t>(count));
    text[count] = 0;
    const LineWidths widths = cleanCellText(text, zeroEnds ? count - 1 : count);
    const int width = std::max(widths.longest, widths.last + (zeroEnds ? 1 : 0));
    m_s.bstr_text[0] = static_cast<std::uint8_t>(std::min(width, 255));
}

// The formatting runs, four bytes each; a group that is a marker is passed
// without counting.
void StringRead::runs() {
    if (!hasRuns(m_option)) return;
    const int end = dataEnd(m_c);
    for (unsigned passed = 0; passed < m_runs && m_pos < end; m_pos += 4)
        if (!(byteAt(m_c, m_pos) == '<' && byteAt(m_c, m_pos + 1) == 0 && byteAt(m_c, m_pos + 3) != 0)) ++passed;
}

// The phonetic block, found rather than trusted: false when its size is
// out of range.
bool StringRead::phoneticBlock() {
    if (!hasPhonetic(m_option)) return true;
    int size = 0;
    int body = m_pos;
    if (isUtf16(m_option)) {
        if (!locateUtf16Block(size, body)) {
            m_pos = body;
            return true;
        }
    } else {
        int at = m_pos;
        const int stop = std::min(m_pos + kPhoneticSearch, dataEnd(m_c));
        while (at < stop && !(byteAt(m_c, at) == 1 && byteAt(m_c, at + 1) == 0)) ++at;
        size = static_cast<int>(u16At(m_c, at + 2));
        body = at + 4;
    }
    if (size > kMaxPhoneticSize) return false;
    passBody(size, body);
    return true;
}

// A UTF-16 string's block: its type and size right at the cursor, or else
// found by its settings word 0x0035 (or 0x0037 not followed by 0x0035),
// whose size lies 4 data bytes before it and whose body 2. false when the
// word is not there (body is then where the search ended).
bool StringRead::locateUtf16Block(int& size, int& body) {
    const unsigned fontLow = byteAt(m_c, m_pos + 4);
    if (byteAt(m_c, m_pos) == 1 && byteAt(m_c, m_pos + 1) == 0 && ((fontLow >= 5 && fontLow <= 15) || fontLow == '<') &&
        byteAt(m_c, m_pos + 5) == 0) {
        size = static_cast<int>(u16At(m_c, m_pos + 2));
        body = m_pos + 4;
        return true;
    }
    const int window = static_cast<int>(u16At(m_c, m_pos + 2)) + 4;
    DataBytes data(m_c, m_pos);
    unsigned previous = data.take();
    while (data.taken() < window && !data.atEnd()) {
        const unsigned current = data.take();
        const bool word35 = previous == 0x35 && current == 0;
        bool word37 = false;
        if (previous == 0x37 && current == 0) {
            DataBytes ahead = data;
            word37 = !(ahead.take() == 0x35 && ahead.take() == 0);
        }
        // The word's first byte was taken 2 takes ago; its size field lies 4 data bytes before it.
        if ((word35 || word37) && data.taken() >= 6) {
            size = static_cast<int>(byteAt(m_c, data.positionBack(6)) | byteAt(m_c, data.positionBack(5)) << 8);
            body = data.positionBack(4);
            return true;
        }
        previous = current;
    }
    body = data.pos();
    return false;
}

// The block's body: size data bytes, markers not counted. A marker before
// the first pair of zero bytes past the sixth byte of a longer body means
// the block likely ran over a record boundary.
void StringRead::passBody(int size, int body) {
    DataBytes data(m_c, body);
    bool zeroPairSeen = false;
    unsigned previous = 1;
    for (int step = 0; data.taken() < size && !data.atEnd() && step < kPhoneticSkipCap; ++step) {
        if (data.passMarkers() && size > 12 && !zeroPairSeen) m_s.bstr_state = 1;
        if (data.atEnd()) break;
        const unsigned current = data.take();
        if (previous == 0 && current == 0 && data.taken() - 2 >= 6) zeroPairSeen = true;
        previous = current;
    }
    m_pos = data.pos();
}

}  // namespace

bool isBoundaryMarker(const Conversion& c, int pos) {
    return byteAt(c, pos) == '<' && byteAt(c, pos + 1) == 0 && byteAt(c, pos + 2) == 0x20 && byteAt(c, pos + 3) == 0x20 &&
           pos + kMarkerBytes <= dataEnd(c);
}

int ReadBiffUnicodeString(Conversion& c, BiffString& s, int maxChars) { return StringRead(c, s, maxChars).run(); }

void SkipMarkedChars(Conversion& c, int n) {
    DataBytes data(c, c.read_pos);
    while (data.taken() < n && !data.atEnd()) data.take();
    data.passMarkers();
    c.read_pos = std::min(data.pos(), dataEnd(c));
}

}  // namespace convert::excel
