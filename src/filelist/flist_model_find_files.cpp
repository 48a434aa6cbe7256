// Search in files: one file (SearchInFiles) and a folder tree
// (SearchFolderTree), with the result entries they collect.
//
// A file whose text is its own bytes (plain text and the other plain kinds,
// not marked, no decoding chosen, not on FTP) is read whole with one read
// into a buffer reused from file to file (page-aligned, platform::
// ReadBuffer), tidied as the file-open dispatcher tidies it, and scanned
// once. A file longer than the window
// (find_window_bytes) is read and scanned a window at a time: a scan takes
// only the hits that start far enough before its window's end for them,
// their gaps and their excerpts to lie whole inside it, and the next window
// begins shortly before where that scan stopped, so no hit is lost, none
// is taken twice and the lines count on. Every other file is loaded
// through the dispatcher, which converts it, and its text copied out, so
// that showing a hit in the text pane cannot change what is being scanned.
// Sub-folders and entries are all searched: nothing is cut at a count.
// Progress (the path and the hit count in the status bar) and the Esc poll
// come every 50 ms.
//
// Speed: a folder is listed by names and kinds only (FolderScan: no entry
// is stat'ed but links), its files are opened by their host names
// relative to the open folder and their sizes taken from the open file, so
// a file costs the kernel one open, one fstat, one read and one close: no
// path is walked again. A file's path is joined only when it is shown.
// Only regular files are opened: a FIFO or a device has no text to search,
// and opening one may wait or act.
#include "filelist/flist_model.h"

#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/clock.h"
#include "platform/folder_scan.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int64_t kPollMs = 50;
// A text this short is not searched.
constexpr std::size_t kShortestText = 5;
// The dispatcher's conversion mode for searching.
constexpr int kFindOpenMode = 11;
constexpr int kSearchHtmlMode = 11;
// The binary test of the plain copy: five zero bytes among the first 1000
// bytes of a file of at least 2000 leave only its first 2000 bytes.
constexpr std::size_t kBinaryLimit = 2000;
constexpr std::size_t kBinaryTestBytes = 1000;
constexpr long kBinaryZeros = 5;
// The bytes a window keeps before the next scan's start: what an excerpt
// shows before a hit's end.
constexpr std::size_t kFindLookBehind = filelist::kExcerptBefore + 2;


// A name marked after its dot ("a.+txt") or with "++" before it.
bool hasMark(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const char c = dot + 1 < name.size() ? name[dot + 1] : 0;
    return c == '+' || c == '-' || c == '=' || (dot >= 2 && name.substr(dot - 2, 2) == "++");
}

// Not waiting on a FIFO without a writer, and no device becomes the
// controlling terminal.
constexpr int kFindOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// An open descriptor, closed when it goes.
class OpenFile {
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Zero bytes and form feeds read as blanks, as the dispatcher's plain copy
// gives them.
void blankControlBytes(char* text, std::size_t size) {
    for (char c : {'\0', '\f'}) {
        for (char* p = text; (p = static_cast<char*>(std::memchr(p, c, text + size - p)));) *p++ = ' ';
    }
}

// Whether the dispatcher's text is only its message for a file it could
// not load: such a file has no text to search.
bool isLoadFailureText(std::string_view text) {
    for (int id : {res::kStrCannotOpen, res::kStrUnsupportedFormat}) {
        std::string_view message = res::LoadStr(id);
        std::string_view rest = text.substr(0, std::min(text.size(), message.size()));
        if (rest == message && text.find_first_not_of("\r\n", message.size()) == std::string_view::npos) return true;
    }
    return text.substr(0, std::min(text.size(), res::LoadStr(res::kStrMemory).size())) == res::LoadStr(res::kStrMemory);
}

}  // namespace

const std::string& FlistModel::FindTarget::path() {
    if (name.empty()) return folder;
    if (joined.empty()) joined = folder + "\\" + std::string(name);
    return joined;
}

bool FlistModel::FindStopped(FindTarget& target) {
    // Each poll lets the window system run, which would cost more than
    // searching a small file.
    const std::int64_t now = platform::steadyMilliseconds();
    if (now - m_find.lastPoll >= kPollMs) {
        m_find.lastPoll = now;
        if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, target.path());
        ShowFindHitCount();
        if (copy_aborted == 0 && CheckEscAbort()) copy_aborted = 1;
    }
    return copy_aborted == 1;
}

std::size_t FlistModel::FindWindowBytes(std::uint64_t size) const {
    const std::size_t least = std::max(2 * (FindLookAhead() + kFindLookBehind), kBinaryLimit);
    const std::size_t window = std::max(find_window_bytes, least);
    return size < window ? static_cast<std::size_t>(size) : window;
}

std::size_t FlistModel::FindLookAhead() const {
    return filelist::findHitSpan(m_find.pieces) + filelist::kExcerptMost + 4;
}

bool FlistModel::ReadFindWindow(int fd, std::size_t want, std::size_t& got) {
    char* to = m_find.buffer.data() + m_find.text.size();
    got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, to + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    m_find.text = std::string_view(m_find.buffer.data(), m_find.text.size() + got);
    return true;
}

