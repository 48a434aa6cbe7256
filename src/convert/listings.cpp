/*
 * Writes a text table of a ZIP or LZH archive's entries, or a one-line title for a picture or
 * program. The archive loops read one header through a window on the file, print its row, add it
 * to the totals and work out where the next header should be, then move the window there. The
 * window reuses the conversion's input buffer, so a move makes all earlier indexes meaningless,
 * and file offsets have to be taken before it. A loop ends at the output limit, at a header that
 * does not fit the file or when no further header is found, and the totals follow in each case.
 */
#include "convert/listings.h"

#include "platform/sjis.h"

#include <cstdarg>
#include <cstdio>

namespace convert {

namespace {

constexpr std::size_t kZipWindow = 3000;
constexpr std::size_t kZipSearchEnd = 3000;
// Smaller than the window, so neighbouring windows share 1,000 bytes and a descriptor cut off by
// the end of one is found whole in the next.
constexpr std::int64_t kZipSearchStep = 2000;
constexpr std::size_t kZipHeaderScan = 200;
constexpr std::size_t kZipNameKept = 999;
constexpr std::int64_t kZipEndMargin = 20;
constexpr int kZipDescriptorSlack = 80;
constexpr std::size_t kLzhWindow = 512;
constexpr std::size_t kLzhMethodScan = 50;
constexpr int kLzhPieceWidth = 22;

// The listing's output: formatted text appended at the sink's position.
class Printer {
public:
    explicit Printer(codecs::text::TextSink& out) : m_out(out) {}
    __attribute__((format(printf, 2, 3))) void print(const char* format, ...) {
        char line[160];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        // vsnprintf returns the length the text would have had, so it is cut to the 159 characters
        // that are in the buffer. File names go through text() instead and are not shortened by
        // this.
        if (n > 0) appendText(m_out, std::string_view(line, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1)));
    }
    void text(std::string_view s) { appendText(m_out, s); }

private:
    codecs::text::TextSink& m_out;
};

// The bytes of the file from `offset` on as far as they were read; bytes
// past them read as 0, so no header field reads beyond the window.
class Window {
public:
    // Reads nothing: the bytes already in the buffer count as the window at offset 0 until the
    // first move.
    Window(std::string& bytes, platform::File& file) : m_bytes(bytes), m_file(file) {}
    std::int64_t offset() const { return m_offset; }
    unsigned char at(std::size_t i) const { return i < m_bytes.size() ? static_cast<unsigned char>(m_bytes[i]) : 0; }
    unsigned u16(std::size_t i) const { return at(i) | at(i + 1) << 8; }
    // Low byte first, so 10 27 00 00 is 10,000. The result is signed on purpose: a size with its
    // top bit set comes out negative, which the callers test for.
    std::int32_t i32(std::size_t i) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(u16(i)) | static_cast<std::uint32_t>(u16(i + 2)) << 16);
    }
    bool pairAt(std::size_t i, char a, char b) const { return at(i) == static_cast<unsigned char>(a) && at(i + 1) == static_cast<unsigned char>(b); }
    std::size_t size() const { return m_bytes.size(); }
    // Reads `size` bytes from `offset`; false when the file gives none.
    bool move(std::int64_t offset, std::size_t size) {
        m_offset = offset;
        m_bytes.assign(size, '\0');
        const bool placed = m_file.seek(offset, SEEK_SET) == offset;
        // The buffer shrinks to what was read, so at() gives 0 behind it. A failed seek leaves the
        // window empty.
        m_bytes.resize(placed ? m_file.read(m_bytes.data(), size) : 0);
        return !m_bytes.empty();
    }

private:
    std::string& m_bytes;
    platform::File& m_file;
    std::int64_t m_offset = 0;
};

// The three forms of a size: millions, thousands or whole.
void printSize(Printer& p, std::int32_t s, const char* lead) {
    if (s > 1000000) p.print("%s%5d,%03d,%03d", lead, s / 1000000, s % 1000000 / 1000, s % 1000);
    else if (s > 1000) p.print("%s%9d,%03d", lead, s / 1000, s % 1000);
    else p.print("%s%13d", lead, s);
}

// The percentage of c in u, 0 when u is not positive. From 10,000,000 on, u is divided first:
// 12,000,000 of 48,000,000 is 12,000,000 / 480,000 = 25. There a u below 100 would make the
// divisor 0, hence the test.
int ratioOf(std::int32_t c, std::int32_t u) {
    if (u <= 0) return 0;
    if (c < 10000000) return static_cast<int>(std::int64_t{c} * 100 / u);
    return u > 99 ? c / (u / 100) : 0;
}

