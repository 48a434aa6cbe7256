#pragma once
// A headless stand-in for the text pane's rich-edit control, so that the
// pane's model runs without a window. It keeps the text as the control
// counts it and records the window services it is asked for.
//
// Where the model relies on the control, it behaves as the control does:
// - Text crosses in Shift-JIS (CP932) bytes. A double-byte character, a
//   paragraph end and a soft line break (0x0B) are one position each; CR
//   LF, CR or LF put in become one paragraph end, which reads as CR; a NUL
//   ends the text put in.
// - SetSel(0, -1) selects all, a cpMin of -1 collapses the selection at
//   the caret, a range past the end is clamped; the caret is the cpMax
//   end. Setting a range's colour or underline leaves it selected.
// - Lines are display lines: a paragraph, cut after each soft break (the
//   break belongs to the line before it). The window is wide enough for
//   every line, so wrapping to it breaks none; `visibleLines` lines show.
// - Every change of text or format sets the modify flag, the model's own
//   too; only SetModify clears it.
// - Formats set while the control is empty are those of the text set
//   next; text put in takes the format of the character before it and
//   new paragraphs that of the paragraph they split.
// - RTF comes in through the system's RTF parser: text, tabs, line breaks
//   and paragraphs with their tab stops, a table row as one paragraph with
//   TABs between its cells, a picture as one position reading "?";
//   input that is no RTF comes in as text. RTF goes out as the text alone
//   in one font (no colours, underlines or paragraph formats).
// - Default key processing moves the caret as the control does, in
//   positions: Left and Right one position, Up and Down one line keeping
//   the position in the line, Home and End to the line's ends (with Ctrl
//   the text's), PgUp and PgDn `visibleLines` lines, Shift extending the
//   selection (an arrow without it collapses a selection at its end in
//   the arrow's direction); the view follows the caret. Ctrl with Left or Right moves
//   one position (the fake knows no words). Delete and Backspace delete,
//   Insert toggles overwrite mode. Default character processing types a
//   byte (a double-byte character once its trail byte came), overwriting
//   the character at the caret (never a line end) in overwrite mode;
//   Backspace deletes, Tab and Enter type.
// - A vertical scroll action scrolls a line or `visibleLines`; the edit
//   commands work on a clipboard of its own (undo is only recorded).
// - A character format keeps the colour, height and underline the fake
//   knows; the face and the other effects are not kept.

