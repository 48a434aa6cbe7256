// The write-back of an edited hexadecimal dump page: the file's bytes
// before the page, the page rebuilt from the dump's lines
// (hex_write_back.h) and the bytes after it go through the atomic writer
// into a temporary beside the file, which replaces the file when whole.
// A failed read or write leaves the file as it was and says why.
#include "doc/pkd_doc.h"
#include "platform/file.h"
#include "textview/hex_write_back.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr std::int64_t kPageUnit = 65536;
constexpr std::size_t kBlock = 65536;
constexpr int kLineReadMax = 2000;
// Lines read beyond the control's, as bytes of the page kept.
constexpr std::int64_t kSpareLines = 256;
constexpr std::int64_t kLineBytes = 16;

// Copies the file's bytes [from, to) to the writer in blocks; 0 or the
// Windows error code (30, a read fault, for a file that ended early).
int copyBytes(platform::File& in, std::int64_t from, std::int64_t to, platform::AtomicFileWriter& out) {
    if (from >= to) return 0;
    if (in.seek(from, SEEK_SET) != from) return in.error() ? in.error() : 30;
    std::string block(kBlock, '\0');
    for (std::int64_t left = to - from; left > 0;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, kBlock));
        const std::size_t got = in.read(block.data(), want);
        if (got != want) return in.error() ? in.error() : 30;
        if (const int error = out.write(std::string_view(block.data(), got))) return error;
        left -= static_cast<std::int64_t>(got);
    }
    return 0;
}

}  // namespace

int TextPaneModel::SaveHexEdit(const std::string& path) {
    platform::File in(last_path, platform::File::Mode::Read);
    const std::int64_t length = in.isOpen() ? in.size() : -1;
    if (length < 0) return 1;
    const int lineCount = m_control.GetLineCount();
    const std::int64_t pageStart = std::min(std::int64_t{std::max(rec_top, 0)} * kPageUnit, length);
    const std::int64_t pageBytes = std::min(length - pageStart, (lineCount + kSpareLines) * kLineBytes);
    std::string page;
    std::vector<std::string> lines;
    try {
        page.resize(static_cast<std::size_t>(pageBytes));
        lines.reserve(static_cast<std::size_t>(std::max(lineCount, 0)));
    } catch (const std::bad_alloc&) {
        SayOutOfMemory(" 055");
        return 1;
    }
    if (in.seek(pageStart, SEEK_SET) != pageStart || in.read(page.data(), page.size()) != page.size()) return 1;
    for (int i = 0; i < lineCount; ++i) lines.push_back(m_control.GetLine(i, kLineReadMax));
    const std::string rebuilt = textview::hexdump::rebuildPage(lines, page, static_cast<std::uint64_t>(pageStart));

    platform::AtomicFileWriter out(path);
    int error = out.error();
    if (error == 0) error = copyBytes(in, 0, pageStart, out);
    if (error == 0) error = out.write(rebuilt);
    if (error == 0) error = copyBytes(in, pageStart + pageBytes, length, out);
    if (error == 0) error = out.commit(CPkdDoc::KeptFileMode(path));
    if (error != 0) {
        m_doc.ShowWriteFailure(error, path);
        return 1;
    }
    m_control.SetModify(false);
    return 0;
}
