#pragma once
// What the text pane's model asks of its window: the rich-edit control it
// fills and reads (in the control's own terms: Shift-JIS bytes, positions
// counting a double-byte character and a paragraph end as one, display
// lines) and the few window services around it (timers, captions, the
// wait cursor). CPkdView implements it over platform::ui::CRichEditCtrl;
// the model stays Qt-free.

#include "platform/print_dc.h"
#include "platform/win_types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textview {

// The character format applied to the whole text: face (Shift-JIS),
// height in twips, character set, pitch and family, colour.
struct TextFont {
    std::string face;
    int heightTwips = 240;
    int charSet = 1;
    int pitchAndFamily = 0;
    COLORREF color = 0;
};

// The paragraph format of the text set next: 32 tab stops in twips (none
// when `tabCount` is 0) and the line spacing (rule 3 at least, 4 exactly).
struct ParagraphFormat {
    bool setTabs = true;  // false: only the line spacing changes
    std::vector<int> tabs;
    int lineSpacingTwips = 0;
    int lineSpacingRule = 0;
};

// The Windows scroll codes of a scroll message (line, page, thumb, ends).
enum ScrollCode : int {
    kScrollLineUp = 0,  // up or left
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,  // the thumb let go at its place
    kScrollThumbTrack = 5,     // the thumb being dragged
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnded = 8,          // the scrolling is over
};

// The character format the pane keeps for typed text: face (Shift-JIS),
// height, colour and effects.
struct CharFormat {
    std::string face;
    int heightTwips = 240;
    COLORREF color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const CharFormat&) const = default;
};

// A change of the selection's character format: only the fields given
// change, so a selection of mixed faces and sizes keeps the rest.
struct CharFormatChange {
    std::optional<int> heightTwips;
    std::optional<std::string> face;  // Shift-JIS
    std::optional<int> charSet;
    std::optional<int> script;        // 1 superscript, -1 subscript, 0 neither
    std::optional<int> offsetTwips;   // above (+) or below (-) the baseline
};

// One row of the pane's popup menu: a command id (0 a separator) and its
// text (Shift-JIS).
struct PopupRow {
    int id = 0;
    std::string text;
};

// A stream source: fills up to `size` bytes at `out`, returns the count;
// 0 ends the stream.
using StreamSource = std::function<long(char* out, long size)>;

class TextControl {
public:
    virtual ~TextControl() = default;

    // --- text and selection
    virtual void SetWindowText(std::string_view sjis) = 0;
    virtual long GetTextLength() const = 0;
    virtual void SetSel(long cpMin, long cpMax) = 0;
    virtual void GetSel(long& cpMin, long& cpMax) const = 0;
    virtual void ReplaceSel(std::string_view sjis, bool canUndo) = 0;
    virtual void HideSelection(bool hide) = 0;
    // Reads RTF from the source, replacing the whole content or (with
    // `selection`) the selection.
    virtual void StreamInRtf(const StreamSource& source, bool selection) = 0;
    // The whole content as RTF, as the control writes it out.
    virtual std::string StreamOutRtf() const = 0;

    // --- display lines
    virtual int GetLineCount() const = 0;
    virtual int LineIndex(int line) const = 0;
    virtual long LineFromChar(long pos) const = 0;
    // The bytes of display line `line`, at most maxBytes; a paragraph's
    // last line ends in CR, a soft break reads 0x0B.
    virtual std::string GetLine(int line, int maxBytes) const = 0;
    // LineIndex and GetLine of one line in one call: the line's start, or
    // -1 before the first line and beyond the last (then `bytes` is empty). A walk over
    // neighbouring lines costs a step per line, not a lookup.
    virtual long ReadLine(int line, int maxBytes, std::string* bytes) const = 0;
    virtual int GetFirstVisibleLine() const = 0;
    virtual void LineScroll(int lines, int chars) = 0;

    // --- flags, undo, layout
    virtual bool GetModify() const = 0;
    // A number that changes with every change of the text (a load, an
    // edit, a wide-blank mark), whatever the modified flag says; a format
    // change may change it too.
    virtual unsigned long TextVersion() const = 0;
    virtual void SetModify(bool modified) = 0;
    virtual void EmptyUndoBuffer() = 0;
    virtual void SetUndoLimit(int limit) = 0;
    // Whether an edit can be undone or an undone edit done again.
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual void SetWrapToWindow(bool wrap) = 0;
    virtual bool IsWrapToWindow() const = 0;
    virtual void SetRedraw(bool redraw) = 0;
    virtual void SetAutoWordSelection(bool on) = 0;

    // --- formats
    // Applies the font to all text and makes it the format of text set next.
    virtual void SetTextFont(const TextFont& font) = 0;
    // Applies the paragraph format to the selection's paragraphs (all of
    // an empty control, so that the text set next takes it).
    virtual void SetParagraphFormat(const ParagraphFormat& format) = 0;
    // The paragraph's tab stops at position pos (32 entries, twips), and
    // whether it has none of its own (default tabs).
    virtual std::vector<int> TabStopsAt(long pos, bool* defaultTabs) const = 0;
    // The line spacing of the paragraph at pos (twips and rule).
    virtual ParagraphFormat LineSpacingAt(long pos) const = 0;
    // The character height in twips at position pos.
    virtual int CharHeightAt(long pos) const = 0;
    virtual void SetBackgroundColor(COLORREF color) = 0;
    // The text colour of [from, to).
    virtual void SetRangeColor(long from, long to, COLORREF color) = 0;
    // Underlines [from, to) or takes the underline away; whether the
    // character at pos is underlined.
    virtual void SetRangeUnderline(long from, long to, bool underline) = 0;
    virtual bool UnderlinedAt(long pos) const = 0;
    // Lays the whole text out again through a cut and paste, keeping what
    // the clipboard held.
    virtual void RelayoutWholeText() = 0;
    // Shows (true) or hides the full-width blanks of [from, to) as a box
    // mark; `singleByte` marks blanks as 0x7F instead. Only marks this call
    // made are turned back, never a mark the text itself holds.
    virtual void MarkWideBlanks(long from, long to, bool show, bool singleByte) = 0;

