#include "convert/conversion_entry.h"

#include "convert/compound/compound_file.h"
#include "convert/compound/compound_reader.h"
#include "convert/converter_table.h"
#include "convert/embedded_picture.h"
#include "convert/listings.h"
#include "convert/ooxml/presentation_to_text.h"
#include "convert/ooxml/word_package.h"
#include "convert/sheet/sheet_output.h"

#include "platform/file.h"
#include "platform/sjis.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace convert {

namespace {

constexpr std::size_t kMaxPath = 512;
constexpr std::int64_t kHeadOnlyLimit = 200000;
constexpr std::int64_t kHeadOnlyTableLimit = 1000000;
constexpr std::int64_t kBinaryLimit = 2000;
constexpr std::int64_t kHeadBytes = 2000;
constexpr std::int64_t kAudioHeadBytes = 8000;  // MP3 and WMA tags lie further in
constexpr std::int64_t kPreviewBytes = 2000;
constexpr std::int64_t kCopySpare = 3000;
constexpr std::int64_t kReadSpare = 900000;
constexpr std::int64_t kBinaryTestBytes = 1000;
constexpr std::int64_t kBigLimit = 100000000;
constexpr int kBinaryZeros = 5;
constexpr std::size_t kDeclarationScan = 500;
constexpr std::int64_t kSegmentBytes = 65536;
constexpr std::int64_t kSourceSpare = 2000;
constexpr int kMaxSlotChars = 510;

// The bytes of `s` from `pos` on, at most n; none past its end.
std::string_view bytesAt(std::string_view s, std::size_t pos, std::size_t n) { return pos < s.size() ? s.substr(pos, n) : std::string_view(); }

bool isCompoundFile(std::string_view head) { return head.starts_with("\xD0\xCF\x11"); }
// The older Word forms: Word for Windows 1 and 2, and Word for DOS.
bool isOldWord(std::string_view head) { return head.starts_with("\x94\xA6\x2E") || head.starts_with(std::string_view("\xFE\x37\x00", 3)); }

// One call: the file, its head, the kind as the name and the content give
// it, and the steps in the order the text depends on.
class Entry {
public:
    Entry(Conversion& c, const std::string& path) : m_c(c), m_path(path) {}
    int run();

private:
    int say(std::string_view text);
    int unsupported() { return say(res::LoadString(res::kStrUnsupportedFormat) + "\r\n"); }
    std::int64_t readLimit() const;
    void magicTest();
    bool judgedBinary() const;
    bool readWhole();
    std::size_t contentStart() const;
    // The listing or title the content is shown as, if any.
    std::optional<Listing> sniff();
    void copyPlainKinds();
    void copyPlainText();
    bool allocateTables();
    bool isSourceStep() const;
    void sourceStep();
    // false: the kind needs a step that is not built.
    bool refineBySignature();
    std::size_t readAt(std::int64_t pos, char* dst, std::size_t n);
    int convertByKind();
    int finish();
    int release();
    void pictureStep();

