// The hexadecimal dump and the source view of the shown file, a page at a
// time straight from disk: each page starts at rec_top units of 64 KB, so
// paging anywhere in a file of any size reads one page. Next and Previous
// step by a number of units; Next past the end comes back to the start,
// Previous from the start goes to the page that holds the file's end.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/file.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/hex_dump.h"
#include "textview/text_pane_model.h"
#include "textview/text_paging.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int64_t kUnit = 65536;
// Output room the dump leaves below text_limit; the source view's read
// beyond it, so that its last line is seldom cut.
constexpr int kDumpSpare = 2000;
constexpr std::int64_t kSourceSpare = 3000;
constexpr int kMinLimit = 1000;
// Bytes of the dump's step: text_limit / c units, c by the dump's form.
constexpr int kStepShift = 100000;
constexpr int kStepBytesOnly = 280000;
constexpr int kStepWide = 500000;
constexpr int kStepPlain = 430000;

// The first unit of the page that ends with the file: the page's start
// rounded up to a unit, or the last unit that holds a byte when pages are
// smaller than a unit.
int lastPageUnit(std::int64_t length, std::int64_t pageBytes) {
    std::int64_t unit = (std::max<std::int64_t>(length - pageBytes, 0) + kUnit - 1) / kUnit;
    if (unit * kUnit >= length) unit = std::max<std::int64_t>(length - 1, 0) / kUnit;
    return static_cast<int>(std::min<std::int64_t>(unit, INT32_MAX));
}

}  // namespace

int TextPaneModel::DumpStepUnits(std::int64_t pageBytes) const {
    const int limit = std::max(text_limit, kMinLimit);
    const int c = std::min(m_doc.shift_down ? kStepShift : view_wrap ? kStepBytesOnly : view_vrule ? kStepWide : kStepPlain, limit);
    const int step = std::max(limit / c, 1);
    // Shift asks for the long jump; without it no byte is stepped over.
    if (m_doc.shift_down) return step;
    return std::min<std::int64_t>(step, std::max<std::int64_t>(pageBytes / kUnit, 1));
}

int TextPaneModel::ReadDumpPage(int mode) {
    platform::File file(shown_path, platform::File::Mode::Read);
    const std::int64_t length = file.isOpen() ? file.size() : -1;
    if (length < 0) return -1;
    const textview::hexdump::Layout layout{view_vrule != 0, view_wrap != 0, m_doc.ascii_fixed != 0};
    const std::size_t lines = textview::hexdump::linesWithin(static_cast<std::size_t>(std::max(text_limit - kDumpSpare, kMinLimit)), layout);
    const std::int64_t pageBytes = static_cast<std::int64_t>(lines * textview::hexdump::kLineBytes);
    const int step = DumpStepUnits(pageBytes);
    if (mode == 2) rec_top += step;
    else if (mode == 3) rec_top = rec_top > 0 ? std::max(rec_top - step, 0) : lastPageUnit(length, pageBytes);
    std::int64_t start = std::int64_t{std::max(rec_top, 0)} * kUnit;
    if (start >= length) {
        rec_top = 0;
        start = 0;
        line_base = 0;
    }
    textview::hexdump::Page page;
    if (!textview::hexdump::readPage(file, length, start, lines, layout, page)) return -1;
    const bool more = static_cast<std::int64_t>(page.end) < length;
    if (more) {
        page.text += res::LoadStr(res::kStrPagedNote);
        if (paging != 1 && m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrPagedNote));
    }
    if (!ShowPageText(page.text, mode)) return -1;
    page_start = static_cast<long>(page.start);
    page_end = page_next = static_cast<long>(page.end);
    return 1;
}

int TextPaneModel::ReadSourcePage(int mode) {
    platform::File file(shown_path, platform::File::Mode::Read);
    const std::int64_t length = file.isOpen() ? file.size() : -1;
    if (length < 0) return -1;
    const int limit = std::max(text_limit, kMinLimit);
    const int step = static_cast<int>(std::max<std::int64_t>(limit / kUnit, 1));
    if (mode == 2) {
        rec_top += step;
    } else if (mode == 3) {
        rec_top -= step;
        if (rec_top < 0) {
            rec_top = 0;
            m_doc.read_seg = 0;
        }
    }
    std::int64_t start = std::int64_t{std::max(rec_top, 0)} * kUnit;
    if (start >= length) {
        rec_top = 0;
        start = 0;
    }
    std::string read;
    const std::int64_t got = textview::paging::readAt(file, start, read, std::min(length - start, limit + kSourceSpare));
    if (got < 0) return -1;
    const bool toEnd = start + got >= length;
    if (!toEnd) read.resize(textview::paging::charBoundaryBefore(read, read.size()));
    const bool plain = view_kind == convert::kKindText || view_kind == convert::kKindFormattedText;
    if (!ShowPageText(textview::paging::pageDisplayText(read, true, plain, view_vrule != 0), mode)) return -1;
    page_start = static_cast<long>(start);
    page_end = page_next = static_cast<long>(start + static_cast<std::int64_t>(read.size()));
    if (m_doc.ui) {
        m_doc.ui->setStatusText(platform::kPaneRuler, textview::paging::pageStatusText(-1, page_step, start));
        if (!toEnd) m_doc.ui->setStatusText(platform::kPaneMessage, res::LoadStr(res::kStrPagedNote));
    }
    return 1;
}
