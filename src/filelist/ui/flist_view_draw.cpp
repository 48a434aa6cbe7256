// The list's painting in three bands over the backing image: the path bar
// (one raised box per folder level), the title row (the heads with the row
// size and view markers) and the entry rows in their colours. The drawing
// runs at once from the model's requests, as GDI drawing does, and from
// OnDraw after an invalidation.
#include "filelist/ui/flist_view.h"

#include "doc/pkd_doc.h"
#include "platform/encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/ui_font.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

using platform::ui::DeviceContext;

constexpr COLORREF kBarRest = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(160, 160, 80);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(32, 32, 32);
constexpr COLORREF kOnSelection = RGB(255, 255, 255);
constexpr COLORREF kTitleText = RGB(0, 0, 0);
constexpr int kSegments = 20;
constexpr int kRowsDrawn = 99;
constexpr int kCompareOverflow = 9000;

// The list font: the settings' face (Qt falls back to the Japanese faces
// when the host lacks it) at a size in tenths of a point.
QFont listFont(const std::string& face, int tenths) {
    // The settings' face goes in front of the default families, so Qt tries it first and an empty
    // name leaves the defaults alone.
    QFont font = platform::ui::japaneseUiFont();
    QStringList families = font.families();
    if (!face.empty()) families.prepend(platform::ui::toQString(face));
    font.setFamilies(families);
    // Sizes are tenths of a point, so 95 gives 9.5. The floor of 10 keeps the size at one point or
    // more, as Qt refuses sizes of zero or below.
    font.setPointSizeF(std::max(tenths, 10) / 10.0);
    return font;
}

// Marks 0 to 4 have colours of their own; any other value, such as the -1 PaintRows passes for a
// row without a mark, takes the default.
COLORREF compareColour(int mark) {
    switch (mark) {
    case 3: return RGB(0, 0, 0);
    case 2: return RGB(240, 0, 32);
    case 1: return RGB(208, 128, 32);
    case 4: return RGB(192, 0, 192);
    case 0: return RGB(0, 0, 240);
    default: return RGB(0, 128, 128);
    }
}

// A text opaque over its box: the box in the background colour, the text
// not clipped (a box painted later covers what runs over).
void boxText(DeviceContext& dc, const RECT& box, int x, int y, const std::string& text, COLORREF back) {
    dc.FillSolidRect(box, back);
    dc.TextOut(x, y, text);
}

void line(DeviceContext& dc, int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

}  // namespace

void CFlistView::DrawListFrame(int active) {
    const std::unique_ptr<DeviceContext> dc = GetDC();
    PaintFrame(*dc, active);
}

void CFlistView::DrawListRows(int active) {
    const std::unique_ptr<DeviceContext> dc = GetDC();
    PaintRows(*dc, active);
    SyncScrollBar();
}

void CFlistView::OnDraw(DeviceContext& dc) {
    const RECT client = GetClientRect();
    // Clears the whole client area first, because PaintRows skips the parent row and that strip
    // then shows this fill.
    dc.FillSolidRect(client, m_doc.flback);
    PaintFrame(dc, m_model.list_active);
    PaintRows(dc, m_model.list_active);
}

// Besides returning the font this writes the model's row_height, so both painters call it before
// they read the height. A set height of 18 with a font 21 pixels high gives rows of 21.
QFont CFlistView::TakeRowFont() {
    const bool big = m_model.big_rows == 1;
    QFont font = listFont(big ? m_doc.btitle_name : m_doc.stitle_name, big ? m_doc.btitle_size : m_doc.stitle_size);
    m_model.row_height = std::max(big ? m_doc.bttlht : m_doc.sttlht, QFontMetrics(font).height());
    return font;
}