    Conversion& m_c;
    const std::string& m_path;
    platform::File m_file;
    std::int64_t m_length = 0;
    std::string m_head;
    bool m_magicTested = false;
    bool m_signature = false;
};

int Entry::say(std::string_view text) {
    m_c.out.pos = 0;
    appendText(m_c.out, text);
    return m_c.out_pos();
}

// The read limit before the binary test: indata, the head-only limit, cut
// to the file's length.
std::int64_t Entry::readLimit() const {
    std::int64_t limit = m_c.settings.indata;
    if (m_c.settings.head_only)
        limit = m_c.doc_kind == kKindExcel || m_c.doc_kind == kKindTable ? kHeadOnlyTableLimit : kHeadOnlyLimit;
    return std::min(limit, m_length);
}

// Office, program and unknown names of a long file must carry a container
// signature; a Word or Excel name without one (nor an older Word or a bare
// BIFF3/4 head) is plain text.
void Entry::magicTest() {
    const int kind = m_c.kind;
    const bool tested = kind == kKindWord || kind == kKindExcel || kind == kKindPlainReserved || kind == kKindProgram ||
                        (kind >= kKindPdf && kind != kKindMidi);
    if (!tested || m_c.settings.src_view != 0 || m_length < kHeadBytes) return;
    m_magicTested = true;
    m_signature = isCompoundFile(m_head) || m_head.starts_with("%PDF-") || m_head.starts_with("PK\x03\x04");
    if (m_signature) return;
    const bool oldWord = m_head.starts_with("\x94\xA6") || m_head.starts_with("\xFE\x37");
    const bool biff34 = m_head.size() > 2 && m_head[0] == 0x09 && m_head[2] == 0x06;
    if ((kind == kKindWord && !oldWord) || (kind == kKindExcel && !biff34)) m_c.kind = kKindText;
}

// Five zero bytes among the first 1,000 of a tested file without a
// signature mark it binary, unless a text encoding was forced.
bool Entry::judgedBinary() const {
    const int kind = m_c.kind;
    if (!m_magicTested || m_signature || m_head.size() < kBinaryLimit - 1 || kind <= kKindExcel || kind == kKindPdf ||
        kind == kKindCsv)
        return false;
    const std::string_view first = std::string_view(m_head).substr(0, kBinaryTestBytes);
    return m_c.settings.text_format == 0 && std::count(first.begin(), first.end(), '\0') >= kBinaryZeros;
}

// The file again from its start, up to the read limit and the spare the
// converters may look into; compound files of the Office kinds are read
// sector by sector by their converters instead, workbook packages part by
// part.
bool Entry::readWhole() {
    const std::int64_t room = m_c.readLimit + kReadSpare;
    m_c.text_cut = m_length > room || m_length > m_c.settings.outdata ? 1 : 0;
    const int kind = m_c.kind;
    if (isCompoundFile(m_head) && kind >= kKindPowerPoint && kind <= kKindExcel) return true;
    // The workbook package reads its parts from the file itself; the head
    // serves the content tests.
    if (kind == kKindXlsx && m_c.settings.src_view != 2 && m_head.starts_with("PK\x03\x04")) return true;
    const std::int64_t size = std::min(room, m_length);
    if (m_file.seek(0, SEEK_SET) != 0) return false;
    m_c.in_buf.assign(static_cast<std::size_t>(size), '\0');
    m_c.in_buf.resize(m_file.read(m_c.in_buf.data(), m_c.in_buf.size()));
    return m_file.error() == 0;
}

// Where the content begins: past line breaks and any "<!" declarations or
// comments, each closed by "->" or by a double quote and "-"; a comment
// still open at byte 500 counts as no start at all.
std::size_t Entry::contentStart() const {
    const std::string_view in = m_c.in_buf;
    std::size_t pos = 0;
    for (;;) {
        while (pos < in.size() && (in[pos] == '\r' || in[pos] == '\n')) ++pos;
        if (in.substr(pos, 2) != "<!") return pos;
        std::size_t end = pos;
        for (; end + 1 < in.size() && end < kDeclarationScan; ++end) {
            const std::string_view pair = in.substr(end, 2);
            if (pair == "->" || pair == "\"-") break;
        }
        if (end >= kDeclarationScan || end + 1 >= in.size()) return 0;
        pos = end + 2;
    }
}

// The content tests in their order: a listing or title is the whole text,
// a PDF, HTML or source view goes to the converters, the plain kinds are
// copied.
std::optional<Listing> Entry::sniff() {
    const std::string_view in = m_c.in_buf;
    const std::size_t start = contentStart();
    const std::string_view six = in.substr(std::min(start, in.size()), 6);
    m_c.read_pos = static_cast<int>(std::min(start + 6, in.size()));
    const auto is = [&](std::string_view magic) { return six.starts_with(magic); };
    const int src = m_c.settings.src_view;
    if (is("{\\rtf")) {
        if (m_c.kind == kKindUnknown) m_c.doc_kind = kKindRichText;
        if (src > 0 || m_c.settings.rtf_view == 0) m_c.kind = kKindRichText;
    }
    if (src == 1) return std::nullopt;
    if (is("%PDF-") && m_c.doc_kind != kKindUnknown) {
        m_c.kind = m_c.doc_kind = kKindPdf;
        return std::nullopt;
    }
    // A start that only looks like a signature goes to the name tests.
    bool nameTestsOnly = is("%PD");
    if (!nameTestsOnly && (is("<html") || is("<HTML")) && m_c.kind != kKindText) {
        m_c.kind = m_c.doc_kind = kKindHtml;
        if (m_c.settings.vrule) m_c.htmlOpt = 1;
        return std::nullopt;
    }
    nameTestsOnly = nameTestsOnly || ((is("<ht") || is("<HT")) && !is("<html") && !is("<HTML"));
    if (!nameTestsOnly && is("PK")) {
        const bool spanned = bytesAt(six, 2, 4) == "00PK";
        const bool zip = is("PK\x03\x04") || spanned;
        const bool packageShown = (m_c.kind == kKindXlsx || m_c.kind == kKindDocx) && src != 2;
        if (zip && !packageShown) return zipListing(spanned);
        nameTestsOnly = !zip && (is("PK\x03") || (is("PK0") && bytesAt(six, 3, 3) != "0PK"));
    }
    if (!nameTestsOnly && bytesAt(six, 2, 3) == "-lh" && platform::endsWithIgnoringAsciiCase(m_path, "lzh"))
        return Listing{ListingKind::Lzh};
    if (!nameTestsOnly)
        if (std::optional<Listing> title = pictureTitleOf(six, m_path)) return title;
    if (std::optional<Listing> title = programTitleOf(m_path)) return title;
    copyPlainKinds();
    return std::nullopt;
}

void Entry::copyPlainKinds() {
    if (m_c.kind == kKindArchive || isPlainTextKind(m_c.kind)) copyPlainText();
}

// The plain-text road: the file's bytes as they stand (a preview's first
// 2,000), for the document to decode their encoding afterwards.
void Entry::copyPlainText() {
    const bool preview = m_c.settings.lists_alone || m_c.settings.no_display;
    std::int64_t count = preview ? std::min(m_c.readLimit, kPreviewBytes) : m_c.readLimit;
    count = std::min({count, std::int64_t{m_c.settings.outdata} + kCopySpare, static_cast<std::int64_t>(m_c.in_buf.size())});
    m_c.out.pos = 0;
    copyPlain(m_c, std::string_view(m_c.in_buf).substr(0, static_cast<std::size_t>(std::max<std::int64_t>(count, 0))));
    if (m_c.binary && m_c.out_pos() == kBinaryLimit) appendText(m_c.out, res::LoadStr(res::kStrDataOmitted));
}

// The working tables; a failure appends the memory message with the
// table's site code.
bool Entry::allocateTables() {
    const ConversionSettings& s = m_c.settings;
    const TableSizes sizes = workingTableSizes(m_c.doc_kind, s.n_tbl, s.n_char, s.r_tbl);
    const TableFailure failure = allocateCellStore(m_c.cells, sizes, s.n_char, s.r_tbl, m_c.tableMemoryLimit);
    if (failure == TableFailure::None) return true;
    appendText(m_c.out, memoryText(static_cast<int>(failure)));
    return false;
}

bool Entry::isSourceStep() const {
    const int src = m_c.settings.src_view;
    const int kind = m_c.kind;
    return src == 1 || (src >= 2 && kind > kKindRichText && kind != kKindHtml && kind != kKindRichTextWord &&
                        kind != kKindPdf && kind != kKindMail);
}

// The source views: the 64 KB segment the hexadecimal view starts at, and
// for the text source the file's bytes as they stand.
void Entry::sourceStep() {
    if (m_c.read_seg < 0) m_c.read_seg = static_cast<int>(m_c.read_size / kSegmentBytes);
    m_c.read_pos = static_cast<int>(m_c.read_seg * kSegmentBytes);
    if (m_c.read_pos > m_c.read_size) m_c.read_seg = m_c.read_pos = 0;
    if (m_c.settings.src_view == 1) return;
    const std::int64_t room = std::int64_t{std::max(m_c.settings.outdata, m_c.settings.indata)} - kSourceSpare;
    const std::int64_t count = std::min({m_c.readLimit, static_cast<std::int64_t>(m_c.in_buf.size()), room});
    m_c.out.pos = 0;
    copyPlain(m_c, std::string_view(m_c.in_buf).substr(0, static_cast<std::size_t>(std::max<std::int64_t>(count, 0))));
}

// The Office signatures re-type the file; a mail name without a compound
// file is text with its zero bytes shown as blanks.
bool Entry::refineBySignature() {
    int& kind = m_c.kind;
    const bool compound = isCompoundFile(m_head);
    const bool oldWord = isOldWord(m_head);
    if ((compound || oldWord) && kind == kKindRichText) kind = kKindRichTextWord;
    if (!compound && !oldWord) {
        const bool biff34 = m_head.size() > 2 && m_head[0] == 0x09 && (m_head[1] == 0x04 || m_head[1] == 0x02) && m_head[2] == 0x06;
        if (kind == kKindWord || (kind == kKindExcel && !biff34)) kind = kKindNoOfficeSignature;
    }
    if (m_head.starts_with("\x94\xA6\x2E")) kind = kKindWord;
    if (kind == kKindMail && !compound) {
        kind = kKindText;
        m_c.out.pos = 0;
        const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(m_c.readLimit, m_c.in_buf.size()));
        for (std::size_t i = 0; i < count; ++i)
            if (!m_c.out.put(codecs::text::blankIfZero(m_c.in_buf[i]))) break;
        m_c.out.buf[m_c.out.pos] = 0;
    }
    return true;
}