void FlistModel::SlideFindWindow(FindScan& scan) {
    const std::string_view text = m_find.text;
    const std::size_t keepFrom = filelist::charStartAtOrBefore(text, scan.from - kFindLookBehind, 0);
    // The lines up to the kept part are counted here; the byte before the
    // counting's start stays in the window for the carriage-return rule.
    if (scan.counted < keepFrom + 1) {
        filelist::advanceHitPlace(text, scan.counted, keepFrom + 1, scan.place);
        scan.counted = keepFrom + 1;
    }
    scan.counted -= keepFrom;
    scan.place.lineStart -= static_cast<std::ptrdiff_t>(keepFrom);
    scan.from -= keepFrom;
    std::memmove(m_find.buffer.data(), text.data() + keepFrom, text.size() - keepFrom);
    m_find.text = std::string_view(m_find.buffer.data(), text.size() - keepFrom);
}

int FlistModel::SearchPlainFindText(int fd, std::uint64_t size, int kind, FindTarget& target) {
    m_find.options.pdfText = false;
    m_find.text = {};
    if (fd < 0) return 0;
    const std::size_t window = FindWindowBytes(size);
    platform::ReadBuffer& buffer = m_find.buffer;
    // Two bytes more for the line end FinishFindText may add.
    if (!buffer.reserve(window + 2)) return 0;
    FindScan scan;
    std::uint64_t left = size;
    while (true) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(window - m_find.text.size(), left));
        const std::size_t kept = m_find.text.size();
        std::size_t got = 0;
        if (!ReadFindWindow(fd, want, got)) return 0;
        left -= got;
        bool atEnd = left == 0 || got < want;
        if (kept == 0 && convert::takesBinaryTest(kind) && got >= kBinaryLimit && m_doc.src_view == 0) {
            const std::string_view head(buffer.data(), kBinaryTestBytes);
            const bool container = head.starts_with("\xD0\xCF\x11") || head.starts_with("%PDF-") ||
                                   head.starts_with("PK\x03\x04");
            if (!container && std::count(head.begin(), head.end(), '\0') >= kBinaryZeros) {
                m_find.text = m_find.text.substr(0, kBinaryLimit);
                atEnd = true;
            }
        }
        blankControlBytes(buffer.data() + kept, m_find.text.size() - kept);
        if (atEnd && !FinishFindText()) return 0;
        scan.startLimit = atEnd ? std::string_view::npos : m_find.text.size() - FindLookAhead();
        const int result = ScanFindText(target, scan);
        if (result != 0 || atEnd) return result;
        // A long file shows its progress and stops on Esc between windows.
        if (FindStopped(target)) return 1;
        SlideFindWindow(scan);
    }
}

bool FlistModel::ReadsPlainFindText(std::string_view name, int kind, bool onFtp) const {
    return convert::isPlainTextKind(kind) && m_doc.text_form == 0 && !hasMark(name) && !onFtp;
}

bool FlistModel::LoadConvertedFindText(const std::string& path) {
    m_doc.html_mode = kSearchHtmlMode;
    m_doc.services->OpenFileByType(path, kFindOpenMode);
    const int len = std::clamp(m_doc.text_len, 0, static_cast<int>(m_doc.text_buf.size()));
    const std::size_t size = static_cast<std::size_t>(len);
    const bool copied = m_find.buffer.reserve(size + 2);
    if (copied) {
        std::memcpy(m_find.buffer.data(), m_doc.text_buf.data(), size);
        std::memset(m_find.buffer.data() + size, 0, 2);
    }
    m_find.text = copied ? std::string_view(m_find.buffer.data(), size) : std::string_view();
    m_find.options.pdfText = m_doc.doc_kind == convert::kKindPdf;
    if (m_doc.GrowTextBuf(2)) {
        m_doc.text_buf[0] = ' ';
        m_doc.text_buf[1] = 0;
        m_doc.text_len = 1;
    }
    m_doc.html_mode = 0;
    return copied && !isLoadFailureText(m_find.text);
}

bool FlistModel::FinishFindText() {
    // The dispatcher ends a collected text with a line end; the buffer
    // holds two bytes more than the text.
    std::string_view& text = m_find.text;
    if (text.empty() || (text.back() != '\r' && text.back() != '\n')) {
        char* end = m_find.buffer.data() + text.size();
        end[0] = '\r';
        end[1] = '\n';
        text = std::string_view(m_find.buffer.data(), text.size() + 2);
    }
    return text.size() > kShortestText;
}

int FlistModel::SearchConvertedFindText(FindTarget& target) {
    if (!m_doc.services || !LoadConvertedFindText(target.path()) || !FinishFindText()) return 0;
    FindScan scan;
    return ScanFindText(target, scan);
}

int FlistModel::SearchFindEntry(int folderFd, const platform::ScannedEntry& entry, FindTarget& target, bool onFtp) {
    if (entry.kind != platform::ScannedEntry::Kind::File) return 0;
    // The kind goes by the name's end; a short name is taken with its
    // folder, as the whole path gives it.
    const int kind = m_doc.FileTypeOfName(entry.name.size() > 4 ? entry.name : target.path());
    if (!ReadsPlainFindText(entry.name, kind, onFtp)) return SearchConvertedFindText(target);
    return SearchOpenedFindFile(::openat(folderFd, entry.hostName.c_str(), kFindOpenFlags), kind, target);
}

