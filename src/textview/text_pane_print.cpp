// The text pane's print requests: the print, preview and settings commands
// and the document's print request (prn_job) that the update hands over,
// the print layout dialog with the margins kept in the document, the
// marker lines made tiny while a job runs, and the framework's steps of a
// job around the pages (text_pane_print_page.cpp).
#include "convert/file_kind.h"
#include "platform/frame_window.h"
#include "res/command_ids.h"
#include "textview/print_settings.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <iterator>

namespace {

namespace print = textview::print;

// Ten twips are half a point: the marks stay in the text but take almost no room.
constexpr int kShrunkTwips = 10;
constexpr int kSettingsAgainMs = 100;
constexpr int kPickBackMs = 1000;

// The framework's calls of a job, handed to the pane.
class PaneJob : public platform::PrintClient {
public:
    explicit PaneJob(TextPaneModel& pane) : m_pane(pane) {}
    bool OnPreparePrinting(platform::CPrintInfo& info) override { return m_pane.OnPreparePrinting(info); }
    void PrintCancelled() override { m_pane.OnPrintCancelled(); }
    void OnBeginPrinting(platform::PrintDC& dc, platform::CPrintInfo& info) override { m_pane.OnBeginPrinting(dc, info); }
    void OnPrepareDC(platform::PrintDC& dc, platform::CPrintInfo& info) override { m_pane.OnPrepareDC(dc, info); }
    void OnPrint(platform::PrintDC& dc, platform::CPrintInfo& info) override { m_pane.OnPrint(dc, info); }
    void OnEndPrinting(platform::PrintDC& dc, platform::CPrintInfo& info) override { m_pane.OnEndPrinting(dc, info); }
    void OnEndPrintPreview(platform::CPrintInfo& info) override { m_pane.OnEndPrintPreview(info); }

private:
    // Held by reference, so the pane must outlive the job.
    TextPaneModel& m_pane;
};

// The length of a marker line's marks: an optional blank, then "~" or "`~".
std::size_t markLength(const std::string& line) {
    // The offset is at most the line's length, so compare accepts even an empty line or a lone
    // blank. A line starting " `~" gives 3, the longest mark, which is why ShrinkMarkerLines reads
    // just three bytes.
    const std::size_t at = !line.empty() && line[0] == ' ' ? 1 : 0;
    if (line.compare(at, 1, "~") == 0) return at + 1;
    if (line.compare(at, 2, "`~") == 0) return at + 2;
    return 0;
}

}  // namespace

void TextPaneModel::SetPrintHost(textview::PrintHost* host) {
    m_printHost = host;
    // The document's flag follows the host, so passing null also tells the document that this pane
    // no longer prints.
    m_doc.text_prints = host != nullptr;
}

void TextPaneModel::AddPrintCommands() {
    const auto enable = [this](platform::CmdUI& ui) { ui.Enable(CanPrint()); };
    const auto request = [this](int job) {
        // The job number is set before OnUpdate, because the update is what hands the request to
        // RunPrintRequest.
        m_doc.prn_job = job;
        OnUpdate();
    };
    m_commands.add(res::kCmdFilePrint, [request] { request(1); }, enable);
    m_commands.add(res::kCmdFilePrintPreview, [request] { request(2); }, enable);
    m_commands.add(res::kCmdPrintMargins, [this] { OnPrintSettings(); }, enable);
}

// Job 1 prints, 2 previews and 3 opens the settings. Other values are ignored, including those
// above 100, which mean that a job has its marker lines shrunk; an update during such a job
// therefore starts no second one.
void TextPaneModel::RunPrintRequest() {
    const int job = m_doc.prn_job;
    if (!m_printHost || job < 1 || job > 3) return;
    if (job == 3) {
        OnPrintSettings();
        return;
    }
    if (pick_mode == kPickNone && convert::isImageKind(view_kind)) {
        // The pick mode's own click must not start this print again.
        m_doc.prn_job = 0;
        TogglePickMode();
        m_doc.prn_job = job;
        // This value replaces the one the toggle set, so that EndPrintPick undoes only a pick mode
        // that printing switched on and leaves the user's own alone.
        pick_mode = kPickForPrint;
    }
    const int found = ShrinkMarkerLines();
    // Seven shrunk marks make this 107, the sign RestoreMarkerLines looks for. The choice between
    // print and preview below uses the local copy, since prn_job no longer holds it.
    if (found > 0) m_doc.prn_job = found + 100;
    // The client lives on the stack and is valid only until the Print or PrintPreview call
    // returns.
    PaneJob client(*this);
    if (job == 1) m_printHost->Print(client);
    else m_printHost->PrintPreview(client);
}