// The compound-file reader's reads of the open file.
std::size_t Entry::readAt(std::int64_t pos, char* dst, std::size_t n) {
    return m_file.seek(pos, SEEK_SET) == pos ? m_file.read(dst, n) : 0;
}

// The converter of the kind; the plain kinds pass with the copy's text.
int Entry::convertByKind() {
    const ConverterRow* row = converterRowFor(m_c.kind);
    if (row && !row->run) return unsupported();
    if (m_c.kind == kKindCsv) {
        row->run(m_c);
        return release();
    }
    // The workbook package is read from its parts, whatever the read limit.
    if (m_length > m_c.readLimit && m_c.kind != kKindXlsx) {
        m_c.data_cut = true;
        m_c.read_size = static_cast<int>(m_c.readLimit);
    }
    // These converters write from the start: the plain copy of a file that
    // the compound-file step re-typed goes.
    if (m_c.kind <= kKindRichText || m_c.kind == kKindHtml) m_c.out.pos = 0;
    if (row) row->run(m_c);
    if ((m_c.kind == kKindExcel || m_c.kind == kKindXlsx) && !m_c.sheetsRefused) sheet::writeSheetOutput(m_c);
    return finish();
}

// The common end: the size messages, the cut to the output limit, the
// line break of the low kinds and the zero.
int Entry::finish() {
    codecs::text::TextSink& out = m_c.out;
    if (m_c.data_cut && !m_c.settings.head_only && !m_c.binary)
        appendText(out, res::LoadString(res::kStrDataOmitted) + fileTooLargeText(m_c.settings.indata));
    if (m_c.doc_kind != kKindText && !isOtherTextKind(m_c.doc_kind))
        out.pos = static_cast<std::size_t>(std::clamp(m_c.out_pos(), 0, std::max(m_c.settings.outdata - 4, 0)));
    if (m_c.kind < kKindPlainReserved && m_c.kind != kKindRichText) appendText(out, "\r\n");
    if (out.pos == 1 || out.pos == 2) --out.pos;
    out.buf[out.pos] = 0;
    if (m_c.jump_target > 0 && (m_c.doc_kind == kKindPowerPoint || m_c.doc_kind == kKindWord || m_c.doc_kind == kKindExcel))
        pictureStep();
    return release();
}

