// The document's conversion entry: renders a file as Shift-JIS text into
// aux_buf. So far it has the plain-text road only: plain text (and the
// other kinds the converters pass through) is copied as it stands, within
// the read limit, and the dispatcher decodes the text forms afterwards; a
// comma-separated file gets its cells marked for the table view.
// Every other kind answers "対応していないフォーマットです。" until its
// converter is built.
//
// The copy never goes past aux_buf: at most the read limit, at most
// outdata + 3,000 bytes, and one byte short of the buffer for the zero. A
// file longer than the read limit is cut there and the text says so.
#include "doc/pkd_doc_open_call.h"

#include "doc/csv_cells.h"
#include "doc/list_layout.h"

#include "platform/file.h"
#include "platform/sjis.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::size_t kMaxPath = 512;
constexpr std::int64_t kHeadOnlyLimit = 200000;
constexpr std::int64_t kHeadOnlyTableLimit = 1000000;
constexpr std::int64_t kBinaryLimit = 2000;
constexpr std::int64_t kPreviewBytes = 2000;
constexpr std::int64_t kCopySpare = 3000;
constexpr std::int64_t kBinaryTestBytes = 1000;
constexpr int kBinaryZeros = 5;

// Kinds whose text is the file's own bytes (a comma-separated file's with
// its cells marked).
bool isPlainKind(int kind) { return kind == 5 || (kind >= 7 && kind <= 10) || kind == doc::kKindCsv || kind > 90; }
// Plain kinds that a file's first bytes may show to be binary.
bool takesBinaryTest(int kind) { return kind == 7 || kind == 8 || kind > 90; }

bool startsWith(std::string_view head, std::string_view magic) { return head.substr(0, magic.size()) == magic; }

bool hasContainerSignature(std::string_view head) {
    return startsWith(head, "\xD0\xCF\x11") || startsWith(head, "%PDF-") || startsWith(head, "PK\x03\x04");
}

bool isArchiveHead(std::string_view head) {
    return startsWith(head, "PK\x03\x04") || (head.size() >= 5 && head.substr(2, 3) == "-lh");
}

}  // namespace

int CPkdDoc::ConvertFileToText(std::string path, int, int) {
    out_pos = 0;
    if (aux_buf.empty()) return 0;
    aux_buf[0] = 0;
    if (path.size() > kMaxPath) return 0;
    const int kind = FileTypeOfName(path);
    platform::File file(path, platform::File::Mode::Read);
    const std::int64_t length = file.isOpen() ? file.size() : -1;
    if (length < 0) {
        const bool folderName = !path.empty() && platform::findLastChar(path, '\\') == path.size() - 1;
        if (!folderName) out_pos = doc::appendText(aux_buf, 0, res::LoadStr(res::kStrCannotOpen));
        return out_pos;
    }
    read_aux = static_cast<int>(std::min<std::int64_t>(length, INT32_MAX));
    read_size = read_aux;
    if (doc_kind == doc::kKindPdf && length > std::int64_t{indata} - 200) {
        out_pos = doc::appendText(aux_buf, 0, doc::fileTooLargeText(indata));
        return out_pos;
    }
    std::int64_t limit = indata;
    if (head_only) limit = doc_kind == 3 || doc_kind == 35 ? kHeadOnlyTableLimit : kHeadOnlyLimit;
    const bool dataCut = length > limit;
    limit = std::min(limit, length);

    std::string head(static_cast<std::size_t>(std::min<std::int64_t>(length, kBinaryLimit)), '\0');
    head.resize(file.read(head.data(), head.size()));
    if (file.error() != 0) {
        out_pos = doc::appendText(aux_buf, 0, res::LoadStr(res::kStrCannotOpen));
        return out_pos;
    }
    if (!isPlainKind(kind) || (kind == doc::kKindArchive && isArchiveHead(head))) {
        out_pos = doc::appendText(aux_buf, 0, res::LoadString(res::kStrUnsupportedFormat) + "\r\n");
        return out_pos;
    }
    bool binary = false;
    if (takesBinaryTest(kind) && src_view == 0 && length >= kBinaryLimit && !hasContainerSignature(head)) {
        const std::string_view first = std::string_view(head).substr(0, kBinaryTestBytes);
        binary = text_form == 0 && std::count(first.begin(), first.end(), '\0') >= kBinaryZeros;
        if (binary) limit = kBinaryLimit;
    }
    if (!binary && limit > outdata && limit > 100000000) limit = outdata;
    text_cut = length > limit + 900000 || length > outdata ? 1 : 0;

    std::int64_t count = doc::showsListsOnly(list_split) || no_display ? std::min(limit, kPreviewBytes) : limit;
    count = std::min({count, std::int64_t{outdata} + kCopySpare, static_cast<std::int64_t>(aux_buf.size()) - 1});
    if (file.seek(0, SEEK_SET) != 0) count = 0;
    const std::size_t got = count > 0 ? file.read(aux_buf.data(), static_cast<std::size_t>(count)) : 0;
    if (file.error() != 0) {
        out_pos = doc::appendText(aux_buf, 0, res::LoadStr(res::kStrCannotOpen));
        return out_pos;
    }
    out_pos = static_cast<int>(got);
    aux_buf[got] = 0;
    if (kind == doc::kKindCsv) doc::markCsvCells(aux_buf.data(), got);
    if (got >= 2 && aux_buf[got - 2] == 0x1A) aux_buf[got - 2] = 0;
    if (binary && static_cast<std::int64_t>(got) == kBinaryLimit)
        out_pos = doc::appendText(aux_buf, out_pos, res::LoadStr(res::kStrDataOmitted));

    if (dataCut) read_size = static_cast<int>(limit);
    if (dataCut && !head_only && !binary)
        out_pos = doc::appendText(aux_buf, out_pos, res::LoadString(res::kStrDataOmitted) + doc::fileTooLargeText(indata));
    if (doc_kind != 9 && doc_kind <= 90) out_pos = std::clamp(out_pos, 0, std::max(outdata - 4, 0));
    if (kind < 7 && kind != doc::kKindRichText) out_pos = doc::appendText(aux_buf, out_pos, "\r\n");
    if (out_pos == 1 || out_pos == 2) --out_pos;
    aux_buf[static_cast<std::size_t>(out_pos)] = 0;
    return out_pos;
}
