/*
 * Cuts a file too long to show at once into pages and prepares each page's bytes for display.
 * Going forward, the bytes from readAt pass to cutPage, which fixes where the page ends and how
 * many lines later pages hold; going back, pageStartBefore finds a start in the bytes ahead of the
 * current page. The functions share no state, so the caller carries offsets and the page step
 * between calls.
 */
#include "textview/text_paging.h"

#include "platform/file.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace textview::paging {

namespace {

constexpr int kMinPageStep = 100;

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Position after the n-th line feed from `from`; npos when there are fewer.
std::size_t afterLineFeeds(std::string_view text, std::size_t from, long n) {
    std::size_t pos = from;
    for (long i = 0; i < n; ++i) {
        const std::size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) return std::string_view::npos;
        pos = lf + 1;
    }
    return pos;
}

}  // namespace

// The contents of `out` count only when the result is not -1: a failed read leaves the buffer at
// its full requested size.
std::int64_t readAt(platform::File& file, std::int64_t offset, std::string& out, std::int64_t count) {
    out.clear();
    if (count <= 0) return 0;
    if (file.seek(offset, SEEK_SET) != offset) return -1;
    try {
        out.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const std::size_t got = file.read(out.data(), out.size());
    if (file.error() != 0) return -1;
    out.resize(got);
    return static_cast<std::int64_t>(got);
}

// 2750 gives 2000, 730 gives 500 and 370 gives 300; 40 rounds to 0 and is raised to 100.
int fittedPageStep(int lines) {
    int step = lines > 1000 ? lines / 1000 * 1000 : lines > 500 ? lines / 500 * 500 : lines / 100 * 100;
    return std::max(step, kMinPageStep);
}

// Walks from the front because a trail byte can itself lie in the lead-byte range, so looking back
// from the cut could not tell the two apart.
std::size_t charBoundaryBefore(std::string_view text, std::size_t cut) {
    cut = std::min(cut, text.size());
    std::size_t pos = 0;
    while (pos < cut) {
        const std::size_t width = isLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
        if (pos + width > cut) break;
        pos += width;
    }
    return pos;
}

long countLines(std::string_view text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

PageCut cutPage(std::string_view read, bool toEnd, int pageStep) {
    PageCut cut;
    cut.page_step = std::max(pageStep, 1);
    const std::size_t full = afterLineFeeds(read, 0, cut.page_step);
    // A page that ends exactly at the file's end falls through, so that reaches_end gets set.
    if (full != std::string_view::npos && !(toEnd && full == read.size())) {
        cut.keep = full;
        return cut;
    }
    if (toEnd) {
        cut.keep = read.size();
        cut.reaches_end = true;
        return cut;
    }
    // The read holds fewer lines than a page: the page shrinks to them.
    const long lines = countLines(read);
    cut.page_step = fittedPageStep(static_cast<int>(std::min<long>(lines, cut.page_step)));
    // With 730 lines the page ends after the 500th; with 40 the step of 100 exceeds them, and the
    // page ends after the last line feed.
    if (cut.page_step <= lines) {
        cut.keep = afterLineFeeds(read, 0, cut.page_step);
    } else if (lines > 0) {
        cut.keep = read.rfind('\n') + 1;
    } else {
        // One line longer than the read: it is split between characters.
        cut.keep = charBoundaryBefore(read, read.size());
        // A lone lead byte has no boundary after it; taking it whole keeps the page from being
        // empty.
        if (cut.keep == 0) cut.keep = read.size();
    }
    return cut;
}

std::size_t pageStartBefore(std::string_view before, int lines, bool atFileStart, int* stepped) {
    // `pos` is a line start; the line before it ends at pos - 1 and starts
    // after the line feed before that.
    std::size_t pos = before.size();
    int back = 0;
    while (back < lines && pos > 0) {
        // Starting at pos - 2 skips the line feed that ends the line being stepped over; below 2
        // the subtraction would wrap.
        const std::size_t prev = pos >= 2 ? before.rfind('\n', pos - 2) : std::string_view::npos;
        if (prev == std::string_view::npos) {
            if (atFileStart) {
                pos = 0;
                ++back;
            }
            break;
        }
        pos = prev + 1;
        ++back;
    }
    if (stepped) *stepped = back;
    return pos;
}

std::string pageStatusText(int lineBase, int pageStep, long long start) {
    char buf[96];
    const long long mega = start / 1048576;
    const long long kilo = start % 1048576 / 1024;
    if (lineBase < 0) {
        std::snprintf(buf, sizeof buf, "page ? :   ??  line- (%2lldM%03lldK-)", mega, kilo);
    } else {
        const int page = pageStep > 0 ? lineBase / pageStep + 1 : 1;
        std::snprintf(buf, sizeof buf, "page%2d : %05dline- (%2lldM%03lldK-)", page, lineBase + 1, mega, kilo);
    }
    return buf;
}

std::string pageDisplayText(std::string_view page, bool sourceView, bool plainKind, bool dropDel) {
    std::string out;
    out.reserve(page.size());
    for (char ch : page) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == 0x10) continue;
        if (c < 0x20 && c != '\r' && c != '\n') {
            if (sourceView) c = 0x7F;
            else if (plainKind && c != '\t') c = '.';
        }
        // Tested after the replacement above, so with dropDel the source view's marked control
        // bytes vanish too.
        if (dropDel && c == 0x7F) continue;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace textview::paging
