// A double click in the text pane outside the table grid: the word,
// bracketed reference or address under the caret is taken from the
// caret's line and read against the base of relative links; what it names
// is followed in text_pane_caret_follow.cpp.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/sjis.h"
#include "textview/caret_word.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>

namespace {

namespace caret = textview::caret;

// For these kinds the bracketed word is itself the name of a picture in the media folder, so
// OpenBracketReference accepts it without a number. A kind added here also needs its own folder
// among the path choices there.
bool isOfficeMediaKind(int kind) {
    return kind == convert::kKindXlsx || kind == convert::kKindDocx || kind == convert::kKindPptx;
}

// The extension a picture's first bytes call for; empty when none matches.
std::string signatureExtension(const std::string& head) {
    const auto is = [&](std::string_view sig) { return head.starts_with(sig); };
    if (is("\x89PNG")) return ".png";
    if (is("\xFF\xD8")) return ".jpg";
    if (is("\xD7\xCD")) return ".wmf";
    // The length is given because the signature ends in a zero byte. As a plain literal it would
    // stop at that byte, and any data starting with byte 1 would match.
    if (is(std::string_view("\x01\x00", 2))) return ".emf";
    if (is("BM")) return ".bmp";
    if (is("GIF")) return ".gif";
    return {};
}

}  // namespace

// Takes the word at the selection's end and sends it one of three ways: to a bracket reference, to
// a search in the text, or to an address or path. The selection stays hidden while the word is
// worked out, so each early return has to show it again.
void TextPaneModel::OpenCaretWord() {
    m_control.HideSelection(true);
    m_control.GetSel(sel_start, sel_end);
    if (sel_start < 0 || sel_end < 0) {
        m_control.HideSelection(false);
        return;
    }
    const int line = static_cast<int>(m_control.LineFromChar(sel_end));
    const long lineStart = m_control.LineIndex(line);
    const std::string text = GetLineToEnd(line).substr(0, caret::kLineBuffer);
    // The control counts positions while the line's text is indexed in bytes, so the caret's
    // distance from the line start is converted before takeWord uses it.
    const std::size_t column = caret::byteOfPosition(text, sel_end - std::max(0L, lineStart));
    const std::optional<caret::TakenWord> taken = caret::takeWord(text, column, m_doc.ascii_fixed != 0);
    if (lineStart < 0 || !taken) {
        m_control.HideSelection(false);
        return;
    }
    // Byte offsets go back to control positions here. SearchCaretWord and OpenBracketReference
    // read these two fields rather than taking a range, so they must be set before either is
    // called.
    sel_start = lineStart + textview::positionsOf(std::string_view(text).substr(0, taken->start));
    sel_end = lineStart + textview::positionsOf(std::string_view(text).substr(0, taken->end));
    std::string word = text.substr(taken->start, taken->end - taken->start);

    // A word with a line number leaves its jump in the document for the file opened next: the line
    // negated, the column packed above a low byte of 12, so column 3 gives 3 * 256 + 12 = 780.
    // From here on word is the bare name, and all later tests see it without the number.
    if (const std::optional<caret::LineJump> jump = caret::splitLineJump(word)) {
        m_doc.scroll_req = -jump->line;
        if (jump->column > 0) m_doc.scroll_arg = jump->column * 256 + 12;
        m_doc.link_tail = jump->tail;
        word = jump->name;
        if (g_frame && g_frame->arrange_mode == 11) g_frame->arrange_mode = 1;
        m_doc.nav_code = 41;
    }
    // The length test guarantees the third character, which OpenBracketReference reads unchecked.
    // That method also shows the selection again, so it is not done here.
    if (view_sub_mode == 0 && taken->closing == ']' && word.size() > 2 &&
        (word.starts_with("Im") || word.starts_with("im") || word.starts_with("fi"))) {
        OpenBracketReference(word);
        return;
    }
    // A word that reaches the limit is selected only in part, 12 positions short of the limit:
    // with a limit of 40, a word of 39 is selected whole and one of 50 gets 28.
    const long limit = m_doc.toolbar_alt > 0 ? 16 : 40;
    const long length = textview::positionsOf(word);
    m_control.SetSel(sel_start, sel_start + (length < limit ? length : limit - 12));
    m_control.HideSelection(false);

    std::string searchText = word;
    // A reference marker is replaced by the text its definition gives, and that text is then
    // resolved like a clicked word. The appended colon and blanks make sure ReferenceTarget finds
    // two characters after the "@", even when the word is a lone "@".
    if (word.starts_with('@')) {
        std::string right = text.substr(column);
        for (int next = line + 1; next < m_control.GetLineCount(); ++next) right += "\r" + GetLineToEnd(next);
        searchText = ReferenceTarget(word + ":   ", right);
        if (searchText.empty()) return;
        word = searchText;
    }
    // This comes before the context is built because it can add a history entry, and the context
    // reads the history.
    caret::LinkBase base = LinkBaseOf(word);
    const caret::LinkContext context{m_doc.prog_dir + "\\TMP\\",
                                     m_doc.web_hist_pos > 0 ? m_doc.web_hist[m_doc.web_hist_pos - 1] : ""};
    caret::Link link = caret::resolveLink(word, base, context);
    if (link.anchorSearch) searchText = link.target;
    // Words under 5 bytes are searched for whatever resolveLink made of them. The search uses the
    // word as taken, unless a marker's definition or an anchor has replaced it.
    if (word.size() < 5 || link.action == caret::LinkAction::Search) {
        SearchCaretWord(searchText);
        return;
    }
    // A local file address that names nothing on disk is a plain word.
    if (link.target.starts_with("file://") && !platform::pathExists(CPkdDoc::FileAddressPath(link.target))) {
        SearchCaretWord(searchText);
        return;
    }
    if (link.action == caret::LinkAction::Address) FollowAddress(link.target);
    else FollowListPath(link.target, link.action == caret::LinkAction::List);
}