// Picture n of an Office document, asked for by its label, from where its
// converter registered it in in_buf to a work file shown as the document's
// picture. A workbook's picture loses the record-boundary marks its reader
// wrote over the CONTINUE headers inside it.
void Entry::pictureStep() {
    if (m_c.jump_target > 199) m_c.jump_target = 1;
    const std::size_t n = static_cast<std::size_t>(m_c.jump_target - 1);
    int size = m_c.pictures.pic_size[n];
    const int position = m_c.pictures.pic_pos[n];
    if (size <= 0 || position < 0) return;
    const int limit = static_cast<int>(std::min<std::int64_t>(m_c.readLimit, static_cast<std::int64_t>(m_c.in_buf.size())));
    int from = position;
    if (m_c.doc_kind == kKindPowerPoint) {
        const int pictures = m_c.cells.cell_row.size() > compound::kPictures ? compound::stream_pos(m_c.cells)[compound::kPictures] : 0;
        from = (pictures > 0 ? pictures : compound::kSectorBytes) + position + 8;
        m_c.read_stop = 0;
    }
    if (from < 0 || from >= limit) return;
    const int type = m_c.pictures.pic_type[n];
    if (m_c.doc_kind == kKindPowerPoint && (type == 0x52 || type == 0x62)) {
        const std::string_view mark = type == 0x52 ? std::string_view("\xFF\xD8\xFF") : std::string_view("\x89PN");
        const std::size_t found = std::string_view(m_c.in_buf).substr(static_cast<std::size_t>(from), 500 + mark.size()).find(mark);
        if (found != std::string_view::npos) {
            from += static_cast<int>(found);
            size -= static_cast<int>(found);
        }
    }
    std::string picture;
    picture.reserve(static_cast<std::size_t>(std::max(size, 0)));
    for (int i = 0; i < size && from + i < limit; ++i) {
        picture.push_back(m_c.in_buf[static_cast<std::size_t>(from + i)]);
        if (m_c.doc_kind == kKindExcel &&
            (picture.ends_with(std::string_view("\x3C\x00\x20\x20", 4)) || picture.ends_with(std::string_view("\xEB\x00\x20\x20", 4))))
            picture.resize(picture.size() - 4);
    }
    PdfSaveEmbeddedImage(m_c, picture, 0, 0, 0, 0);
}