int FlistModel::SearchOpenedFindFile(int fd, int kind, FindTarget& target) {
    const OpenFile file(fd);
    struct stat st {};
    if (file.fd() < 0 || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return SearchPlainFindText(file.fd(), static_cast<std::uint64_t>(st.st_size), kind, target);
}

int FlistModel::ScanFindText(FindTarget& target, FindScan& scan) {
    bool goOn = true;
    scan.from = filelist::scanForHits(
        m_find.text, m_find.pieces, m_find.options,
        [&](const filelist::FindHit& hit) {
            goOn = TakeFindHit(target, hit, scan.place, scan.counted);
            return goOn;
        },
        scan.from, scan.startLimit);
    return goOn ? 0 : -2;
}

int FlistModel::SearchInFiles(const std::string& path, int /*start*/) {
    if (find_pattern.empty()) return 1;
    FindTarget target{path, {}, {}};
    if (FindStopped(target)) return 1;
    const int kind = m_doc.FileTypeOfName(path);
    if (!ReadsPlainFindText(CPkdDoc::SplitPath(path, 1), kind, m_doc.FtpDriveOfPath(path) != 0))
        return SearchConvertedFindText(target);
    const platform::HostPath host = platform::toHostPath(path);
    return SearchOpenedFindFile(host ? ::open(host.path.c_str(), kFindOpenFlags) : -1, kind, target);
}

int FlistModel::SearchFolderTree(const std::string& folder) {
    if (find_pattern.empty()) return 1;
    if (IsOnFtpServer(folder)) return SearchFtpFolderTree(folder);
    platform::FolderScan scan;
    if (!scan.Open(folder)) {
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
        return 0;
    }
    const bool onFtp = m_doc.FtpDriveOfPath(folder) != 0;
    std::vector<std::string> subFolders;
    int result = 0;
    for (const platform::ScannedEntry& entry : scan.entries()) {
        // A linked folder is not entered: it may lead out of the tree or
        // round in a circle.
        if (entry.kind == platform::ScannedEntry::Kind::Folder) subFolders.push_back(folder + "\\" + entry.name);
        if (entry.kind != platform::ScannedEntry::Kind::File) continue;
        FindTarget target{folder, entry.name, {}};
        if (FindStopped(target)) return 1;
        result = SearchFindEntry(scan.folderDescriptor(), entry, target, onFtp);
        if (result != 0) break;
    }
    for (std::size_t i = 0; i < subFolders.size() && result == 0; ++i) result = SearchFolderTree(subFolders[i]);
    return result;
}

bool FlistModel::TakeFindHit(FindTarget& target, const filelist::FindHit& hit, filelist::HitPlace& place,
                             std::size_t& counted) {
    if (find_no_confirm && m_find.resultsFull) {
        // The results file takes no more: the hit is only counted.
        ++find_hits;
        ++m_find.unwrittenHits;
        return true;
    }
    const std::string& path = target.path();
    const std::string_view text = m_find.text;
    filelist::advanceHitPlace(text, counted, hit.end, place);
    counted = hit.end;
    std::size_t excerptStart = 0;
    const std::string excerpt = filelist::hitExcerpt(text, place, hit.end, excerptStart);
    char where[64];
    std::snprintf(where, sizeof where, "::%d&%d\" ", place.line,
                  static_cast<int>(excerptStart) - static_cast<int>(place.lineStart) - 1);
    char position[96];
    const bool gapText = find_across_lines && m_find.pieces.size() > 1;
    std::snprintf(position, sizeof position, res::LoadString(gapText ? res::kStrHitPlaceGap : res::kStrHitPlace).c_str(),
                  place.line, static_cast<int>(gapText ? hit.gap : place.column) - 1);
    if (!find_no_confirm) {
        cur_file = path;
        m_doc.ActivePath() = path;
        m_doc.scroll_req = -place.line;
        m_doc.scroll_arg = static_cast<int>(std::min<std::size_t>(place.column, 0xFFFFFF)) << 8;
        if (m_doc.services) m_doc.services->OpenFileByType(path, 0);
        const std::string found = res::LoadStringWith(res::kStrFoundIn, std::string(where) + position);
        const std::string question = find_text + " :\r\n\r\n \"" + path + found + excerpt +
                                     res::LoadString(res::kStrContinueSearch);
        if (m_doc.ui && m_doc.ui->messageBox(question, res::LoadStr(res::kStrSearchInFilesItem),
                                             platform::MB_YESNO) == platform::IDNO) {
            m_doc.update_mode = doc::kUpdateListsOnly;
            m_doc.UpdateAllViews();
            return false;
        }
    }
    // The entry goes straight onto the results, with no string of its own.
    find_results.append("\n> \"").append(path).append(where).append(position);
    find_results.append("\n").append(excerpt).append("\n");
    ++m_find.pendingHits;
    ++find_hits;
    FlushFindResults(false);
    return true;
}