void CFlistView::PaintFrame(DeviceContext& dc, int active) {
    FlistModel& m = m_model;
    TakeRowFont();  // the path bar and the title row follow the rows' height
    // An end of 0 marks an unused slot. The loops below stop at the first one, so ends left from a
    // longer path must be cleared.
    std::fill(std::begin(m.seg_end), std::end(m.seg_end), 0);
    const RECT client = ListClientRect();
    const int w = client.right - client.left;
    m.LayOutColumns(w);
    const int h = m.row_height;
    // The width allowed for each byte of the path, four ninths of the row height: 8 pixels for
    // rows of 18. Segment ends are estimated from it, not measured from the font.
    const int c = 4 * h / 9;

    // The path bar: " >|" and the folder, one segment per level.
    std::string path = " >|" + m.cur_dir;
    if (m_doc.list_utf8 == 1) path = platform::utf8ToSjis(path);
    std::replace(path.begin(), path.end(), '\\', '|');
    std::string texts[kSegments];
    int count = 0;
    std::size_t from = 0;
    // Each pass closes a segment at a separator, and its width counts the bytes from the previous
    // separator on. For C:\work the path is " >|C:|work" with separators at 2 and 5; with c at 8
    // the ends are 16 and 40, and the remainder below ends at 80.
    for (std::size_t at = path.find('|'); at != std::string::npos && count < kSegments; at = path.find('|', at + 1)) {
        texts[count] = path.substr(from == 0 ? 0 : from + 1, at - (from == 0 ? 0 : from + 1));
        m.seg_end[count] = (count ? m.seg_end[count - 1] : 0) + static_cast<int>(at - from) * c;
        from = at;
        ++count;
    }
    // A path that ends in a separator leaves just that one byte, which adds no empty segment.
    if (count < kSegments && path.size() - from > 1) {
        texts[count] = path.substr(from + 1);
        m.seg_end[count] = (count ? m.seg_end[count - 1] : 0) + static_cast<int>(path.size() - from) * c;
        ++count;
    }
    // The first segment's text is the ">" between the blank and the first separator.
    texts[0] = ">";
    const bool big = m.big_rows == 1;
    // The path bar and title row are set two points smaller than the rows: 110 tenths become 90.
    const int titleTenths = (big ? m_doc.btitle_size : m_doc.stitle_size) - 20;
    dc.SelectFont(listFont(big ? m_doc.btitle_name : m_doc.stitle_name, titleTenths));
    dc.SetBkMode(platform::ui::TRANSPARENT);
    dc.SetTextColor(m_doc.normal);
    for (int i = 0, left = 0; i < kSegments; ++i) {
        int e = m.seg_end[i];
        const int next = i + 1 < kSegments ? m.seg_end[i + 1] : 0;
        // A segment with another after it takes pass1, the last one pass2, and the unused slot
        // after it the colour for the rest of the bar.
        const COLORREF box = next > 0 ? m_doc.pass1 : e == 0 ? kBarRest : m_doc.pass2;
        // The closing slot, or a segment running past the edge, is stretched to the full width,
        // which also ends the loop below. With ends 16, 40 and 80 in a width of 300, the fourth
        // box spans 80 to 300.
        if (e == 0 || e > w) e = w;
        boxText(dc, {left, 0, e, h + 2}, left + 5, 2, m.seg_end[i] ? texts[i] : "", box);
        left = e;
        if (!(e > 0 && e < w)) break;
    }
    // The bevels of the segments: each pass stops after the closing slot.
    const auto bevel = [&](COLORREF colour, auto&& draw) {
        dc.SelectPen(colour);
        for (int i = 0, prev = 0; i < kSegments; ++i) {
            const int e = m.seg_end[i];
            // The closing slot is drawn too, with e at 0, before the loop stops. The highlight
            // pass ignores it, while the dark pass uses it for the line down the left edge and
            // along the bottom back to the last end.
            draw(prev, e);
            if (e == 0) break;
            prev = e;
        }
    };
    bevel(kShadow, [&](int prev, int e) {
        line(dc, e - 1, 0, e - 1, h + 1);
        if (e > 0) line(dc, e - 1, h, prev, h);
    });
    bevel(kHighlight, [&](int prev, int e) {
        if (e <= 0) return;
        line(dc, prev + 1, 0, prev + 1, h + 1);
        line(dc, prev, 0, e, 0);
    });
    bevel(kDark, [&](int prev, int e) {
        if (e >= w) return;
        line(dc, e, 0, e, h + 1);
        line(dc, e, h + 1, prev, h + 1);
    });

    // The title row.
    const int top = h + 2;
    const COLORREF back = active ? m_doc.ontitle : m_doc.oftitle;
    dc.SetTextColor(kTitleText);
    const int f = titleTenths / 10;
    // Centres the text by its point size plus 2: rows of 21 with 9-point text start 5 pixels below
    // the top. Rows too low for that use a fixed offset of 1.
    const int y = h > f + 2 ? top + (h - f - 2) / 2 : top + 1;
    const int bottom = top + h;
    if (big) boxText(dc, {0, top, 20, bottom}, 2, y + 1, res::LoadString(res::kStrBigRowsMark), back);
    else boxText(dc, {0, top, 20, bottom}, 3, y, res::LoadString(res::kStrSmallRowsMark), back);
    // The boxes go from left to right so that each covers the overrun of the one before. This one
    // reaches to the kind column, and the folder head and the view marker are then painted over
    // its right part.
    boxText(dc, {20, top, m.col_kind_x, bottom}, 20, y, m.head_name, back);
    if (m.subfolder_view == 1)
        boxText(dc, {m.col_folder_x, top, m.col_kind_x, bottom}, m.col_folder_x + 4, y, m.head_folder, back);
    boxText(dc, {m.col_kind_x - 14, top, m.col_kind_x, bottom}, m.col_kind_x - 9, y,
            m.subfolder_view == 1 ? ">" : "<", back);
    boxText(dc, {m.col_kind_x, top, m.col_size_x, bottom}, m.col_kind_x + 7, y, m.head_kind, back);
    boxText(dc, {m.col_size_x, top, m.col_date_x, bottom}, m.col_size_x + 2, y, m.head_size, back);
    boxText(dc, {m.col_date_x, top, w, bottom}, m.col_date_x + 12, y, m.head_date, back);

    dc.SelectPen(kShadow);
    line(dc, 0, bottom, w - 2, bottom);
    line(dc, w - 2, bottom, w - 2, top);
    dc.SelectPen(kDark);
    line(dc, 0, bottom + 1, w - 1, bottom + 1);
    line(dc, w - 1, bottom + 1, w - 1, top);
    dc.SelectPen(kHighlight);
    line(dc, 0, top, w - 2, top);
    line(dc, 0, top, 0, bottom);
    // The first separator stands before the folder column in the subfolder view, otherwise just
    // left of the view marker.
    const int separators[] = {m.subfolder_view == 1 ? m.col_folder_x : m.col_kind_x - 14, m.col_kind_x,
                              m.col_size_x, m.col_date_x};
    for (int x : separators) {
        // Each separator is three lines side by side, shadow, dark and highlight, centred on the
        // column's x.
        dc.SelectPen(kShadow);
        line(dc, x - 1, top, x - 1, bottom + 1);
        dc.SelectPen(kDark);
        line(dc, x, top, x, bottom + 1);
        dc.SelectPen(kHighlight);
        line(dc, x + 1, top, x + 1, bottom + 1);
    }
}