// Counts and sums in 32 bits, wrapping as the listing always did.
struct Totals {
    std::uint32_t compressed = 0;
    std::uint32_t original = 0;
    std::int32_t files = 0;
    void add(std::int32_t c, std::int32_t u) {
        // Entries without data, such as folders and empty files, have a row but are not counted as
        // files.
        if (c > 0) ++files;
        compressed += static_cast<std::uint32_t>(c);
        original += static_cast<std::uint32_t>(u);
    }
    std::int32_t c() const { return static_cast<std::int32_t>(compressed); }
    std::int32_t u() const { return static_cast<std::int32_t>(original); }
};

// --- ZIP

struct ZipDate {
    int year, month, day, hour, minute;
};

// Unpacks the two 16-bit DOS fields; the seconds are dropped. The month and the minute straddle
// the bytes: a time of 0x6B40 gives hour 0x6B >> 3 = 13 and minute 2 + 3 x 8 = 26. A year past
// 2037 replaces the whole date, while another field out of range is replaced alone.
ZipDate zipDateOf(unsigned time, unsigned date) {
    const unsigned lo = date & 0xFF, hi = date >> 8, tlo = time & 0xFF, thi = time >> 8;
    ZipDate d{static_cast<int>((hi >> 1) + 1980), static_cast<int>((lo >> 5) + (hi & 1) * 8), static_cast<int>(lo & 31),
              static_cast<int>(thi >> 3), static_cast<int>((tlo >> 5) + (thi & 7) * 8)};
    if (d.year > 2037) return {1970, 1, 1, 9, 0};
    if (d.month < 1 || d.month > 12) d.month = 1;
    if (d.day < 1 || d.day > 31) d.day = 1;
    if (d.hour > 24) d.hour = 0;
    if (d.minute > 60) d.minute = 0;
    return d;
}

struct ZipEntry {
    std::int32_t compressed = 0;
    std::int32_t original = 0;
    std::int64_t next = 0;  // file offset of the byte after the entry's data
    bool last = false;      // no further entry can be found
};

// An entry whose sizes follow its data: the first data descriptor ("PK" or
// "SD", 07 08, and "PK" 16 bytes on) close enough behind the data's start
// to be its own. The window moves on 2,000 bytes at a time.
bool findDescriptor(Window& w, std::size_t from, std::int64_t dataStart, std::int64_t fileSize, ZipEntry& e) {
    std::size_t pos = from;
    for (;;) {
        for (; pos < kZipSearchEnd; ++pos) {
            if (!(w.pairAt(pos, 'P', 'K') || w.pairAt(pos, 'S', 'D')) || w.at(pos + 2) != 7 || w.at(pos + 3) != 8 ||
                !w.pairAt(pos + 16, 'P', 'K'))
                continue;
            const std::int32_t compressed = w.i32(pos + 8);
            // A match too far behind the data's start for its own size belongs to a later entry.
            // With data from 100, a descriptor at 400 claiming 300 bytes is taken (300 <= 380),
            // one at 5,000 claiming 300 is not.
            if (compressed > 0 && w.offset() + static_cast<std::int64_t>(pos) - dataStart <= std::int64_t{compressed} + kZipDescriptorSlack) {
                e.compressed = compressed;
                e.original = w.i32(pos + 12);
                return true;
            }
        }
        const std::int64_t next = w.offset() + kZipSearchStep;
        if (next >= fileSize - kZipEndMargin || !w.move(next, kZipWindow)) return false;
        pos = 0;
    }
}

// Reads the entry whose header is at `h` of the window and prints it;
// false when it is not printed and the listing ends.
bool zipEntry(Window& w, std::size_t h, std::int64_t fileSize, Printer& p, Totals& totals, ZipEntry& e) {
    const ZipDate date = zipDateOf(w.u16(h + 10), w.u16(h + 12));
    e.compressed = w.i32(h + 18);
    e.original = w.i32(h + 22);
    const std::size_t nameLength = w.u16(h + 26);
    std::int64_t extra = w.u16(h + 28);
    std::string name;
    for (std::size_t i = 0; i < nameLength && i < kZipNameKept; ++i) {
        const unsigned char c = w.at(h + 30 + i);
        name += c < 0x20 ? ' ' : static_cast<char>(c);
    }
    // Uses the full name length, even when the name printed was cut at 999 characters, since the
    // data's place depends on it.
    const std::size_t afterName = h + 30 + nameLength;
    // Taken before the descriptor search, which may move the window; afterName still counts from
    // this offset.
    const std::int64_t entryAt = w.offset();
    // Both sizes 0 can mean an empty entry or sizes stored behind the data. A signature right
    // after the name shows the entry is empty. Otherwise the descriptor is searched for, and its
    // 16 bytes are added to the distance to the next header. If none is found, this entry still
    // gets its row, but it is the last.
    if (e.compressed == 0 && e.original == 0 && !w.pairAt(afterName, 'P', 'K') && !w.pairAt(afterName, 'S', 'D')) {
        if (findDescriptor(w, afterName, entryAt + static_cast<std::int64_t>(afterName) + extra, fileSize, e)) extra += 16;
        else e.last = true;
    }
    const std::int64_t dataEnd = entryAt + static_cast<std::int64_t>(afterName) + e.compressed;
    if (dataEnd >= fileSize || e.compressed < 0 || e.original < 0) return false;
    printSize(p, e.compressed, "   ");
    printSize(p, e.original, "");
    p.print("  %4d%%   ", ratioOf(e.compressed, e.original));
    // zipDateOf returns years from 1970 to 2037, so either subtraction leaves two digits.
    p.print("%02d/%02d'%02d %02d:%02d   ", date.month, date.day, date.year >= 2000 ? date.year - 2000 : date.year - 1900,
            date.hour, date.minute);
    p.text(name);
    p.text("\r\n");
    totals.add(e.compressed, e.original);
    // Always beyond the current header, because negative sizes were refused above, so the listing
    // moves forward with each entry. A header at 0 with an 8-byte name and 100 bytes of data gives
    // 38 + 100 = 138, or 154 with a descriptor.
    e.next = entryAt + static_cast<std::int64_t>(afterName) + extra + e.compressed;
    return true;
}

