// The search of the control's text: from the selection line by line (two
// lines when the pattern holds a line end), each line a small call of the
// engine, the hit's byte offsets walked back to control positions. In a
// long text that was not edited, a find that met nothing in 2,000 lines
// searches the document's own copy of the text once and goes on a few
// lines before the hit it gives. Replace all is one replace of the whole
// text, undoable as one step, or none when the user stopped it.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/text_search.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/column_geometry.h"
#include "textview/search_window.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

namespace {

constexpr int kMaxHits = 9000;
constexpr std::size_t kOutputSlack = 100000;
constexpr int kHeadLines = 30;
constexpr int kHeadLineBytes = 2000;
// Lines the line search goes through before the document-text jump.
constexpr int kLinesBeforeJump = 2000;
constexpr int kDocumentJumpMinLength = 10000;
// The parts the document-text jump searches and counts lines of at a time.
constexpr std::size_t kJumpPartBytes = 256 * 1024;
constexpr std::size_t kJumpPartsPerPoll = 16;
constexpr int kEscPollLines = 100;
// View kinds 50 to 89: the media codes and the ones kept beside them.
constexpr int kMediaCodesFirst = 50;
constexpr int kMediaCodesLast = 89;
constexpr int kSubModeSource = 2;  // a rich text, page or document shown as its source

bool showsPictureOrMedia(int kind) {
    return (kind >= convert::kKindBmp && kind <= convert::kKindPictureSpare1) ||
           (kind >= kMediaCodesFirst && kind <= kMediaCodesLast);
}

// The byte index where each character of `line` starts, and its end.
std::vector<std::size_t> charStarts(const std::string& line) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); i += textview::isLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1)
        starts.push_back(i);
    starts.push_back(line.size());
    return starts;
}

// Whether every hit of a prepared pattern lies within one line, however
// the text is cut after its line feeds: plain bytes only, no line end,
// wildcard, word mark or other control byte.
bool staysInLine(const std::string& pattern) {
    return std::none_of(pattern.begin(), pattern.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '|'; });
}

// The byte offset of the first hit of `compiled` in `text` from `from` on
// (a character start), going as `mode` says; -1 when there is none.
int firstHit(std::string_view text, std::size_t from, const doc::SearchPattern& compiled, int& opts, int mode) {
    int textPos = static_cast<int>(from);
    int outPos = 0;
    int at = -1;
    int length = -1;
    const int hits = doc::searchText(text.data(), nullptr, compiled, &textPos, &outPos, static_cast<int>(text.size()), 0,
                                     &opts, &at, &length, 1, mode);
    return hits <= 0 || at < 0 || at >= static_cast<int>(text.size()) ? -1 : at;
}

}  // namespace

struct TextPaneModel::WindowSearch {
    bool down = true;
    int options = 0;
    std::string pattern;
    doc::SearchPattern compiled{"", ""};
    bool wordStart = false;
    bool wordEnd = false;
    bool twoLines = false;
    bool jumpAllowed = false;
    int headLines = -1;  // -1: not compared yet
    int lines = 0;
    int linesSearched = 0;
    std::vector<int> hitPos;
    std::vector<int> hitLen;
};

void TextPaneModel::SayOutOfMemory(const char* where) {
    if (m_doc.ui) m_doc.ui->messageBox(std::string(res::LoadStr(res::kStrMemory)) + where, "", platform::MB_OK);
}

