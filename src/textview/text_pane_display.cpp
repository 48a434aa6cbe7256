// The text pane's display commands while it has the focus: zoom, wrap and
// the font switch. Each means one thing for text, another for pictures
// and media: a picture zooms, mirrors and turns; formatted text (a rich
// text shown formatted, a formatted text, any selection) changes the
// selection's size and face; other text changes the pane's own size
// index, wrap and font and is rebuilt from the document's text. The
// vertical rules, the column width and the line spacing are in
// text_pane_display_rules.cpp, the file commands in
// text_pane_display_file.cpp.
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_request.h"
#include "res/command_ids.h"
#include "textview/text_pane_model.h"

#include <algorithm>

namespace {

constexpr int kLargestSizeIndex = 11;
constexpr int kLargestZoom = 8;
constexpr int kFineFirst = 6;
constexpr int kFineLast = 10;
// Media operations of the zoom and font commands.
constexpr int kMediaZoomOut = 5;
constexpr int kMediaZoomIn = 6;
constexpr int kMediaFontKey = 4;
constexpr int kFontCycleUsed = 0x40;  // bit of cycle_flags: the first use applied the current font
constexpr int kDefaultCharSet = 1;
constexpr int kShiftJisCharSet = 128;


// One zoom step of a formatted character height in twips: fine steps in
// small sizes, whole points in the middle, ten points in large sizes.
int steppedHeight(int h, int step) {
    if (step > 0) {
        if (h < 400) return h + 10;
        if (h < 2000) return (h + 20) / 20 * 20;
        if (h < 15800) return (h + 200) / 20 * 20;
        return h;
    }
    if (h >= 2200) return (h - 200) / 20 * 20;
    if (h > 400) return (h - 20) / 20 * 20;
    if (h > 20) return h - 10;
    return h;
}

}  // namespace

void TextPaneModel::AddDisplayCommands() {
    using platform::CmdUI;
    m_commands.add(res::kCmdZoomIn, [this] { OnZoom(1); }, [this](CmdUI& c) { OnUpdateZoom(c, 1); });
    m_commands.add(res::kCmdZoomOut, [this] { OnZoom(-1); }, [this](CmdUI& c) { OnUpdateZoom(c, -1); });
    m_commands.add(res::kCmdWrap, [this] { OnWrap(); }, [this](CmdUI& c) { OnUpdateWrap(c); });
    m_commands.add(res::kCmdFontToggle, [this] { OnFontToggle(); }, [this](CmdUI& c) { OnUpdateFontToggle(c); });
    AddRuleCommands();
    AddFileCommands();
}

bool TextPaneModel::ShowsSpreadsheet() const {
    return view_kind == convert::kKindExcel || view_kind == convert::kKindXlsx;
}

bool TextPaneModel::HasSelection() const {
    long s = 0, e = 0;
    m_control.GetSel(s, e);
    return s != e;
}

bool TextPaneModel::InFormattedScope() const {
    if (view_sub_mode != 0) return false;
    return (view_kind == convert::kKindRichText && rtf_view) || view_kind == convert::kKindFormattedText ||
           HasSelection();
}

void TextPaneModel::RebuildPane() {
    m_doc.doc_state = doc::kDocReopening;
    m_doc.update_mode = doc::kUpdateText;
    OnUpdate();
    m_doc.doc_state = doc::kDocFileShown;
}

// --- Zoom ---

void TextPaneModel::OnZoom(int step) {
    if (convert::isMediaKind(view_kind) && view_sub_mode == 0) {
        MediaCommand(step > 0 ? kMediaZoomIn : kMediaZoomOut, 1);
    } else if (convert::isImageKind(view_kind) && view_sub_mode == 0) {
        ZoomPicture(step);
    } else if (InFormattedScope()) {
        ZoomSelection(step);
    } else if (view_kind == convert::kKindCsv && view_sub_mode == 0) {
        if (!StepSizeIndex(tbl_size, step)) return;
        m_doc.tblsiz = tbl_size;
        RebuildPane();
    } else {
        const bool table = ShowsSpreadsheet() || view_sub_mode != 0;
        if (!StepSizeIndex(table ? tbl_size : txt_size, step)) return;
        KeepEditsForReload();
        RebuildPane();
    }
}

bool TextPaneModel::StepSizeIndex(int& index, int step) {
    const int next = index + step;
    if (next < 0 || next > kLargestSizeIndex) return false;
    index = next;
    return true;
}

// With Shift the fine steps (6 to 10) between two zoom steps move.
void TextPaneModel::ZoomPicture(int step) {
    if (m_doc.shift_down) {
        if (step > 0 && (zoom_fine == 0 || ++zoom_fine > kFineLast)) {
            zoom_fine = kFineFirst;
            ++zoom_step;
        } else if (step < 0 && zoom_fine == 0) {
            zoom_fine = kFineLast - 1;
        } else if (step < 0 && --zoom_fine < kFineFirst) {
            zoom_fine = kFineLast;
            --zoom_step;
        }
    } else {
        if (step < 0 || zoom_fine == 0) zoom_step += step;
        zoom_fine = 0;
    }
    zoom_step = std::clamp(zoom_step, 1, kLargestZoom);
    if (CPkdDoc::SplitPath(shown_path, 2) == "pdftmp") m_doc.img_zoom = zoom_step;
    if (step < 0 && m_imageWindow) {
        m_imageWindow->SetScrollPosition(false, 0);
        m_imageWindow->SetScrollPosition(true, 0);
    }
    DrawImage(0);
}