// The next local header within the first 200 bytes at `offset`; the
// central directory or no signature ends the listing.
std::optional<std::size_t> nextZipHeader(Window& w, std::int64_t offset, std::int64_t fileSize) {
    // The index returned counts from `offset`, the start of the new window, not from the file's
    // start.
    if (offset <= 0 || offset >= fileSize - kZipEndMargin || !w.move(offset, kZipWindow)) return std::nullopt;
    for (std::size_t i = 0; i < kZipHeaderScan; ++i) {
        if (!w.pairAt(i, 'P', 'K')) continue;
        if (w.at(i + 2) == 3 && w.at(i + 3) == 4) return i;
        if (w.at(i + 2) == 1 && w.at(i + 3) == 2) return std::nullopt;
    }
    return std::nullopt;
}

void listZip(Conversion& c, Window& w, std::int64_t start) {
    Printer p(c.out);
    const char* rule = "     --------------------------------------------------------------------\r\n";
    p.text("ZIP File\r\n      compressed     original  ratio     date   time    file name\r\n");
    p.text(rule);
    Totals totals;
    // The first header is taken to be at `start` without a search; later ones are looked for by
    // signature.
    std::optional<std::size_t> h = static_cast<std::size_t>(start);
    while (h && c.out_pos() < c.settings.outdata) {
        ZipEntry e;
        if (!zipEntry(w, *h, c.read_size, p, totals, e) || e.last) break;
        h = nextZipHeader(w, e.next, c.read_size);
    }
    p.text(rule);
    printSize(p, totals.c(), "   ");
    printSize(p, totals.u(), "");
    p.print("  %4d%%                    %d files Total", ratioOf(totals.c(), totals.u()), totals.files);
}

// --- LZH

// One piece of the name column, each 0xFF as a backslash; the count printed.
int printNamePiece(Printer& p, const Window& w, std::size_t at, int length) {
    std::string piece;
    for (int i = 0; i < length && at + static_cast<std::size_t>(i) < w.size(); ++i) {
        const unsigned char c = w.at(at + static_cast<std::size_t>(i));
        piece += c == 0xFF ? '\\' : static_cast<char>(c);
    }
    p.text(piece);
    return static_cast<int>(piece.size());
}

// The name column: the name (levels 0 and 1) or the first extended
// header's data (level 2), then each further piece the extended headers
// hold, " / " between them. Returns where the column ended.
std::size_t printLzhNames(Printer& p, const Window& w, std::size_t method) {
    const int level = w.at(method + 18);
    std::size_t data;
    int length;
    if (level < 2) {
        length = static_cast<signed char>(w.at(method + 19));
        data = method + 20;
    } else {
        length = static_cast<signed char>(w.at(method + 22)) + w.at(method + 23) * 256 - 3;
        data = method + 25;
    }
    while (length >= 0) {
        const int printed = printNamePiece(p, w, data, length);
        const std::size_t next = data + static_cast<std::size_t>(length);
        if (next >= w.size()) return next;
        // The three bytes behind a piece are read as the next header's size and type. Type 0 or
        // 'A' ends the column at once; type 9 and above, or a negative size, ends it after the
        // separator.
        const int size = static_cast<std::int16_t>(w.u16(next));
        const unsigned type = w.at(next + 2);
        if (type == 0 || type == 'A') return next;
        // Fills the piece up to 22 characters, so one of 10 gets 12 blanks. The lower bound is
        // needed because printf takes a negative width as left alignment and would still pad.
        p.print("%*s / ", std::max(kLzhPieceWidth - printed, 0), "");
        if (type >= 9 || size < 0) return next;
        length = size - 3;
        data = next + 3;
    }
    return data;
}