int TextPaneModel::SearchInText(int mode, int flags) {
    WindowSearch run;
    try {
        run.hitPos.assign(kMaxHits, -1);
        run.hitLen.assign(kMaxHits, -1);
    } catch (const std::bad_alloc&) {
        SayOutOfMemory(" 067");
        return 0;
    }
    LockRedraw();
    const bool unmodifiedBefore = saved_modify == 0;
    saved_modify = m_control.GetModify() ? 1 : 0;
    run.down = (flags & 4) != 0;
    run.pattern = last_find;
    if (flags & 1) run.options |= doc::kOptCaseSensitive;
    else run.pattern = doc::foldSearchCase(run.pattern);
    if (flags & 2) run.options |= doc::kOptWholeWord;
    if (view_kind != convert::kKindCsv) run.options |= doc::kOptSpaceIsBoundary;
    const bool plainView = !showsPictureOrMedia(view_kind) && !(view_kind == convert::kKindRichText && rtf_view) &&
                           view_sub_mode == 0;
    const bool sourceView = (view_kind == convert::kKindRichText || view_kind == convert::kKindHtml ||
                              view_kind == convert::kKindXml || view_kind == convert::kKindPdf) &&
                             view_sub_mode == kSubModeSource;
    run.jumpAllowed = mode == 1 && unmodifiedBefore && m_doc.text_len > kDocumentJumpMinLength && (plainView || sourceView);

    run.lines = m_control.GetLineCount();
    const std::string& p = run.pattern;
    run.wordStart = !p.empty() && p.front() == '|';
    run.wordEnd = p.size() >= 2 && p.back() == '|' && p[p.size() - 2] != '\\';
    const std::size_t lineEnd = p.find_first_of("\r\n");
    run.twoLines = lineEnd != std::string::npos && lineEnd + 1 < p.size();

    int result = 0;
    if (mode == 3) {
        result = std::max(ReplaceAllInText(run.pattern, run.options), 0);
    } else {
        bool replaced = true;
        if (mode == 2) replaced = ReplaceInSelection(run.pattern, run.options, run.down);
        result = replaced ? SearchLines(run) : 0;
    }
    UnlockRedraw();
    m_control.HideSelection(false);
    return result;
}

int TextPaneModel::ReplaceAllInText(std::string pattern, int options) {
    // A pattern that begins with a line end takes the character before it
    // along, so that the match never starts at the text's very first byte.
    if (!pattern.empty() && (pattern.front() == '\r' || pattern.front() == '\n')) {
        pattern.insert(pattern.begin(), doc::kAnyChar);
        last_replace.insert(last_replace.begin(), doc::kAnyChar);
    }
    const std::string whole = m_control.GetTextRange(0, -1);
    m_doc.esc_abort = 0;
    // The engine's own poll of a long walk sets esc_abort; between parts
    // the pane asks as the line search does.
    const auto stop = [this] { return m_doc.esc_abort != 0 || (g_frame && g_frame->CheckEscAbort() != 0); };
    textview::search::ReplaceAllResult done = textview::search::replaceAll(whole, pattern, last_replace, options, stop);
    if (done.outOfMemory) {
        SayOutOfMemory(" 068");
        return 0;
    }
    if (done.stopped || done.count <= 0) return 0;
    m_control.SetSel(0, -1);
    m_control.ReplaceSel(done.text, true);
    return done.count;
}

bool TextPaneModel::ReplaceInSelection(const std::string& pattern, int options, bool down) {
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    if (s >= e) return true;
    const std::string selected = m_control.GetTextRange(s, e);
    const doc::SearchPattern compiled(pattern, last_replace);
    std::vector<char> out;
    try {
        out.resize(selected.size() + kOutputSlack);
    } catch (const std::bad_alloc&) {
        SayOutOfMemory(" 068");
        return false;
    }
    int textPos = 0;
    int outPos = 0;
    int opts = options | doc::kOptReplace;
    int unused[1] = {-1};
    const int hits = doc::searchText(selected.data(), out.data(), compiled, &textPos, &outPos,
                                     static_cast<int>(selected.size()), static_cast<int>(out.size()), &opts, unused,
                                     unused, 0, doc::kScanLine);
    // A selection that is no match of the pattern stays as it is.
    if (hits <= 0) return true;
    std::string replaced(out.data(), static_cast<std::size_t>(outPos));
    replaced.append(selected, std::min(static_cast<std::size_t>(textPos), selected.size()));
    m_control.ReplaceSel(replaced, true);
    if (!down) m_control.SetSel(s, s);
    return true;
}

int TextPaneModel::SearchLines(WindowSearch& run) {
    run.compiled = doc::SearchPattern(run.pattern, last_replace);
    long s = 0;
    long e = 0;
    m_control.GetSel(s, e);
    m_control.HideSelection(true);
    int line = static_cast<int>(m_control.LineFromChar(run.down ? e : s));
    long windowStart = 0;
    std::string window = FirstWindow(run, line, s, e, &windowStart);
    m_control.HideSelection(false);
    for (;;) {
        if (SearchWindow(run, windowStart, window)) return 0;
        ++run.linesSearched;
        if (run.jumpAllowed && run.linesSearched > kLinesBeforeJump && HeadLinesAgree(run)) {
            line = JumpInDocumentText(run, line);
            if (line < 0) {
                const long end = run.down ? m_control.GetTextLength() : 0;
                m_control.SetSel(end, end);
                return -1;
            }
            // Another jump only after as many lines again.
            run.linesSearched = 0;
            m_control.SetSel(m_control.LineIndex(line), m_control.LineIndex(line));
        } else {
            line += run.down ? 1 : -1;
            if (line % kEscPollLines == 0 && line >= 0 && line < run.lines && PollSearchStop(line)) return 0;
        }
        if (line < 0 || line >= run.lines) return -1;
        window = LineWindow(run, line, &windowStart);
    }
}

