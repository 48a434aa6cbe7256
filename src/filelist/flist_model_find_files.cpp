// Search in files: one file (SearchInFiles) and a folder tree
// (SearchFolderTree), with the result entries they collect.
//
// A file whose text is its own bytes (plain text and the other plain kinds,
// not marked, no decoding chosen, not on FTP) is read whole with one large
// read into a buffer reused from file to file, tidied as the file-open
// dispatcher tidies it, and scanned once; every other file is loaded
// through the dispatcher, which converts it, and its text copied out, so
// that showing a hit in the text pane cannot change what is being scanned.
// Sub-folders and entries are all searched: nothing is cut at a count.
// Progress (the path in the status bar) and the Esc poll come every 50 ms.
#include "filelist/flist_model.h"

#include "doc/doc_kinds.h"
#include "doc/pkd_doc.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <sys/stat.h>

#include <algorithm>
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

bool isPlainTextKind(int kind) { return (kind >= 7 && kind <= 10) || kind > 90; }
bool takesBinaryTest(int kind) { return kind == 7 || kind == 8 || kind > 90; }

bool hasMark(const std::string& path) {
    const std::string name = CPkdDoc::SplitPath(path, 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const char c = dot + 1 < name.size() ? name[dot + 1] : 0;
    return c == '+' || c == '-' || c == '=' || (dot >= 2 && name.compare(dot - 2, 2, "++") == 0);
}

bool isLink(const std::string& systemPath) {
    const platform::HostPath host = platform::toHostPath(systemPath);
    struct stat st {};
    return !host || ::lstat(host.path.c_str(), &st) != 0 || S_ISLNK(st.st_mode);
}

// Zero bytes and form feeds read as blanks, as the dispatcher's plain copy
// gives them.
void blankControlBytes(std::string& text) {
    for (char c : {'\0', '\f'}) {
        for (char* p = text.data(); (p = static_cast<char*>(std::memchr(p, c, text.data() + text.size() - p)));)
            *p++ = ' ';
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

bool FlistModel::ReadPlainFindText(const std::string& path, int kind) {
    std::string& text = m_find.text;
    platform::File file(path, platform::File::Mode::Read);
    const std::int64_t size = file.isOpen() ? file.size() : -1;
    if (size < 0 || static_cast<std::uint64_t>(size) > text.max_size() - 2) return false;
    text.resize(static_cast<std::size_t>(size));
    text.resize(file.read(text.data(), text.size()));
    if (file.error() != 0) return false;
    if (takesBinaryTest(kind) && text.size() >= kBinaryLimit && m_doc.src_view == 0) {
        const std::string_view head(text.data(), kBinaryTestBytes);
        const bool container = head.starts_with("\xD0\xCF\x11") || head.starts_with("%PDF-") ||
                               head.starts_with("PK\x03\x04");
        if (!container && std::count(head.begin(), head.end(), '\0') >= kBinaryZeros) text.resize(kBinaryLimit);
    }
    blankControlBytes(text);
    return true;
}

bool FlistModel::LoadFindText(const std::string& path) {
    std::string& text = m_find.text;
    text.clear();
    const int kind = m_doc.FileTypeOfName(path);
    m_find.options.pdfText = false;
    bool loaded = false;
    if (isPlainTextKind(kind) && m_doc.text_form == 0 && !hasMark(path) && m_doc.FtpDriveOfPath(path) == 0) {
        loaded = ReadPlainFindText(path, kind);
    } else if (m_doc.services) {
        m_doc.html_mode = kSearchHtmlMode;
        m_doc.services->OpenFileByType(path, kFindOpenMode);
        const int len = std::clamp(m_doc.text_len, 0, static_cast<int>(m_doc.text_buf.size()));
        text.assign(m_doc.text_buf.data(), static_cast<std::size_t>(len));
        m_find.options.pdfText = m_doc.doc_kind == doc::kKindPdf;
        if (m_doc.GrowTextBuf(2)) {
            m_doc.text_buf[0] = ' ';
            m_doc.text_buf[1] = 0;
            m_doc.text_len = 1;
        }
        m_doc.html_mode = 0;
        loaded = !isLoadFailureText(text);
    }
    if (!loaded) return false;
    // The dispatcher ends a collected text with a line end.
    if (text.empty() || (text.back() != '\r' && text.back() != '\n')) text += "\r\n";
    return text.size() > kShortestText;
}

int FlistModel::SearchInFiles(const std::string& path, int /*start*/) {
    if (find_pattern.empty()) return 1;
    // The path shown and the Esc poll, at most every kPollMs: each lets the
    // window system run, which would cost more than searching a small file.
    const std::int64_t now = platform::steadyMilliseconds();
    if (now - m_find.lastPoll >= kPollMs) {
        m_find.lastPoll = now;
        if (m_doc.ui) m_doc.ui->setStatusText(0, path);
        if (copy_aborted == 0 && CheckEscAbort()) copy_aborted = 1;
    }
    if (copy_aborted == 1) return 1;
    if (!LoadFindText(path)) return 0;
    filelist::HitPlace place;
    std::size_t counted = 0;
    bool goOn = true;
    filelist::ScanForHits(m_find.text, m_find.pieces, m_find.options, [&](const filelist::FindHit& hit) {
        goOn = TakeFindHit(path, hit, place, counted);
        return goOn;
    });
    return goOn ? 0 : -2;
}

int FlistModel::SearchFolderTree(const std::string& folder) {
    platform::FileFind find;
    bool more = find.FindFile(folder + "\\*.*");
    if (!more && find.error() != 2) {
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
        return 0;
    }
    std::vector<std::string> subFolders;
    int result = 0;
    while (more && result == 0) {
        more = find.FindNextFile();
        if (find.IsDots()) continue;
        const std::string path = folder + "\\" + find.GetFileName();
        if (find.IsDirectory()) {
            // A linked folder may lead out of the tree or round in a circle.
            if (!isLink(path)) subFolders.push_back(path);
            continue;
        }
        result = SearchInFiles(path, 0);
        ShowFindHitCount();
    }
    find.Close();
    for (std::size_t i = 0; i < subFolders.size() && result == 0; ++i) result = SearchFolderTree(subFolders[i]);
    return result;
}

bool FlistModel::TakeFindHit(const std::string& path, const filelist::FindHit& hit, filelist::HitPlace& place,
                             std::size_t& counted) {
    if (find_no_confirm && m_find.resultsFull) {
        // The results file takes no more: the hit is only counted.
        ++find_hits;
        ++m_find.unwrittenHits;
        return true;
    }
    const std::string_view text = m_find.text;
    filelist::AdvanceHitPlace(text, counted, hit.end, place);
    counted = hit.end;
    std::size_t excerptStart = 0;
    const std::string excerpt = filelist::HitExcerpt(text, place, hit.end, excerptStart);
    char where[64];
    std::snprintf(where, sizeof where, "::%d&%d\" ", place.line,
                  static_cast<int>(excerptStart) - static_cast<int>(place.lineStart) - 1);
    char position[96];
    const bool gapText = find_across_lines && m_find.pieces.size() > 1;
    std::snprintf(position, sizeof position, res::LoadString(gapText ? res::kStrHitPlaceGap : res::kStrHitPlace).c_str(),
                  place.line, static_cast<int>(gapText ? hit.gap : place.column) - 1);
    const std::string entry = "\n> \"" + path + where + position + "\n" + excerpt + "\n";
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
            m_doc.update_mode = 2;
            m_doc.UpdateAllViews();
            return false;
        }
    }
    find_results += entry;
    ++m_find.pendingHits;
    ++find_hits;
    FlushFindResults(false);
    return true;
}
