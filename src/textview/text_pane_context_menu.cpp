// The right button in the text pane: a click on the status strip at the
// frame's bottom edge works the media zones of the ruler pane (the player
// reads the code) and the repeat switch beside them; elsewhere the popup
// menu of edit and search commands opens, its choice going to the pane's
// command map. The button's release lays the print pages out again.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/framework_ids.h"
#include "platform/status_pane.h"
#include "res/command_ids.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <vector>

namespace {

// The strip: from this far above the frame's bottom edge to just below it.
constexpr int kStripTop = -35;
constexpr int kStripBottom = 4;
constexpr int kStripMenuRow = 5;  // the row just below it opens the menu
// The media zones over the ruler pane: codes from kMediaZoneBase on, in
// steps of 225 / 265 pixels.
constexpr int kMediaZoneBase = 395;
constexpr int kMediaZoneWidth = 165;
constexpr int kMediaZoneCodes = 265;
constexpr int kMediaZonePixels = 225;

// Pictures, and the pictures and metafiles the button's release leaves.
constexpr bool isPictureMenuKind(int kind) { return kind >= convert::kKindBmp && kind <= convert::kKindPictureSpare1; }

}  // namespace

void TextPaneModel::OnRButtonDown(unsigned, POINT point) {
    if (view_sub_mode == 0 && !isPictureMenuKind(view_kind) && !StripWantsMenu(point)) return;
    ShowPopupMenu(point);
}

void TextPaneModel::OnRButtonUp(unsigned, POINT) {
    if (convert::isImageKind(view_kind) || pick_mode == 4) return;
    ComputePageLayout(nullptr);
}

bool TextPaneModel::StripWantsMenu(POINT point) {
    const RECT pane = m_control.PaneScreenRect();
    const RECT frame = m_control.FrameScreenRect();
    const RECT ruler = m_control.StatusItemRect(platform::kPaneRuler);
    const int dy = pane.top + point.y - frame.bottom;
    const int dx = pane.left - frame.left + point.x - 5;
    if (dx < 0 || dx > frame.right - frame.left || dy > kStripMenuRow) return false;
    if (dy < kStripTop || dy == kStripMenuRow) return true;
    if (dx > ruler.left - 10 && dx < ruler.left + kMediaZoneWidth) {
        const int code = kMediaZoneBase + (dx - ruler.left) * kMediaZoneCodes / kMediaZonePixels;
        if (code > 0) {
            m_doc.view_cmd = code;
            m_doc.update_mode = doc::kUpdateText;
            m_doc.UpdateAllViews();
        }
    } else if (dx > ruler.left + kMediaZoneWidth && dx < ruler.right + 20) {
        view_wrap = view_wrap == 1 ? 0 : 1;
        m_doc.wrap = view_wrap;
    }
    return false;
}

void TextPaneModel::ShowPopupMenu(POINT point) {
    click_x = point.x;
    click_y = point.y;
    std::vector<textview::PopupRow> rows = {
        {platform::kIdEditCut, res::LoadString(res::kStrCutItem)},
        {platform::kIdEditCopy, res::LoadString(res::kStrCopyItem)},
        {platform::kIdEditPaste, res::LoadString(res::kStrPasteItem)},
        {0, {}},
        {res::kCmdSearch, res::LoadString(res::kStrSearchItem)},
        {res::kCmdReplace, res::LoadString(res::kStrReplaceItem)},
    };
    if (view_kind < convert::kKindBmp || view_kind >= convert::kKindPictureSpare1) {
        const int shift = (m_imageWindow ? m_imageWindow->ScrollPosition(false) : 0) + point.x;
        rows.push_back({0, {}});
        rows.push_back({res::kCmdPrintLeftEdge, res::LoadString(res::kStrPrintShiftItem) + "\t" + std::to_string(shift) + " dot"});
    }
    const RECT pane = m_control.PaneScreenRect();
    const int chosen = m_control.TrackPopupMenu(rows, POINT{point.x + pane.left + 10, point.y + pane.top + 10});
    if (chosen != 0) m_commands.dispatch(chosen);
}
