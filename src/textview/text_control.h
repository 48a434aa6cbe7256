#pragma once
// What the text pane's model asks of its window: the rich-edit control it
// fills and reads (in the control's own terms: Shift-JIS bytes, positions
// counting a double-byte character and a paragraph end as one, display
// lines) and the few window services around it (timers, captions, the
// wait cursor). CPkdView implements it over platform::ui::CRichEditCtrl;
// the model stays Qt-free.

#include "platform/win_types.h"

#include <functional>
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
    virtual int GetFirstVisibleLine() const = 0;
    virtual void LineScroll(int lines, int chars) = 0;

    // --- flags, undo, layout
    virtual bool GetModify() const = 0;
    virtual void SetModify(bool modified) = 0;
    virtual void EmptyUndoBuffer() = 0;
    virtual void SetUndoLimit(int limit) = 0;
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

    // --- find and replace
    // The bytes of the positions [from, to); to -1 is the end.
    virtual std::string GetTextRange(long from, long to) const = 0;
    // The control's own downward search for `sjis` within [from, to) (to
    // -1: the end). The match start or -1, and *matchEnd its end.
    virtual long FindText(long from, long to, std::string_view sjis, bool matchCase, bool wholeWord,
                          long* matchEnd) const = 0;

    // --- the pane window
    virtual void SetTimer(int id, int elapseMs) = 0;
    virtual void KillTimer(int id) = 0;
    virtual void SetMainCaption(std::string_view sjis) = 0;
    virtual void ShowWaitCursor(bool show) = 0;
};

}  // namespace textview
