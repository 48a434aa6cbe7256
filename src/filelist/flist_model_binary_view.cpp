// The list's binary and source view command (menu and the B key): the
// document's src_view steps through the dump and the source view, and the
// file under the cursor opens again in the new view.
#include "filelist/flist_model.h"

#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "platform/frame_window.h"

namespace {

constexpr int kDumpView = 1;
constexpr int kSourceView = 2;
constexpr int kViewCount = 3;

// Kinds with no source view of their own.
bool hasNoSourceView(int kind) {
    return kind == convert::kKindText || kind == convert::kKindKeyMacro || convert::isImageKind(kind);
}

}  // namespace

void FlistModel::OnBinarySourceView() {
    int& view = m_doc.src_view;
    ++view;
    if (view >= kViewCount || (view == kSourceView && hasNoSourceView(m_doc.doc_kind))) view = 0;
    m_doc.read_seg = 0;
    // The dump is read without wrapping, in the fixed font.
    const int keptWrap = m_doc.wrap;
    const int keptFont = m_doc.alt_font;
    if (view == kDumpView) m_doc.wrap = m_doc.alt_font = 0;
    if (cursor_index > 0 && drive_list_shown == 0) {
        m_doc.from_url = 0;
        m_doc.show_opt = 0;
        if (m_doc.services) m_doc.services->OpenFileByType(EntryPath(cursor_index), 0);
        if (g_frame) g_frame->UpdateToolbarButtons(m_doc.doc_kind, view, 1);
    }
    if (view == kDumpView) {
        m_doc.wrap = keptWrap;
        m_doc.alt_font = keptFont;
    }
}

void FlistModel::OnUpdateBinarySourceView(platform::CmdUI& ui) const {
    ui.Enable(!(convert::isMediaKind(m_doc.doc_kind) && m_doc.media_state > 0));
    ui.SetCheck(m_doc.src_view > 0 ? 1 : 0);
}
