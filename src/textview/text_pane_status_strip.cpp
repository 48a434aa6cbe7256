// A click on the main window's status strip while a medium is open (or a
// key macro runs): the strip's zones are the media controls and the
// thousands-separator switch. The pane holds the mouse capture over a
// medium, so such clicks arrive here although they lie outside it.
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc/view_command.h"
#include "platform/status_pane.h"
#include "textview/text_pane_model.h"

namespace {

// The strip, in pixels from the frame's bottom left (less 5).
constexpr int kStripTop = -42;
constexpr int kStripBottom = -15;
constexpr int kStripRightSlack = 50;
// Below this a click outside the strip still belongs to the pane.
constexpr int kPaneBottomSlack = 5;
constexpr int kSeparatorZone = -1;
// The seek code at the ruler pane's left end; the bar's codes grow
// across it (and a little left of it, below the step-back zone).
constexpr int kSeekBarCode = doc::kMediaSeekPointFirst + 4;

struct Zone {
    int left;
    int right;
    int code;
};

// The zones left of the ruler pane, tried in order; all bounds exclusive.
constexpr Zone kFixedZones[] = {
    {10, 50, doc::kMediaStop},
    {60, 100, doc::kMediaPlayNamed},
    {110, 160, doc::kMediaPlayPause},
    {190, 270, kSeparatorZone},
};

bool inside(int x, int left, int right) { return left < x && x < right; }

// The media code of strip point x, kViewCmdNone for none; `ruler` is the
// ruler pane's rectangle.
int stripZoneCode(int x, const RECT& ruler) {
    for (const Zone& zone : kFixedZones)
        if (inside(x, zone.left, zone.right)) return zone.code;
    if (inside(x, ruler.left - 25, ruler.left)) return doc::kMediaStepBack;
    if (inside(x, ruler.right, ruler.right + 25)) return doc::kMediaStepForward;
    if (inside(x, ruler.left - 10, ruler.left + 165)) return kSeekBarCode + (x - ruler.left) * 265 / 225;
    return doc::kViewCmdNone;
}

}  // namespace

TextPaneModel::StripOutcome TextPaneModel::StatusStripClick(POINT point) {
    const bool macro = m_doc.macro_state == 1;
    if (play_state == -1 && !macro) return StripOutcome::NoMedium;
    if (macro) m_control.SetModify(false);
    const RECT pane = m_control.PaneScreenRect();
    const RECT frame = m_control.FrameScreenRect();
    const int y = point.y + pane.top - frame.bottom;
    const int x = point.x - frame.left + pane.left - 5;
    const int width = frame.right - frame.left;
    if (y < kStripTop || y > kStripBottom || x < 0 || x > width + kStripRightSlack) {
        m_control.SetMouseCapture(false);
        return y <= kPaneBottomSlack && x >= 0 && x <= width ? StripOutcome::ToControl : StripOutcome::Taken;
    }
    const int code = stripZoneCode(x, m_control.StatusItemRect(platform::kPaneRuler));
    if (code == kSeparatorZone) {
        ToggleSeparator();
        return StripOutcome::Taken;
    }
    if (code == doc::kViewCmdNone || macro) return StripOutcome::ToControl;
    m_doc.view_cmd = code;
    m_doc.doc_state = doc::kDocReopening;
    m_doc.update_mode = doc::kUpdateText;
    m_doc.UpdateAllViews();
    m_doc.doc_state = doc::kDocNothingShown;
    return StripOutcome::Taken;
}

void TextPaneModel::ToggleSeparator() {
    m_doc.sep_char = m_doc.sep_char == '0' ? ',' : '0';
    m_doc.OpenFileByType(display_path, 0);
}