int Entry::release() {
    m_c.read_stop = 0;
    releaseCellStore(m_c.cells);
    m_c.in_buf.clear();
    m_c.in_buf.shrink_to_fit();
    if (m_c.doc_kind == kKindCsv && m_c.read_size < m_c.out_pos()) m_c.read_size = m_c.out_pos();
    return m_c.out_pos();
}

int Entry::run() {
    m_c.in_path = m_path;
    m_c.in_buf.clear();
    m_c.read_pos = 0;
    m_c.readLimit = 0;
    m_c.data_cut = m_c.binary = false;
    m_c.cells.sheet_names = {};
    m_c.pictures = {};
    m_c.settings.n_char = std::min(m_c.settings.n_char, kMaxSlotChars);
    m_c.out.pos = 0;
    if (m_c.out.cap == 0) return 0;
    m_c.out.buf[0] = 0;
    if (m_c.forceHtml || (m_path.size() >= 3 && m_path.compare(m_path.size() - 3, 3, "m3u") == 0)) m_c.kind = kKindHtml;
    if (m_path.size() > kMaxPath) return 0;
    if (m_c.kind == kKindDocx && m_c.settings.src_view != 2) return m_c.read_size = ooxml::ConvertDocxToText(m_c, m_path);
    if (m_c.kind == kKindPptx && m_c.settings.src_view != 2) return m_c.read_size = ooxml::ConvertPptxToText(m_c, m_path);

    m_file = platform::File(m_path, platform::File::Mode::Read);
    m_length = m_file.isOpen() ? m_file.size() : -1;
    if (m_length < 0) {
        const bool folderName = !m_path.empty() && platform::findLastChar(m_path, '\\') == m_path.size() - 1;
        return folderName ? 0 : say(res::LoadStr(res::kStrCannotOpen));
    }
    m_c.read_aux = m_c.read_size = static_cast<int>(std::min<std::int64_t>(m_length, INT32_MAX));
    if (m_c.doc_kind == kKindPdf && m_length > std::int64_t{m_c.settings.indata} - 200)
        return say(fileTooLargeText(m_c.settings.indata));
    m_c.readLimit = readLimit();

    m_head.assign(static_cast<std::size_t>(m_c.kind == kKindAudioSummary ? kAudioHeadBytes : kHeadBytes), '\0');
    m_head.resize(m_file.read(m_head.data(), m_head.size()));
    if (m_file.error() != 0) return say(res::LoadStr(res::kStrCannotOpen));
    magicTest();
    m_c.binary = judgedBinary();
    if (m_c.binary) m_c.readLimit = std::min(m_c.readLimit, kBinaryLimit);
    else if (m_magicTested && !m_signature && m_c.readLimit > m_c.settings.outdata && m_c.readLimit > kBigLimit)
        m_c.readLimit = m_c.settings.outdata;
    m_c.in_buf = m_head;
    if (!m_c.binary && m_c.settings.src_view != 1 && !readWhole()) return say(res::LoadStr(res::kStrCannotOpen));

    m_c.out.pos = 0;
    m_c.read_pos = 0;
    if (const std::optional<Listing> listing = sniff()) {
        writeListing(m_c, m_file, *listing);
        return release();
    }
    if (!allocateTables()) return release();
    if (isSourceStep()) {
        sourceStep();
        return release();
    }
    m_c.cfb.sector_count = m_c.read_size / compound::kSectorBytes;
    if (!refineBySignature()) return unsupported();
    const compound::FileReader readFile = [this](std::int64_t pos, char* dst, std::size_t n) { return readAt(pos, dst, n); };
    if (isCompoundFile(m_head) && !compound::readCompoundFile(m_c, readFile, m_length)) return release();
    m_file = platform::File();
    return convertByKind();
}

}  // namespace

int convertFile(Conversion& c, const std::string& path) { return Entry(c, path).run(); }

}  // namespace convert