void TextPaneModel::ZoomSelection(int step) {
    textview::CharFormatChange change;
    change.heightTwips = steppedHeight(std::abs(m_control.GetSelectionCharFormat().heightTwips), step);
    if (ctrl_held) change.script = step;
    m_control.ChangeSelectionCharFormat(change);
    ShowFontStatus(0);
}

void TextPaneModel::OnUpdateZoom(platform::CmdUI& cmd, int step) {
    const bool scoped = convert::isMediaKind(view_kind) || InFormattedScope();
    if (scoped && view_sub_mode == 0) {
        cmd.Enable(m_doc.recording == 0);
    } else if (convert::isImageKind(view_kind) && view_sub_mode == 0) {
        const bool fine = zoom_fine >= 1 && zoom_fine <= 9;
        cmd.Enable(step > 0 ? zoom_step <= 7 || fine : zoom_step >= 2 || zoom_fine >= 7);
    } else {
        // Text and tables: the size index has room in the step's direction.
        const bool table = convert::isTableFontKind(view_kind) || view_sub_mode != 0;
        const int index = (table ? tbl_size : txt_size) + step;
        cmd.Enable(index >= 0 && index <= kLargestSizeIndex);
    }
}

// --- Wrap ---

void TextPaneModel::OnWrap() {
    const bool metafile = view_kind == convert::kKindWmf || view_kind == convert::kKindEmf;
    if (metafile && ctrl_held) {
        m_doc.view_req = doc::kViewReqLoadedMetafile;
        RebuildPane();
    } else if (convert::isPictureBlockKind(view_kind)) {
        view_wrap = view_wrap >= 0 && view_wrap < 2 ? view_wrap + 1 : 0;
        DrawImage(9);
    } else if (ShowsSpreadsheet() && m_doc.shift_down) {
        m_doc.xls_colmode = m_doc.xls_colmode >= 0 && m_doc.xls_colmode < 5 ? m_doc.xls_colmode + 1 : 0;
        m_doc.doc_state = doc::kDocReopening;
        m_doc.OpenFileByType(shown_path, 0);
    } else if ((view_kind == convert::kKindAudioSummary || view_kind == convert::kKindMidi ||
                view_kind == convert::kKindWave) &&
               view_sub_mode == 0) {
        view_wrap = view_wrap == 1 ? 0 : 1;  // the repeat switch
        m_doc.wrap = view_wrap;
    } else {
        view_wrap = view_wrap == 1 ? 0 : 1;
        m_control.SetWrapToWindow(view_wrap == 1);
    }
}

void TextPaneModel::OnUpdateWrap(platform::CmdUI& cmd) {
    const bool stepped = view_sub_mode == 1 || convert::isImageKind(view_kind);
    cmd.SetCheck(stepped ? view_wrap > 0 : view_wrap == 1);
}

// --- Font switch and picture rotation ---

void TextPaneModel::OnFontToggle() {
    if (convert::isImageKind(view_kind)) {
        StepImageRotation();
    } else if (convert::isMediaKind(view_kind) && view_sub_mode == 0) {
        MediaCommand(kMediaFontKey, 1);
    } else if (InFormattedScope()) {
        StepFontCycle();
    } else {
        KeepEditsForReload();
        alt_font = alt_font == 1 ? 0 : 1;
        RebuildPane();
    }
}

// The pane draws the turn the document holds.
void TextPaneModel::StepImageRotation() {
    if (InFormattedScope()) return;
    const int turn = ((m_doc.img_rotate % 4) + 4) % 4;
    m_doc.img_rotate = (turn + (m_doc.shift_down ? 3 : 1)) % 4;
    DrawImage(0);
}

// The user fonts in turn; the first use applies the current one. A face
// ending in "#" is a Shift-JIS font, one ending in a "[pJ3]" code takes
// its character set from the code.
void TextPaneModel::StepFontCycle() {
    alt_font = 0;
    if (cycle_flags & kFontCycleUsed) font_step = font_step < 5 ? font_step + 1 : 0;
    cycle_flags |= kFontCycleUsed;
    std::string face = m_doc.fnt[m_doc.shift_down ? 6 + font_step : font_step];
    int charSet = kDefaultCharSet;
    if (face.ends_with('#')) {
        face.pop_back();
        charSet = kShiftJisCharSet;
    } else if (face.size() >= 5 && face.back() == ']' && face[face.size() - 5] == '[') {
        const std::size_t at = face.size() - 5;
        charSet = m_doc.FontCodeToLogFont(face[at + 1], face[at + 2], face[at + 3]) >> 8;
        face.erase(at);
    } else {
        for (std::size_t i = 2; i < 5 && i < face.size(); ++i)
            if (static_cast<unsigned char>(face[i]) >= 0x80) charSet = kShiftJisCharSet;
    }
    textview::CharFormatChange change;
    change.face = face;
    change.charSet = charSet;
    m_control.ChangeSelectionCharFormat(change);
    ShowFontStatus(font_step);
}

void TextPaneModel::OnUpdateFontToggle(platform::CmdUI& cmd) {
    const bool text = InFormattedScope() || view_kind == convert::kKindFormattedText;
    const int k = view_kind;
    cmd.Enable(view_sub_mode == 0 && (k < 4 || k == 6 || k == 9 || (k >= 11 && k <= 28) ||
                                      convert::isMediaKind(k) || text));
    if (text) cmd.SetCheck(font_step != 0);
    else if (convert::isImageKind(k)) cmd.SetCheck(m_doc.img_rotate != 0);
    else cmd.SetCheck(alt_font == 1);
}