caret::LinkBase TextPaneModel::LinkBaseOf(const std::string& word) {
    caret::LinkBase base;
    if (m_doc.text_browser == 99) {
        base.web = true;
        // With no history yet, the active path is recorded first, so that there is an entry to go
        // back to, and the word itself serves as the base.
        if (m_doc.web_hist_pos <= 0) {
            m_doc.AddToHistory("%0" + m_doc.ActivePath());
            base.text = word;
            CPkdDoc::ChangeDirectory("C:");
        } else {
            int k = std::min(m_doc.web_hist_pos, 30) - 1;
            while (k > 0 && m_doc.web_hist[k].starts_with("adrs://")) --k;
            base.text = m_doc.web_hist[k];
        }
        base.text = caret::webBaseFolder(base.text);
        return base;
    }
    base.text = last_path;
    // For an .rtf path the active path is the base instead. If its last part has no dot it counts
    // as a folder and gets a closing backslash: C:\a.b\new becomes C:\a.b\new\, as the dot before
    // the last backslash does not count.
    if (base.text.ends_with(".rtf")) {
        base.text = m_doc.ActivePath();
        const std::size_t slash = platform::findLastChar(base.text, '\\');
        if (base.text.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) base.text += '\\';
    }
    base.text = caret::localBaseFolder(base.text);
    return base;
}

// The definition a reference marker "@xy" points to: first searched to the
// right of the caret ("*" in the text matches either letter, "#" also the
// second), else the last exact "@xy" in the whole text.
std::string TextPaneModel::ReferenceTarget(const std::string& marker, const std::string& rightOfCaret) const {
    // The added blanks let the loop, which needs two characters after each "@", still test a
    // marker at the very end of the text.
    const std::string right = rightOfCaret + "    ";
    const auto matches = [&](char c, char want, bool third) { return c == want || c == '*' || (third && c == '#'); };
    std::size_t found = std::string::npos;
    std::string_view source = right;
    for (std::size_t i = 1; i + 2 < right.size() && found == std::string::npos; ++i) {
        if (right[i] == '@' && matches(right[i + 1], marker[1], false) && matches(right[i + 2], marker[2], true)) found = i;
    }
    std::string whole;
    if (found == std::string::npos) {
        for (int line = 0; line < m_control.GetLineCount(); ++line) whole += GetLineToEnd(line) + "\r";
        found = whole.rfind(marker.substr(0, 3));
        if (found == std::string::npos) return {};
        source = whole;
    }
    // Skips the three marker characters and the one after them, then takes up to 499 bytes until a
    // blank or control character. "@ab:notes.txt next" gives "notes.txt".
    std::size_t end = std::min(source.size(), found + 4);
    const std::size_t begin = end;
    while (end < source.size() && static_cast<unsigned char>(source[end]) > 32 && end - begin < 499) ++end;
    return std::string(source.substr(begin, end - begin));
}