// Each mark's range and format are saved before it is made small, and the count is returned.
// Formatting goes through the selection and can set the modified flag, so both are saved and put
// back. The walk runs upwards, so lines still to be visited lie above those whose layout has
// changed.
int TextPaneModel::ShrinkMarkerLines() {
    const bool modified = m_control.GetModify();
    long a = 0, b = 0;
    m_control.GetSel(a, b);
    LockRedraw();
    m_control.HideSelection(true);
    m_shrunkMarks.clear();
    for (int line = m_control.GetLineCount() - 1; line >= 0; --line) {
        std::string bytes;
        const long start = m_control.ReadLine(line, 3, &bytes);
        const std::size_t marks = start < 0 ? 0 : markLength(bytes);
        if (marks == 0) continue;
        m_control.SetSel(start, start + static_cast<long>(marks));
        textview::CharFormat format = m_control.GetSelectionCharFormat();
        m_shrunkMarks.push_back({start, start + static_cast<long>(marks), format});
        format.heightTwips = kShrunkTwips;
        m_control.SetSelectionCharFormat(format);
    }
    m_control.SetSel(a, b);
    m_control.SetModify(modified);
    m_control.HideSelection(false);
    UnlockRedraw();
    return static_cast<int>(m_shrunkMarks.size());
}

void TextPaneModel::RestoreMarkerLines() {
    // The cancel, end-of-job and end-of-preview steps all call this. The first call sets prn_job
    // to 0, so a later one returns here. The saved ranges still fit because shrinking changed only
    // formats, not characters.
    if (m_doc.prn_job <= 100) return;
    const bool modified = m_control.GetModify();
    long a = 0, b = 0;
    m_control.GetSel(a, b);
    m_control.HideSelection(true);
    for (const ShrunkMark& mark : m_shrunkMarks) {
        m_control.SetSel(mark.from, mark.to);
        m_control.SetSelectionCharFormat(mark.format);
    }
    m_shrunkMarks.clear();
    m_control.SetSel(a, b);
    m_control.SetModify(modified);
    m_control.HideSelection(false);
    m_doc.prn_job = 0;
}

// Only unset values are filled in, the margins from the document's packed form and the rest from
// fixed defaults, so settings already made are kept.
void TextPaneModel::ResolvePrintSettings() {
    const print::Margins m = print::unpackMargins(m_doc.prspace1, m_doc.prspace2, m_doc.prspace3);
    if (prt_top == print::kUnset) prt_top = m.top;
    if (prt_bottom == print::kUnset) prt_bottom = m.bottom;
    if (prt_left == print::kUnset) prt_left = m.left;
    if (prt_right == print::kUnset) prt_right = m.right;
    if (prt_head_h == print::kUnset) prt_head_h = 1000;
    if (prt_foot_h == print::kUnset) prt_foot_h = 1500;
    if (prt_point == print::kUnset) prt_point = 12;
}

void TextPaneModel::OnPrintSettings() {
    if (!m_printHost) return;
    ResolvePrintSettings();
    textview::PrintLayoutFields f;
    // The dialog works in hundredths of the stored values: 1500 is shown as 15 and goes back as
    // 1500.
    f.top = prt_top / 100;
    f.bottom = prt_bottom / 100;
    f.left = prt_left / 100;
    f.right = prt_right / 100;
    f.headerHeight = prt_head_h / 100;
    f.footerHeight = prt_foot_h / 100;
    f.point = prt_point;
    f.headLeft = head_left, f.headCentre = head_centre, f.headRight = head_right;
    f.footLeft = foot_left, f.footCentre = foot_centre, f.footRight = foot_right;
    f.pageX = print::originPage(prt_h_origin), f.shiftX = print::originShift(prt_h_origin);
    f.pageY = print::originPage(prt_v_origin), f.shiftY = print::originShift(prt_v_origin);
    if (!m_printHost->AskPrintLayout(f)) {
        // Leaving the dialog without accepting also stops the cycle in which the end of a preview
        // opens the settings again.
        m_doc.prn_prev = 0;
        return;
    }
    prt_top = f.top * 100;
    prt_bottom = f.bottom * 100;
    prt_left = f.left * 100;
    prt_right = std::clamp(f.right, 0, 999) * 100;
    prt_head_h = f.headerHeight * 100;
    prt_foot_h = f.footerHeight * 100;
    prt_point = f.point;
    head_left = f.headLeft, head_centre = f.headCentre, head_right = f.headRight;
    foot_left = f.footLeft, foot_centre = f.footCentre, foot_right = f.footRight;
    print::packMargins({prt_top, prt_bottom, prt_left, prt_right}, &m_doc.prspace1, &m_doc.prspace2, &m_doc.prspace3);
    preview_page = 1;
    // Pages count from 1 in the dialog and the packed origin, but from 0 in prt_h_page and
    // prt_v_page, so 1 is the lowest accepted and becomes 0 below.
    const int pageX = std::max(f.pageX, 1), pageY = std::max(f.pageY, 1);
    prt_h_shift = std::clamp(f.shiftX, -49999, 49999);
    prt_v_shift = std::clamp(f.shiftY, -49999, 4999);
    prt_h_origin = print::packOrigin(pageX, prt_h_shift);
    prt_v_origin = print::packOrigin(pageY, prt_v_shift);
    prt_h_page = pageX - 1;
    prt_v_page = pageY - 1;
    // prn_job starts the preview through OnUpdate, while prn_prev asks OnEndPrintPreview to bring
    // the settings back when it closes.
    m_doc.prn_job = m_doc.prn_prev = 2;
    OnUpdate();
}