std::string TextPaneModel::FirstWindow(const WindowSearch& run, int line, long s, long e, long* windowStart) {
    std::string text;
    const long lineStart = m_control.ReadLine(line, textview::kLineReadMax, &text);
    const std::vector<std::size_t> starts = charStarts(text);
    const std::size_t last = starts.size() - 1;
    const auto charAt = [&](long pos) { return static_cast<std::size_t>(std::clamp<long>(pos - lineStart, 0, static_cast<long>(last))); };
    const auto byteAt = [&](std::size_t c) { return static_cast<unsigned char>(text[starts[c]]); };
    std::size_t from = 0;
    std::size_t to = last;
    if (run.down) {
        // A word-start pattern does not begin inside the word that holds the caret.
        from = charAt(e);
        if (run.wordStart)
            while (from > 0 && from < last && byteAt(from - 1) > 0x20) ++from;
    } else {
        to = charAt(s);
        if (run.wordEnd)
            while (to > 0 && to < last && byteAt(to) > 0x20) --to;
    }
    from = std::min(from, to);
    *windowStart = lineStart + static_cast<long>(from);
    const long far = run.down ? lineStart + static_cast<long>(to) : *windowStart;
    m_control.SetSel(far, far);
    return text.substr(starts[from], starts[to] - starts[from]);
}

std::string TextPaneModel::LineWindow(const WindowSearch& run, int line, long* windowStart) const {
    const auto lineText = [this](int n, long* start) {
        std::string text;
        const long at = m_control.ReadLine(n, textview::kLineReadMax, &text);
        if (start) *start = at;
        const std::size_t end = text.find_first_of(std::string_view("\r\0", 2));
        if (end != std::string::npos) text.resize(text[end] == '\r' ? end + 1 : end);
        return text;
    };
    std::string window = lineText(line, windowStart);
    if (run.twoLines && !window.empty() && window.back() == '\r' && line + 1 < run.lines) {
        window += '\n';
        window += lineText(line + 1, nullptr);
    }
    return window;
}

bool TextPaneModel::SearchWindow(WindowSearch& run, long windowStart, const std::string& window) {
    if (window.empty()) return false;
    int textPos = 0;
    int outPos = 0;
    int opts = run.options;
    // Going down only the first hit is taken; the engine clears as many
    // entries as it is given, which for a short line would cost more than
    // its search. Only the hits are wanted, so the walk writes nothing and
    // seeks from candidate to candidate.
    const int room = run.down ? 1 : kMaxHits;
    const int hits = doc::searchText(window.data(), nullptr, run.compiled, &textPos, &outPos,
                                     static_cast<int>(window.size()), 0, &opts, run.hitPos.data(), run.hitLen.data(),
                                     room, doc::kScanLine);
    if (hits <= 0) return false;
    const int k = run.down ? 0 : std::min(hits, kMaxHits) - 1;
    const int start = run.hitPos[static_cast<std::size_t>(k)];
    const int length = run.hitLen[static_cast<std::size_t>(k)];
    if (start < 0 || length < 0) return false;
    const long from = windowStart + textview::search::positionsOfBytes(window, static_cast<std::size_t>(start));
    const long to = windowStart + textview::search::positionsOfBytes(window, static_cast<std::size_t>(start + length));
    m_control.SetSel(from, to);
    const int shownFrom = static_cast<int>(m_control.LineFromChar(from)) - m_control.GetFirstVisibleLine();
    if (run.down && shownFrom > 20) m_control.LineScroll(shownFrom - 20, 0);
    else if (shownFrom < 10) m_control.LineScroll(shownFrom - 10, 0);
    return true;
}

bool TextPaneModel::PollSearchStop(int line) {
    char progress[64];
    std::snprintf(progress, sizeof progress, "%6d line  (Push ESC key to stop)", rec_top + line);
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, progress);
    return g_frame && g_frame->CheckEscAbort() != 0;
}