void TextPaneModel::OpenBracketReference(const std::string& word) {
    // A third character below 'b', such as a digit or a capital, counts as kind 'a': "Im12" gives
    // 'a' and 12, "fib7" gives 'b' and 7.
    m_doc.jump_kind = word[2] < 'b' ? 'a' : word[2];
    m_doc.jump_target = 0;
    for (std::size_t i = 2; i < word.size(); ++i) {
        // Digits are joined even when other characters stand between them. The bound keeps the
        // number at 999999999 or less, so it fits 32 bits; further digits are dropped.
        if (word[i] >= '0' && word[i] <= '9' && m_doc.jump_target < 100000000) m_doc.jump_target = m_doc.jump_target * 10 + (word[i] - '0');
    }
    if (m_doc.jump_target == 0 && !isOfficeMediaKind(view_kind)) {
        m_control.HideSelection(false);
        return;
    }
    std::string path = last_path;
    if (view_kind == convert::kKindXlsx) path = m_doc.prog_dir + "\\TMP\\XLSX\\xl\\media\\" + word;
    else if (view_kind == convert::kKindDocx) path = m_doc.prog_dir + "\\TMP\\XLSX\\word\\media\\" + word;
    else if (view_kind == convert::kKindPptx) path = m_doc.prog_dir + "\\TMP\\XLSX\\ppt\\media\\" + word;
    // Widened by one position on each side to take in the brackets.
    m_control.SetSel(sel_start - 1, sel_end + 1);
    m_control.HideSelection(false);
    m_doc.img_o_flag = 0;
    m_doc.img_rotate = 0;
    // Both settings are changed only for the opening and put back after it; the early return below
    // must restore wrap too.
    const int savedWrap = m_doc.wrap;
    const int savedKind = m_doc.doc_kind;
    m_doc.wrap = 1;
    if (m_doc.FileTypeOfName(path) == convert::kKindUnknown) {
        platform::File file(path, platform::File::Mode::Read);
        if (!file.isOpen()) {
            m_doc.wrap = savedWrap;
            return;
        }
        std::string head(10, '\0');
        head.resize(file.read(head.data(), head.size()));
        if (const std::string extension = signatureExtension(head); !extension.empty()) {
            const std::string renamed = path + extension;
            // The new name is used even when a file of that name is there already.
            platform::renameInPlace(path, renamed);
            path = renamed;
        }
    }
    m_doc.OpenFileByType(path, 0);
    m_doc.wrap = savedWrap;
    m_doc.doc_kind = savedKind;
    const int arrange = g_frame ? g_frame->arrange_mode : 0;
    // The number shown runs against timer_base: 1 gives "[3]", 3 gives "[1]", and 2 stays "[2]".
    const char* prefix = arrange <= 0      ? ""
                         : timer_base == 3 ? "[1]  "
                         : timer_base == 2 ? "[2]  "
                         : timer_base == 1 ? "[3]  "
                                           : "[4]  ";
    m_control.SetMainCaption(prefix + path);
    // For mail, a number above 100000 leads to a second opening, of src_path without wrap. It has
    // to come before src_path is overwritten below.
    if (view_kind == convert::kKindMail && m_doc.jump_target > 100000) {
        m_doc.jump_target = 0;
        m_doc.wrap = 0;
        m_doc.OpenFileByType(m_doc.src_path, 0);
    }
    m_doc.src_path = last_path;
    if (g_frame) g_frame->UpdateToolbarButtons(convert::kKindBmp, 0, 0);
    m_control.SetModify(false);
}
