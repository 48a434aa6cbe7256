// The save question before edited content is replaced: the name offered,
// the text and rich-text questions, and what Yes, No and Cancel do.
#include "doc/pkd_doc.h"
#include "convert/file_kind.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cctype>

namespace {

// The pattern with each "%s" replaced by the next argument in turn; the
// arguments are names and may hold "%" themselves.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next != args.end()) {
            out.append(*next++);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string lowerTail(const std::string& s, std::size_t n) {
    std::string t = s.size() >= n ? s.substr(s.size() - n) : s;
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

// Kinds whose content is saved under its own name.
bool savesUnderOwnName(int kind) {
    using namespace convert;
    return kind == kKindText || kind == kKindFormattedText || kind == kKindCsv ||
           (kind >= kKindBmp && kind <= kKindUserPictureLast);
}

}  // namespace

void TextPaneModel::AskToSave(const std::string& shownBefore) {
    edits_pending = 0;
    last_path = shownBefore;
    const std::size_t dot = last_path.rfind('.');
    if (last_path.size() < 4 || dot == std::string::npos || dot < 3) {
        if (last_path.empty()) last_path = (m_doc.active_side == 2 ? m_doc.cur_dir_2 : m_doc.cur_dir_1) + "\\temp.txt";
        else if (last_path.back() == '\\') last_path += "temp.txt";
        else last_path += "\\temp.txt";
    }
    const std::string tail = lowerTail(last_path, 3);
    if (tail == "rtf" || tail == "rtz") {
        AskToSaveRichText(last_path);
        return;
    }
    int kind = m_doc.FileTypeOfName(last_path);
    if (kind == convert::kKindKeyMacro && convert::isTablePageKind(view_kind)) {
        last_path = CPkdDoc::SplitPath(last_path, 3) + "\\temp001.csv";
        shown_path = last_path;
        kind = convert::kKindCsv;
    }
    // The dump's edit is written back into the shown file itself.
    if (view_sub_mode != 1 && !savesUnderOwnName(kind)) last_path = TextSaveName(last_path);
    AskToSaveText(last_path);
}

void TextPaneModel::AskToSaveText(const std::string& name) {
    const bool table = convert::isTablePageKind(view_kind);
    // A running key macro gets No without a box.
    int answer = platform::IDNO;
    if (m_doc.macro_state == 1) SettleSaveAnswer(answer);
    else answer = AskSaveQuestion(fillIn(res::LoadStr(table ? res::kStrSaveCsvQuestion : res::kStrSaveTextQuestion), {name}));
    if (answer == platform::IDCANCEL) return;
    if (answer == platform::IDYES && !SaveEditedText(name)) {
        KeepUnsavedEdit();
        return;
    }
    AfterSaveAnswer(false, answer == platform::IDYES);
}

bool TextPaneModel::SaveEditedText(const std::string& name) {
    // The dump's edit goes back into the file's bytes.
    if (view_sub_mode == 1) return SaveHexEdit(name) == 0;
    // Pictures need their own writer, which is not reached from here yet.
    if (convert::isImageKind(view_kind)) return SayCannotSaveYet();
    // A table's page reads back between the records before and after it.
    return SyncControlToDocument(m_doc.FileTypeOfName(name), 1) == 0 && m_doc.SaveDocumentFile(name, 0) == 0;
}

bool TextPaneModel::SaveEditedRichText(const std::string& name, int mode) {
    // The source and hexadecimal views have writers of their own to come.
    if (view_sub_mode != 0) return SayCannotSaveYet();
    // Streamed in as RTF, the control writes its RTF. A rich text the
    // document handed over unconverted but the control shows as text is
    // its own source, and that text is the file. Any other text (a
    // conversion, a message) is not the file.
    std::string rtf;
    if (rich_text_in_control) rtf = m_control.StreamOutRtf();
    else if (view_kind != convert::kKindRichText || !rtf_view) return SayCannotSaveYet();
    else if (SyncControlToDocument(convert::kKindText, 1) == 0)
        rtf.assign(m_doc.text_buf.data(), static_cast<std::size_t>(m_doc.text_len));
    else return false;
    // The save core copies the rich text from the pane's work file.
    return StageRtf(rtf) && m_doc.SaveDocumentFile(name, mode) == 0;
}

bool TextPaneModel::SayCannotSaveYet() {
    if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrCannotSaveKindYet), res::LoadStr(res::kStrTextUpdateTitle),
                                       platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

// As after Cancel, with the slot's bit set again: the next update asks
// once more.
void TextPaneModel::KeepUnsavedEdit() {
    if (m_doc.text_slot >= 0 && m_doc.text_slot < 31) slot_dirty |= 1 << m_doc.text_slot;
    m_control.SetModify(true);
    CancelSave();
}

void TextPaneModel::AskToSaveRichText(const std::string& name) {
    // The name without its extension, and without a "#n" just before it.
    std::string stem = CPkdDoc::SplitPath(name, 6);
    if (stem.size() >= 2 && stem[stem.size() - 2] == '#') stem.resize(stem.size() - 2);
    const std::string ext = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    const int answer = AskSaveQuestion(fillIn(res::LoadStr(res::kStrSaveRtfQuestion), {stem, ext}));
    if (answer == platform::IDCANCEL) return;
    if (answer == platform::IDYES) {
        if (m_doc.toolbar_alt == 2) m_doc.toolbar_alt = 1;
        if (!SaveEditedRichText(name, 1)) {
            KeepUnsavedEdit();
            return;
        }
    }
    AfterSaveAnswer(true, answer == platform::IDYES);
}

int TextPaneModel::AskSaveQuestion(const std::string& text) {
    const int answer = m_doc.ui ? m_doc.ui->messageBox(text, res::LoadStr(res::kStrTextUpdateTitle), platform::MB_YESNOCANCEL)
                                : platform::IDNO;
    SettleSaveAnswer(answer);
    return answer;
}

void TextPaneModel::SettleSaveAnswer(int answer) {
    if (answer == platform::IDCANCEL) CancelSave();
    else slot_dirty &= ~(1 << m_doc.text_slot);
}

void TextPaneModel::AfterSaveAnswer(bool richBranch, bool saved) {
    m_control.SetModify(false);
    saved_modify = 0;
    // A rich text just saved is opened again from its file: the work copy
    // an ".rtz" was shown from still holds the text before the edit.
    const std::string load = richBranch && saved ? m_doc.ActivePath() : LoadPath();
    const std::size_t slash = load.rfind('\\');
    const std::size_t dot = load.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (hasExtension) {
        const std::string listPath = m_doc.ActivePath();
        m_doc.open_busy = 0;
        if (m_doc.services) m_doc.services->OpenFileByType(load, 0);
        if (!richBranch) m_doc.ActivePath() = listPath;
    } else {
        if (!m_doc.text_buf.empty()) m_doc.text_buf[0] = 0;
        m_doc.text_len = 0;
        EmptyControl();
    }
    if (!(richBranch && m_doc.rtf_in_buf == 1)) m_doc.RequestRedisplay();
}

void TextPaneModel::CancelSave() {
    if (m_doc.save_query == 1) {
        m_doc.save_query = 0;
        return;
    }
    const std::string& folder = m_doc.active_side == 2 ? m_doc.cur_dir_2 : m_doc.cur_dir_1;
    if (CPkdDoc::SplitPath(last_path, 3) == folder) {
        m_doc.ActivePath() = last_path;
        m_doc.RequestRedisplay();
    }
}