#include "platform/status_pane.h"
#include "platform/win_types.h"
#include "textview/text_control.h"

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace test {

class FakeTextControl : public textview::TextControl {
public:
    FakeTextControl();

    // --- textview::TextControl
    void SetWindowText(std::string_view sjis) override;
    long GetTextLength() const override { return static_cast<long>(m_chars.size()); }
    void SetSel(long cpMin, long cpMax) override;
    void GetSel(long& cpMin, long& cpMax) const override;
    void ReplaceSel(std::string_view sjis, bool canUndo) override;
    void HideSelection(bool hide) override { selectionHidden = hide; }
    void StreamInRtf(const textview::StreamSource& source, bool selection) override;
    std::string StreamOutRtf() const override;
    int GetLineCount() const override { return static_cast<int>(LineStarts().size()); }
    int LineIndex(int line) const override;
    long LineFromChar(long pos) const override;
    std::string GetLine(int line, int maxBytes) const override;
    long ReadLine(int line, int maxBytes, std::string* bytes) const override;
    unsigned long TextVersion() const override { return m_textVersion; }
    int GetFirstVisibleLine() const override { return m_firstVisible; }
    void LineScroll(int lines, int chars) override;
    bool GetModify() const override { return m_modified; }
    void SetModify(bool modified) override { m_modified = modified; }
    void EmptyUndoBuffer() override {}
    void SetUndoLimit(int limit) override { undoLimit = limit; }
    bool CanUndo() const override { return false; }
    bool CanRedo() const override { return false; }
    void SetWrapToWindow(bool wrap) override { m_wrap = wrap; }
    bool IsWrapToWindow() const override { return m_wrap; }
    void SetRedraw(bool redraw) override { redrawOn = redraw; }
    void SetAutoWordSelection(bool on) override { autoWordSelection = on; }
    void SetTextFont(const textview::TextFont& font) override;
    void SetParagraphFormat(const textview::ParagraphFormat& format) override;
    std::vector<int> TabStopsAt(long pos, bool* defaultTabs) const override;
    textview::ParagraphFormat LineSpacingAt(long pos) const override;
    int CharHeightAt(long pos) const override;
    void SetBackgroundColor(COLORREF color) override { background = color; }
    void SetRangeColor(long from, long to, COLORREF color) override;
    void SetRangeUnderline(long from, long to, bool underline) override;
    bool UnderlinedAt(long pos) const override;
    void RelayoutWholeText() override;
    void MarkWideBlanks(long from, long to, bool show, bool singleByte) override;
    void DefaultKeyDown(unsigned vk, bool shift, bool ctrl) override;
    void DefaultChar(unsigned ch) override;
    textview::CharFormat GetSelectionCharFormat() const override;
    void SetSelectionCharFormat(const textview::CharFormat& format) override;
    // Keeps the height of a change; the other fields have no form here.
    void ChangeSelectionCharFormat(const textview::CharFormatChange& change) override;
    int SelectionOffsetTwips() const override { return 0; }
    std::string GetTextRange(long from, long to) const override;
    bool EditCommand(int id) override;
    int TrackPopupMenu(const std::vector<textview::PopupRow>& rows, POINT screen) override;
    // As the control's search: at character starts, ASCII letters in either
    // case without matchCase, a whole word bounded by no letter, digit,
    // '_' or double-byte character.
    long FindText(long from, long to, std::string_view sjis, bool matchCase, bool wholeWord,
                  long* matchEnd) const override;
    void SetTimer(int id, int elapseMs) override { timers[id] = elapseMs; }
    void KillTimer(int id) override { timers.erase(id); }
    void SetMainCaption(std::string_view sjis) override { captions.emplace_back(sjis); }
    void ShowWaitCursor(bool show) override { waitCursors += show ? 1 : -1; }
    // The mouse: a fixed grid of kCharWidth per byte and kLineHeight per
    // line from the client's top left, moved by the scroll positions.
    POINT PosFromChar(long pos) const override;
    RECT ControlClientRect() const override { return client; }
    RECT PaneScreenRect() const override { return paneOnScreen; }
    RECT FrameScreenRect() const override { return frameOnScreen; }
    RECT StatusItemRect(int pane) const override { return pane == platform::kPaneRuler ? rulerPane : RECT{}; }
    int ScrollPosition(bool vertical) const override { return scrollPos[vertical]; }
    void SetScrollPosition(bool vertical, int pos) override { scrollPos[vertical] = pos; }
    int ScrollLimit(bool vertical) const override { return scrollLimit[vertical]; }
    // Lines and pages of kLineHeight and the client's height (kCharWidth
    // and its width across), within 0..limit.
    void Scroll(bool vertical, int code, int pos) override;
    void SetMouseCapture(bool capture) override { captured = capture; }
    void SetPaneCursor(int id) override { cursor = id; }
    void DefaultMouseEvent() override { ++mouseDefaults; }
    void SetRangeBackColor(long from, long to, COLORREF color) override;
    COLORREF BackColorAt(long pos) const override;

    // --- what a test reads
    // The whole text, a paragraph end as CR.
    std::string Text() const;

    // Types the characters at the caret as the keyboard would, replacing
    // the selection.
    void Type(std::string_view sjis) { ReplaceSel(sjis, true); }

    // The window services asked for.
    std::map<int, int> timers;  // the running timers: id to period in ms
    std::vector<std::string> captions;
    int waitCursors = 0;  // shown minus taken back
    COLORREF background = 0xFFFFFF;
    bool redrawOn = true;
    bool selectionHidden = false;
    bool autoWordSelection = false;
    int undoLimit = 100;
    // The ReplaceSel calls, by whether they could be undone.
    int undoableReplaces = 0;
    int plainReplaces = 0;
    int visibleLines = 20;
    // The keys and characters handed to default processing, in order.
    std::vector<unsigned> defaultKeys;
    std::vector<unsigned> defaultChars;
    bool overwrite = false;
    // The edit commands run; the clipboard of cut, copy and paste.
    std::vector<int> editCommands;
    std::string clipboard;
    // The popup menus shown (rows and screen point) and the id the next
    // one answers.
    std::vector<std::vector<textview::PopupRow>> popups;
    POINT popupPoint{};
    int popupChoice = 0;

    static constexpr int kCharWidth = 8;
    static constexpr int kLineHeight = 20;
    RECT client{0, 0, 640, 400};
    RECT paneOnScreen{100, 100, 740, 500};
    RECT frameOnScreen{0, 0, 1000, 560};
    RECT rulerPane{400, 2, 520, 20};
    int scrollPos[2] = {0, 0};  // horizontal, vertical
    int scrollLimit[2] = {101, 101};
    struct ScrollMessage {
        bool vertical;
        int code;
        bool operator==(const ScrollMessage&) const = default;
    };
    std::vector<ScrollMessage> scrolls;
    struct Key {
        unsigned vk;
        bool shift;
        bool ctrl;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    bool captured = false;
    int cursor = 0;
    int mouseDefaults = 0;

    // One position of the text: a byte, a double-byte character (lead
    // << 8 | trail), a paragraph end (CR) or a soft break (0x0B), with its
    // format.
    struct Char {
        std::uint16_t code = 0;
        COLORREF color = 0;
        int heightTwips = 240;
        bool underline = false;
        bool wideBlankMark = false;  // put in for a blank by MarkWideBlanks
        COLORREF back = 0;
    };
    // A paragraph's own format: its tab stops (none: default tabs) and line
    // spacing.
    struct Paragraph {
        std::vector<int> tabs;
        int lineSpacingTwips = 0;
        int lineSpacingRule = 0;
    };
    // What the RTF reader gives: the positions and one paragraph format
    // per paragraph they hold (one more than their paragraph ends).
    struct Content {
        std::vector<Char> chars;
        std::vector<Paragraph> paragraphs;
    };

    // The positions of Shift-JIS text put in, in format `format`.
    static std::vector<Char> CharsOf(std::string_view sjis, const Char& format);

private:
    static bool EndsLine(const Char& c) { return c.code == '\r' || c.code == 0x0B; }
    Content ReadRtf(std::string_view rtf) const;
    // The whole content anew, as a load does: caret and view at the top.
    void Load(Content content);
    // Replaces [from, to) by `chars`, keeping the paragraph formats.
    void Replace(long from, long to, std::vector<Char> chars);
    // The format text put in at pos takes.
    Char FormatAt(long pos) const;
    // The paragraph holding pos.
    std::size_t ParagraphOf(long pos) const;
    // Marks every format of the chars of [from, to) by `apply`.
    template <typename Apply> void Format(long from, long to, Apply apply);
    const std::vector<long>& LineStarts() const;
    long Clamp(long pos) const;
    // fake_text_control_keys.cpp: the caret's target for an arrow or paging
    // key (-1 for other keys), and the view scrolled so that the caret
    // shows.
    long KeyTarget(unsigned vk, bool ctrl) const;
    void ScrollToCaret();
    void TypeBytes(std::string_view sjis);
    unsigned m_leadByte = 0;

    std::vector<Char> m_chars;
    std::vector<Paragraph> m_paragraphs{1};
    // The formats of text set next, taken while the control is empty.
    Char m_presetChar;
    Paragraph m_presetParagraph;
    textview::TextFont m_font;
    long m_anchor = 0;
    long m_caret = 0;
    int m_firstVisible = 0;
    bool m_modified = false;
    unsigned long m_textVersion = 0;
    bool m_wrap = true;
    mutable std::vector<long> m_lineStarts;
    mutable bool m_linesValid = false;
};

}  // namespace test