bool TextPaneModel::HeadLinesAgree(WindowSearch& run) const {
    if (run.headLines >= 0) return run.headLines >= kHeadLines;
    const std::string_view own(m_doc.text_buf.data(), static_cast<std::size_t>(std::max(m_doc.text_len, 0)));
    std::size_t at = 0;
    int agreed = 0;
    for (; agreed < kHeadLines && agreed < run.lines; ++agreed) {
        std::string line;
        m_control.ReadLine(agreed, kHeadLineBytes, &line);
        const bool paragraphEnd = !line.empty() && line.back() == '\r';
        if (paragraphEnd) line.pop_back();
        if (own.compare(at, line.size(), line) != 0) break;
        at += line.size();
        if (!paragraphEnd) continue;
        // The control's paragraph end stands for CR LF, CR or LF.
        if (at < own.size() && own[at] == '\r') ++at;
        else if (at >= own.size() || own[at] != '\n') break;
        if (at < own.size() && own[at] == '\n') ++at;
    }
    run.headLines = agreed;
    return agreed >= kHeadLines;
}

int TextPaneModel::JumpInDocumentText(const WindowSearch& run, int line) {
    const std::string_view own(m_doc.text_buf.data(), static_cast<std::size_t>(std::max(m_doc.text_len, 0)));
    const long linePos = m_control.LineIndex(line);
    const std::size_t offset = textview::search::bytesOfPositions(own, linePos);
    int found = -1;
    if (run.down && !m_control.IsWrapToWindow() && staysInLine(run.pattern)) {
        // Unwrapped lines are counted part by part right after each part's
        // search, while its bytes are still in the cache, into the kept
        // index of the text's line breaks: a part that an earlier jump
        // counted is counted again by a lookup. Without memory for the
        // index they are counted on as they go. Each part is a walk of its
        // own, so the pane asks for Esc in between as the one walk over
        // the whole text would.
        m_documentBreaks.keepFor(own, m_control.TextVersion());
        bool indexed = true;
        long breaks = 0;  // counted without the index, from `offset`
        int opts = run.options;
        for (std::size_t from = offset, part = 1; from < own.size(); ++part) {
            if (part % kJumpPartsPerPoll == 0 && g_frame && g_frame->CheckEscAbort() != 0) return -1;
            std::size_t to = own.size();
            if (to - from > kJumpPartBytes) {
                const std::size_t lf = own.find('\n', from + kJumpPartBytes);
                if (lf != std::string_view::npos) to = lf + 1;
            }
            const int at = firstHit(own.substr(0, to), from, run.compiled, opts, doc::kScanForward);
            const std::size_t end = at >= 0 ? static_cast<std::size_t>(at) : to;
            if (indexed && !m_documentBreaks.extendTo(end)) {
                indexed = false;
                breaks = textview::search::lineBreaksOf(own.substr(offset, from - offset));
            }
            if (!indexed) breaks += textview::search::lineBreaksOf(own.substr(from, end - from));
            if (at >= 0) {
                found = static_cast<int>(line + (indexed ? m_documentBreaks.breaksIn(offset, end) : breaks));
                break;
            }
            from = to;
        }
    } else {
        int opts = run.options;
        const int at = firstHit(own, offset, run.compiled, opts, run.down ? doc::kScanForward : doc::kScanBackward);
        if (at >= 0) found = LineOfDocumentOffset(own, line, offset, static_cast<std::size_t>(at));
    }
    if (found < 0) return -1;
    const int lead = (found >> 11) + 10;
    return run.down ? std::max(found - lead, 0) : std::clamp(found + lead, 0, std::max(run.lines - 1, 0));
}

int TextPaneModel::LineOfDocumentOffset(std::string_view own, int line, std::size_t lineOffset, std::size_t hit) const {
    // Unwrapped, lines end only at line ends, which are counted fast;
    // wrapped lines need the character walk to the hit's position.
    if (!m_control.IsWrapToWindow()) {
        const long moved = hit >= lineOffset ? textview::search::lineBreaksOf(own.substr(lineOffset, hit - lineOffset))
                                             : -textview::search::lineBreaksOf(own.substr(hit, lineOffset - hit));
        return static_cast<int>(line + moved);
    }
    const long linePos = m_control.LineIndex(line);
    const long pos = hit >= lineOffset ? linePos + textview::search::positionsOfBytes(own.substr(lineOffset), hit - lineOffset)
                                       : textview::search::positionsOfBytes(own, hit);
    return static_cast<int>(m_control.LineFromChar(pos));
}
