// A workbook's sheet names, for the sheet output's titles. The document
// summary lists them as a vector of strings (1E 10 00 00, a count, then
// each string as a length and its bytes with a closing zero); a workbook
// whose summary is not in the big sectors has it near the file's end, in
// the tail block. Without either, the names are taken from the sheet
// records of the gathered workbook stream: a 16-bit name converted to
// Shift-JIS, an 8-bit one as its bytes.
#include "convert/compound/reader_steps.h"

#include "codecs/text/code_point_sjis.h"

#include <algorithm>
#include <array>

namespace convert::compound {

namespace {

constexpr std::string_view kVector("\x1E\x10", 2);
constexpr std::string_view kStringVector("\x1E\x10\x00\x00", 4);
constexpr std::size_t kSummarySearch = 512;
constexpr std::size_t kTailSearch = 4096;
constexpr std::size_t kCountOffset = 4;
constexpr std::size_t kFirstNameOffset = 8;
constexpr std::size_t kLengthField = 4;
constexpr std::size_t kNameRead = 64;
// A name keeps its closing zero within the store's 32 bytes.
constexpr std::size_t kNameKept = kSheetNameBytes - 1;
constexpr std::uint32_t kBofRecord = 0x0809;
constexpr std::uint32_t kSheetRecord = 0x0085;
constexpr std::size_t kRecordHeader = 4;
constexpr std::size_t kSheetNameSkip = 7;
constexpr std::size_t kMinNameChars = 2;
constexpr std::size_t kNameLengthAt = 6;
constexpr std::size_t kNameOptionAt = 7;
constexpr std::size_t kWideNameAt = 8;
constexpr unsigned kWideNameOption = 1;

using Name = std::array<char, kSheetNameBytes>;

// The names of the string vector at `at`: each up to its zero.
void namesFromVector(std::string_view in, std::size_t at, CellStore& cells) {
    const unsigned count = std::min<unsigned>(byteAt(in, at + kCountOffset), kSheetNameCount);
    at += kFirstNameOffset;
    for (unsigned n = 0; n < count && at < in.size(); ++n) {
        at += kLengthField;
        Name& name = cells.sheet_names[n];
        name.fill(0);
        std::size_t read = 0, kept = 0;
        for (; read < kNameRead && at < in.size(); ++read) {
            const char byte = in[at++];
            if (byte == 0) break;
            if (kept < kNameKept) name[kept++] = byte;
        }
    }
}

// One sheet record's name, read from its eighth data byte over the raw
// bytes: printable bytes up to a zero once two are kept. A printable byte
// right before that zero is the next record's number, not the name's, so
// it is dropped again.
void nameFromRecord(std::string_view in, std::size_t at, Name& name) {
    name.fill(0);
    std::size_t kept = 0;
    for (std::size_t read = 0; read < kNameRead && at < in.size() && kept < kNameKept; ++read, ++at) {
        const unsigned byte = byteAt(in, at);
        if (byte > 0x1F) name[kept++] = static_cast<char>(byte);
        if (byte == 0 && kept >= kMinNameChars) {
            if (byteAt(in, at - 1) > 0x1F) name[--kept] = 0;
            return;
        }
    }
}

// A BIFF8 sheet record's name in its 16-bit form: the option byte after
// the length is 1 and the characters, two bytes each, fill the record.
// It is converted to Shift-JIS, as many whole characters as fit; false
// for a record of another form.
bool wideNameFromRecord(std::string_view in, std::size_t record, Name& name) {
    const std::size_t data = record + kRecordHeader;
    const unsigned chars = byteAt(in, data + kNameLengthAt);
    const std::size_t end = data + kWideNameAt + 2 * std::size_t{chars};
    if (byteAt(in, data + kNameOptionAt) != kWideNameOption || u16At(in, record + 2) != end - data || end > in.size()) return false;
    std::array<std::uint16_t, 256> units{};
    for (unsigned i = 0; i < chars; ++i) units[i] = static_cast<std::uint16_t>(u16At(in, data + kWideNameAt + 2 * std::size_t{i}));
    name.fill(0);
    codecs::text::wideToAnsi(units.data(), static_cast<int>(chars), name.data(), static_cast<int>(kNameKept));
    return true;
}

void namesFromRecords(Conversion& c) {
    const std::string_view in = c.in_buf;
    const std::size_t end = std::min<std::size_t>(in.size(), static_cast<std::size_t>(std::max<std::int64_t>(c.readLimit, 0)));
    std::size_t at = kSectorBytes;
    while (at < end && u16At(in, at) != kBofRecord) at += kSectorBytes;
    if (at >= end) return;
    while (at + kRecordHeader <= in.size() && u16At(in, at) != kSheetRecord) at += kRecordHeader + u16At(in, at + 2);
    for (int n = 0; n < kSheetNameCount && at + kRecordHeader <= in.size() && u16At(in, at) == kSheetRecord; ++n) {
        Name& name = c.cells.sheet_names[static_cast<std::size_t>(n)];
        if (!wideNameFromRecord(in, at, name)) nameFromRecord(in, at + kRecordHeader + kSheetNameSkip, name);
        at += kRecordHeader + u16At(in, at + 2);
    }
}

// Where the summary's string vector is, if it was gathered below the
// read limit.
std::size_t vectorInSummary(Conversion& c, const CompoundInput& in) {
    std::int64_t at = stream_pos(c.cells)[kDocSummary];
    if (at > c.readLimit - kSectorBytes) {
        in.read(0, c.in_buf.data(), kSectorBytes);
        at = 0;
    }
    const std::string_view bytes = c.in_buf;
    const unsigned first = byteAt(bytes, static_cast<std::size_t>(at));
    if (first != 0xFE && first != 0x0F) return std::string_view::npos;
    const std::size_t found = bytes.substr(static_cast<std::size_t>(at), kSummarySearch).find(kVector);
    return found == std::string_view::npos ? found : static_cast<std::size_t>(at) + found;
}

std::size_t vectorInTail(const Conversion& c) {
    const std::size_t start = static_cast<std::size_t>(stream_pos(c.cells)[kSheetNameBlock]);
    const std::size_t end = std::min({start + kTailSearch, c.in_buf.size(), static_cast<std::size_t>(std::max(c.read_size, 0))});
    if (start >= end) return std::string_view::npos;
    const std::size_t found = std::string_view(c.in_buf).substr(start, end - start).find(kStringVector);
    return found == std::string_view::npos ? found : start + found;
}

}  // namespace

void readSheetNames(Conversion& c, const CompoundInput& in, bool fromSummary) {
    const int tail = stream_pos(c.cells)[kSheetNameBlock];
    std::size_t found = std::string_view::npos;
    if (fromSummary && tail == 0) found = vectorInSummary(c, in);
    else if (tail > 0 && tail < c.readLimit) found = vectorInTail(c);
    if (found != std::string_view::npos) namesFromVector(c.in_buf, found, c.cells);
    else namesFromRecords(c);
}

}  // namespace convert::compound