void TextPaneModel::ReopenPrintSettings() { OnPrintSettings(); }

void TextPaneModel::OnPrintLeftEdge() {
    // The click counts from the window's edge, so the scroll position is added: a click at 40 with
    // the view scrolled by 300 gives 340. The shift must be set before the preview command is
    // dispatched.
    prt_h_shift = (m_imageWindow ? m_imageWindow->ScrollPosition(false) : 0) + click_x;
    prt_v_shift = 0;
    m_commands.dispatch(res::kCmdFilePrintPreview);
}

bool TextPaneModel::OnPreparePrinting(platform::CPrintInfo& info) {
    // A preview of anything but a printed picture opens at the page last previewed. Other jobs
    // clear prn_prev, so the settings do not return after them.
    if (info.m_bPreview && !print::isPrintedPicture(view_kind)) info.m_nCurPage = static_cast<unsigned>(std::max(preview_page, 1));
    else m_doc.prn_prev = 0;
    return m_printHost != nullptr;
}

void TextPaneModel::OnPrintCancelled() {
    prt_h_page = prt_v_page = 0;
    // This must come before EndPrintPick, which may set prn_job to 0; RestoreMarkerLines would
    // then return early and leave the marks tiny.
    RestoreMarkerLines();
    EndPrintPick();
}

void TextPaneModel::EndPrintPick() {
    if (pick_mode != kPickForPrint) return;
    // Cleared before the toggle redraws the picture, so that no print request is pending while it
    // does.
    m_doc.prn_job = 0;
    TogglePickMode();
}

void TextPaneModel::OnBeginPrinting(platform::PrintDC& dc, platform::CPrintInfo& info) {
    // The current background preset; a preset no settings gave is 0,
    // which would turn the pane black, and leaves the background alone.
    const int preset = m_doc.bk_color;
    if (preset >= 0 && preset < static_cast<int>(std::size(m_doc.back)) && m_doc.back[preset] != 0)
        m_control.SetBackgroundColor(m_doc.back[preset]);
    // The layout has to be computed for this device before the block tables are read for the start
    // page below.
    ComputePageLayout(&dc);
    m_dialogLastPage = info.GetToPage();
    print_page = static_cast<int>(info.m_nCurPage);
    if ((prt_h_page > 0 || prt_v_page > 0) && !block_vpages.empty()) {
        // The start page of the dialog: horizontal page h of the block that
        // holds global vertical page v.
        const int h = prt_h_page;
        int v = prt_v_page, before = 0;
        std::size_t k = 0;
        // With blocks of 3 and 4 vertical pages and 2 and 1 strips, v = 4 passes the first block:
        // v becomes 1 and before becomes 2 * 3 = 6. The last block is never passed, so k stays a
        // valid index.
        while (k + 1 < block_vpages.size() && v >= block_vpages[k]) {
            v -= block_vpages[k];
            before += (hsplit[k][0] + 1) * block_vpages[k];
            ++k;
        }
        const int strips = hsplit[k][0] + 1;
        // Pages run down one strip before the next begins. In the example above h = 0 gives 6 + 0
        // + 1 + 1 = page 8. A strip or page beyond the block is held to its last one.
        print_page = before + block_vpages[k] * std::min(h, strips - 1) + std::min(v, block_vpages[k] - 1) + 1;
        info.m_nCurPage = static_cast<unsigned>(print_page);
        prt_v_page = 0;
    }
}

void TextPaneModel::OnPrepareDC(platform::PrintDC&, platform::CPrintInfo& info) {
    // Pictures are not checked against PrintPageCount; for them only the last page of the
    // requested range ends the job.
    const bool pastEnd = !print::isPrintedPicture(view_kind) && static_cast<int>(info.m_nCurPage) > PrintPageCount();
    if (info.GetToPage() < info.m_nCurPage || pastEnd) info.m_bContinuePrinting = false;
}

// A preview ends each of its page runs here; what the job changed stays
// until the preview itself ends.
void TextPaneModel::OnEndPrinting(platform::PrintDC&, platform::CPrintInfo& info) {
    // The start page chosen in the settings applies to one run only, so a preview's later runs
    // keep the page they are given.
    prt_h_page = prt_v_page = 0;
    if (info.m_bPreview) return;
    RestoreMarkerLines();
    EndPrintPick();
}

void TextPaneModel::OnEndPrintPreview(platform::CPrintInfo& info) {
    RestoreMarkerLines();
    // Kept so that the next preview opens at the page this one closed on, unless accepted settings
    // reset it to 1.
    preview_page = static_cast<int>(info.m_nCurPage);
    // Tested before EndPrintPick, which leaves the pick mode; the timer is wanted only when
    // printing had switched it on.
    if (pick_mode == kPickForPrint) {
        EndPrintPick();
        m_control.SetTimer(kTimerPrintPickBack, kPickBackMs);
    }
    if (table_layout == textview::table::kGridStyle && g_frame) g_frame->UpdateToolbarButtons(view_kind, view_sub_mode, 0);
    if (m_doc.prn_prev == 2) m_control.SetTimer(kTimerPrintSettings, kSettingsAgainMs);
}