void CFlistView::PaintRows(DeviceContext& dc, int active) {
    FlistModel& m = m_model;
    if (m_doc.pane_switch == 1) m_doc.pane_switch = 0;
    dc.SelectFont(TakeRowFont());
    const int h = m.row_height;
    dc.SetBkMode(platform::ui::TRANSPARENT);
    m.top_index = std::clamp(m.scroll_pos, 0, std::max(m.entry_count, 0));
    const int width = m.client_width;
    const bool comparing = m_doc.cmp_state > 1;
    // The pane on the comparison's own side reads the first set of marks, the other pane the
    // second.
    const CPkdDoc::ZeroedInts& marks = m.side == m_doc.cmp_side ? m_doc.cmp_mark_a : m_doc.cmp_mark_b;
    // The count of rows is fixed and does not depend on the window height; slots past the entries
    // are filled with the background, which wipes rows left from a longer list.
    for (int k = 0; k < kRowsDrawn; ++k) {
        const int i = m.top_index + 1 + k;
        // The rows start below the path bar (h + 2) and the title row with its lower edge (h + 2):
        // with h at 20 the first is at 44 and the next at 64.
        const int y = 2 * h + 4 + k * h;
        // The slot at entry_count + 1 is still painted as a row, so the entry arrays must be
        // readable one past entry_count.
        if (i >= m.entry_count + 2) {
            dc.FillSolidRect({0, y, width, y + h}, m_doc.flback);
            continue;
        }
        const std::size_t row = static_cast<std::size_t>(i);
        std::string name = FlistModel::GetNameSlot(m.name_slots_1, i);
        if (name == "..") continue;  // the parent row is never painted
        if (m_doc.list_utf8 == 1) name = platform::utf8ToSjis(name);
        COLORREF back = m_doc.flback, text = m_doc.normal;
        const std::int64_t size = m.entry_size[row];
        // The order of the tests sets the priority: cursor or mark first, then the special sizes
        // -2 and -1, then the comparison, and only then the attributes and extension.
        if (i == m.cursor_index || m.entry_marked[row] == 1) {
            back = active ? m_doc.onselct : m_doc.ofselct;
            text = kOnSelection;
        } else if (size == -2) {
            text = m_doc.folder;
        } else if (size == -1) {
            text = m_doc.normal;  // blank rows and the drive list's user folders
        } else if (comparing) {
            // Both bounds are tested before the read; a row outside them gets -1 and so the
            // default comparison colour.
            const int mark = i < kCompareOverflow && row < marks.size() ? marks[row] : -1;
            text = compareColour(mark);
        } else {
            const int attr = m.entry_attr[row];
            const std::string ext = FlistModel::GetNameSlot(m.name_slots_3, i);
            // Tests the Windows attribute bits hidden (2), system (4) and read-only (1) in that
            // order, so a file with attributes 3 is coloured as hidden.
            text = attr & 2   ? m_doc.hiden
                   : attr & 4 ? m_doc.system
                   : attr & 1 ? m_doc.rdonly
                   : ext == "exe" || ext == "EXE" || ext == "dll" || ext == "DLL" ? m_doc.exefile
                                                                                   : m_doc.normal;
        }
        // Once the list is filled to its capacity, the last row shows the notice in place of its
        // name: with a capacity of 1000, from 1000 entries on.
        if (i == m.entry_count && m.entry_count > m.list_capacity - 1) name = res::LoadString(res::kStrDataOmitted);
        const int sizeMode = i == m.entry_count ? 2 : m.drive_list_shown;
        const std::string sizeText = FlistModel::FormatSizeText(size, sizeMode);
        const std::string dateText = FlistModel::FormatDateText(m.entry_extra[row], m.drive_list_shown);
        dc.SetTextColor(text);
        // Painted from left to right, so a long name is cut off by the next column's box.
        boxText(dc, {0, y, m.col_kind_x, y + h}, 5, y, name, back);
        if (m.subfolder_view == 1)
            boxText(dc, {m.col_folder_x, y, m.col_kind_x, y + h}, m.col_folder_x + 8, y,
                    FlistModel::GetNameSlot(m.name_slots_2, i), back);
        boxText(dc, {m.col_kind_x, y, m.col_size_x, y + h}, m.col_kind_x + 8, y,
                FlistModel::GetNameSlot(m.name_slots_3, i), back);
        boxText(dc, {m.col_size_x, y, m.col_date_x, y + h}, m.col_size_x + 8, y, sizeText, back);
        boxText(dc, {m.col_date_x, y, width, y + h}, m.col_date_x, y, dateText, back);
    }
}
