#include "convert/conversion_entry.h"

#include "convert/converter_table.h"

#include "platform/file.h"
#include "platform/sjis.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace convert {

namespace {

constexpr std::size_t kMaxPath = 512;
constexpr std::int64_t kHeadOnlyLimit = 200000;
constexpr std::int64_t kHeadOnlyTableLimit = 1000000;
constexpr std::int64_t kBinaryLimit = 2000;
constexpr std::int64_t kPreviewBytes = 2000;
constexpr std::int64_t kCopySpare = 3000;
constexpr std::int64_t kBinaryTestBytes = 1000;
constexpr int kBinaryZeros = 5;

bool startsWith(std::string_view head, std::string_view magic) { return head.substr(0, magic.size()) == magic; }

bool hasContainerSignature(std::string_view head) {
    return startsWith(head, "\xD0\xCF\x11") || startsWith(head, "%PDF-") || startsWith(head, "PK\x03\x04");
}

bool isArchiveHead(std::string_view head) {
    return startsWith(head, "PK\x03\x04") || (head.size() >= 5 && head.substr(2, 3) == "-lh");
}

int say(Conversion& c, std::string_view text) {
    c.out.pos = 0;
    appendText(c.out, text);
    return c.out_pos();
}

// The read limit before the binary test: indata, or the head-only limit.
std::int64_t readLimitOf(const Conversion& c) {
    std::int64_t limit = c.settings.indata;
    if (c.settings.head_only)
        limit = c.doc_kind == kKindExcel || c.doc_kind == kKindTable ? kHeadOnlyTableLimit : kHeadOnlyLimit;
    return limit;
}

// Five zero bytes among the first 1,000 mark a file of a tested kind as
// binary, unless it carries a container signature or a text encoding was
// forced; only long files in the view by kind are tested.
bool judgedBinary(const Conversion& c, std::string_view head, std::int64_t length) {
    if (!takesBinaryTest(c.kind) || c.settings.src_view != 0 || length < kBinaryLimit || hasContainerSignature(head))
        return false;
    const std::string_view first = head.substr(0, kBinaryTestBytes);
    return c.settings.text_format == 0 && std::count(first.begin(), first.end(), '\0') >= kBinaryZeros;
}

// The common end: size messages, the cut to the output limit, the line
// break of the low kinds and the zero.
int finish(Conversion& c) {
    codecs::text::TextSink& out = c.out;
    if (c.binary && static_cast<std::int64_t>(c.in_buf.size()) == kBinaryLimit)
        appendText(out, res::LoadStr(res::kStrDataOmitted));
    if (c.data_cut) c.read_size = static_cast<int>(c.readLimit);
    if (c.data_cut && !c.settings.head_only && !c.binary)
        appendText(out, res::LoadString(res::kStrDataOmitted) + fileTooLargeText(c.settings.indata));
    if (c.doc_kind != kKindText && !isOtherTextKind(c.doc_kind))
        out.pos = static_cast<std::size_t>(std::clamp(c.out_pos(), 0, std::max(c.settings.outdata - 4, 0)));
    if (c.kind <= kKindHtml && c.kind != kKindRichText) appendText(out, "\r\n");
    if (out.pos == 1 || out.pos == 2) --out.pos;
    out.buf[out.pos] = 0;
    return c.out_pos();
}

}  // namespace

int convertFile(Conversion& c, const std::string& path) {
    c.out.pos = 0;
    if (c.out.cap == 0) return 0;
    c.out.buf[0] = 0;
    if (path.size() > kMaxPath) return 0;
    platform::File file(path, platform::File::Mode::Read);
    const std::int64_t length = file.isOpen() ? file.size() : -1;
    if (length < 0) {
        const bool folderName = !path.empty() && platform::findLastChar(path, '\\') == path.size() - 1;
        return folderName ? 0 : say(c, res::LoadStr(res::kStrCannotOpen));
    }
    c.read_aux = static_cast<int>(std::min<std::int64_t>(length, INT32_MAX));
    c.read_size = c.read_aux;
    if (c.doc_kind == kKindPdf && length > std::int64_t{c.settings.indata} - 200)
        return say(c, fileTooLargeText(c.settings.indata));
    std::int64_t limit = readLimitOf(c);
    c.data_cut = length > limit;
    limit = std::min(limit, length);

    std::string head(static_cast<std::size_t>(std::min<std::int64_t>(length, kBinaryLimit)), '\0');
    head.resize(file.read(head.data(), head.size()));
    if (file.error() != 0) return say(c, res::LoadStr(res::kStrCannotOpen));
    const Converter converter = converterFor(c.kind);
    if (!converter || (c.kind == kKindArchive && isArchiveHead(head)))
        return say(c, res::LoadString(res::kStrUnsupportedFormat) + "\r\n");
    c.binary = judgedBinary(c, head, length);
    if (c.binary) limit = kBinaryLimit;
    const int outdata = c.settings.outdata;
    if (!c.binary && limit > outdata && limit > 100000000) limit = outdata;
    c.readLimit = limit;
    c.text_cut = length > limit + 900000 || length > outdata ? 1 : 0;

    const bool preview = c.settings.lists_alone || c.settings.no_display;
    std::int64_t count = preview ? std::min(limit, kPreviewBytes) : limit;
    count = std::min({count, std::int64_t{outdata} + kCopySpare, static_cast<std::int64_t>(c.out.cap) - 1});
    if (file.seek(0, SEEK_SET) != 0) count = 0;
    c.in_buf.assign(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), '\0');
    c.in_buf.resize(count > 0 ? file.read(c.in_buf.data(), c.in_buf.size()) : 0);
    if (file.error() != 0) return say(c, res::LoadStr(res::kStrCannotOpen));
    c.read_pos = 0;
    converter(c);
    return finish(c);
}

}  // namespace convert