    // --- default processing: what the control does itself with an input
    // the pane passes on
    // The control's own handling of key vk: caret and selection movement,
    // editing keys, Insert's overwrite mode. A key from the keyboard is
    // handled as it came; a key the pane makes up (the wheel, a drag) is
    // handled with these modifiers, Shift extending the selection.
    virtual void DefaultKeyDown(unsigned vk, bool shift, bool ctrl) = 0;

    // --- the keyboard's and the right button's other needs
    // The control's own handling of one typed Shift-JIS byte (a double-byte
    // character comes as its lead byte, then its trail byte) or control
    // character (Backspace 8, Tab 9, Enter 13), as an input method's
    // committed text comes too; insert or overwrite as the control's mode is.
    virtual void DefaultChar(unsigned ch) = 0;
    // The format of the selection's first character (with nothing selected,
    // the one text typed at the caret takes), and that format given to the
    // selection.
    virtual CharFormat GetSelectionCharFormat() const = 0;
    virtual void SetSelectionCharFormat(const CharFormat& format) = 0;
    virtual void ChangeSelectionCharFormat(const CharFormatChange& change) = 0;
    // The vertical offset of the selection's first character, in twips.
    virtual int SelectionOffsetTwips() const = 0;
    // The bytes of positions [from, to); to -1 is the end.
    virtual std::string GetTextRange(long from, long to) const = 0;
    // The control's edit commands by their framework ids (cut, copy,
    // paste, select all, undo, redo); false for any other id.
    virtual bool EditCommand(int id) = 0;
    // Shows the popup menu at a screen point; the chosen id, 0 for none.
    virtual int TrackPopupMenu(const std::vector<PopupRow>& rows, POINT screen) = 0;

    // --- find and replace
    // The control's own downward search for `sjis` within [from, to) (to
    // -1: the end). The match start or -1, and *matchEnd its end.
    virtual long FindText(long from, long to, std::string_view sjis, bool matchCase, bool wholeWord,
                          long* matchEnd) const = 0;

    // --- the pane window
    virtual void SetTimer(int id, int elapseMs) = 0;
    virtual void KillTimer(int id) = 0;
    virtual void SetMainCaption(std::string_view sjis) = 0;
    virtual void ShowWaitCursor(bool show) = 0;

    // --- the mouse in the pane
    // Client pixel position (the control's client area) of the top left of
    // position pos, for any position up to and including the end.
    virtual POINT PosFromChar(long pos) const = 0;
    // The control's client rectangle.
    virtual RECT ControlClientRect() const = 0;
    // The control's client area and the main window, in screen pixels; the
    // rectangle of status-bar pane `pane` in status-bar pixels (empty when
    // there is no such pane).
    virtual RECT PaneScreenRect() const = 0;
    virtual RECT FrameScreenRect() const = 0;
    virtual RECT StatusItemRect(int pane) const = 0;
    // Scroll positions in pixels; the limit is the content's extent, 101
    // on an axis that cannot scroll.
    virtual int ScrollPosition(bool vertical) const = 0;
    virtual void SetScrollPosition(bool vertical, int pos) = 0;
    virtual int ScrollLimit(bool vertical) const = 0;
    // The control's own handling of a scroll message (ScrollCode, and the
    // position of a thumb code).
    virtual void Scroll(bool vertical, int code, int pos) = 0;
    // Mouse events go to the pane while it holds the capture, also from
    // outside it.
    virtual void SetMouseCapture(bool capture) = 0;
    // Shows cursor `id` (platform/cursor_id.h) until the pointer moves on.
    virtual void SetPaneCursor(int id) = 0;
    // The control's own handling of the mouse event being handled: it
    // places the caret or selects.
    virtual void DefaultMouseEvent() = 0;
    // A left click at the client point as the mouse makes one (button
    // down, then up), through the pane's own mouse handling; a click on a
    // picture of the text selects it. A control without a window does
    // nothing.
    virtual void SimulateLeftClick(POINT point) { (void)point; }

    // --- pictures in the text
    // A packed device-independent bitmap (header, colour table, rows) put
    // in at the caret as one picture, replacing the selection; false when
    // it is no picture.
    virtual bool InsertDib(std::string_view dib) { return (void)dib, false; }
    // The control copies its selection to the clipboard; the
    // device-independent bitmap the clipboard then holds (packed), empty
    // when it holds none.
    virtual std::string CopySelectionPicture() { return {}; }
    // The background colour of [from, to), and of the character at pos.
    virtual void SetRangeBackColor(long from, long to, COLORREF color) = 0;
    virtual COLORREF BackColorAt(long pos) const = 0;

    // --- printing
    // Positions [from, to) laid out inside `rect` (twips from the page's
    // top-left; the width is the line width, so a wide rectangle keeps
    // lines unbroken) of the page `page` on the printer and printed there;
    // the first position not printed. A control that cannot print prints
    // nothing.
    virtual long PrintRange(platform::PrintDC& dc, long from, long to, const RECT& rect, const RECT& page) {
        (void)dc, (void)from, (void)rect, (void)page;
        return to;
    }
};

}  // namespace textview