void listLzh(Conversion& c, Window& w) {
    Printer p(c.out);
    const char* rule = "\t----------------------------------------------------------------------\r\n";
    p.text("LZH File\r\n\t compressed\t   original\tratio\t\t   file name  / dir\r\n");
    p.text(rule);
    Totals totals;
    std::size_t from = 2;
    while (c.out_pos() < c.settings.outdata) {
        std::optional<std::size_t> method;
        // The scan also makes up for header bytes between the end of the names and the data, since
        // the next offset is reckoned from the end of the names.
        for (std::size_t i = from; i < from + kLzhMethodScan && !method; ++i)
            if (w.pairAt(i, '-', 'l')) method = i;
        if (!method) break;
        const std::int32_t compressed = w.i32(*method + 5);
        // A negative original size is shown as 0, but a negative compressed size ends the table,
        // as the next header could not be placed.
        const std::int32_t original = std::max(w.i32(*method + 9), 0);
        if (w.offset() + static_cast<std::int64_t>(*method + 13) + compressed >= c.read_size || compressed < 0) break;
        p.print("\t%11d\t%11d\t%4d%%\t\t", compressed, original, ratioOf(compressed, original));
        totals.add(compressed, original);
        const std::size_t columnEnd = printLzhNames(p, w, *method);
        p.text("\r\n");
        const std::int64_t next = w.offset() + compressed + static_cast<std::int64_t>(columnEnd);
        if (next <= 0 || next >= c.read_size || !w.move(next, kLzhWindow)) break;
        from = 0;
    }
    p.text(rule);
    p.print("\t%11d\t%11d\t%4d%%\t\t%d files Total", totals.c(), totals.u(), ratioOf(totals.c(), totals.u()), totals.files);
}

Listing titleListing(std::string title) { return Listing{ListingKind::Title, 0, std::move(title)}; }

}  // namespace

Listing zipListing(bool spanned) { return Listing{ListingKind::Zip, spanned ? 4 : 0, {}}; }

std::optional<Listing> pictureTitleOf(std::string_view head, std::string_view name) {
    const auto is = [&](std::string_view magic) { return head.starts_with(magic); };
    // The length is given because this mark begins with a zero byte, at which a plain literal
    // would end as an empty string that every file matches.
    if ((is("\xFF\xD8\xFF") || is(std::string_view("\x00\x05\x66\x2E", 4))) && platform::endsWithIgnoringAsciiCase(name, "jpg"))
        return titleListing("JPEG File\r\n\r\n");
    if (is("BM") && platform::endsWithIgnoringAsciiCase(name, "bmp")) return titleListing("BMP File\r\n\r\n");
    if (is("II") && platform::endsWithIgnoringAsciiCase(name, "tif")) return titleListing("TIFF File\r\n\r\n");
    if (is("GIF") && platform::endsWithIgnoringAsciiCase(name, "gif")) {
        // Starts as three blanks, so a head shorter than six bytes still gives a title; "GIF89a"
        // becomes "GIF89a File".
        std::string version(3, ' ');
        for (std::size_t i = 0; i < 3 && 3 + i < head.size(); ++i) version[i] = codecs::text::blankIfZero(head[3 + i]);
        return titleListing("GIF" + version + " File\r\n\r\n");
    }
    return std::nullopt;
}

// Goes by the end of the name alone; the contents are not looked at, and the dot is not part of
// the test.
std::optional<Listing> programTitleOf(std::string_view name) {
    if (platform::endsWithIgnoringAsciiCase(name, "exe") || platform::endsWithIgnoringAsciiCase(name, "com")) return titleListing("Program File\r\n\r\n");
    if (platform::endsWithIgnoringAsciiCase(name, "bin")) return titleListing("Binary File\r\n\r\n");
    if (platform::endsWithIgnoringAsciiCase(name, "dll")) return titleListing("Dynamic Link File\r\n\r\n");
    return std::nullopt;
}

void writeListing(Conversion& c, platform::File& file, const Listing& listing) {
    // Drops all text written so far, including the first byte, so the buffer reads as empty even
    // if nothing is appended.
    c.out.pos = 0;
    if (c.out.cap > 0) c.out.buf[0] = 0;
    Window w(c.in_buf, file);
    switch (listing.kind) {
    case ListingKind::Zip: return listZip(c, w, listing.zipStart);
    case ListingKind::Lzh: return listLzh(c, w);
    case ListingKind::Title: return appendText(c.out, listing.title);
    }
}

}  // namespace convert
