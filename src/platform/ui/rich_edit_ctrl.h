#pragma once
// The rich-edit control the text pane is built on: a QTextEdit whose
// interface speaks the control's own terms.
//
// - Text crossing the interface is Shift-JIS (CP932) bytes; characters CP932
//   cannot hold come out as "?".
// - A position counts one per character: a double-byte character, a
//   paragraph end and a UTF-16 surrogate pair are one position each, and so
//   is an embedded picture. A paragraph end reads as CR (0x0D), a soft line
//   break as 0x0B; CR LF, CR or LF in text put in become one paragraph end.
// - Every line query counts display lines: a wrapped paragraph is several
//   lines, and a soft line break starts a new one.
// - Sizes in formats are twips; pixel values are at 96 dpi (twips / 15).
// - The modified flag is set by every content or format change, also by
//   the program's own; only SetModify clears it.
// - Formats set while the control is empty become the formats of the text
//   set next (SetWindowText, StreamIn of plain text).
//
// - An embedded picture is one position and reads as "?".
//
// Tables read from RTF become one paragraph per row with the cells
// separated by tabs, tab stops at the cell edges.
//
// Whole loads (SetWindowText, StreamIn without SFF_SELECTION) build a new
// QTextDocument, owned by the control, and show it in place of the old
// one, which is deleted: a document() pointer held across a load dangles.
// With wrapping on, the first line query after a load lays the text out
// down to the line it asks for (GetLineCount: all of it); without
// wrapping, lines are counted from the text.

#include "platform/ui/rich_edit_formats.h"
#include "platform/ui/rich_edit_text.h"
#include "platform/win_types.h"

#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextEdit>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QTextDocument;

namespace platform::ui {

class CRichEditCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit CRichEditCtrl(QWidget* parent = nullptr);
    ~CRichEditCtrl() override;

    // --- text -------------------------------------------------------------
    // Replaces the whole text ("" empties); not undoable, clears undo.
    void SetWindowText(std::string_view sjis);
    std::string GetWindowText() const;
    // Length in positions (the end position).
    long GetTextLength() const;
    // Length of GetWindowText() in bytes.
    long GetTextLengthBytes() const;
    // Bytes of the positions [cpMin, cpMax) (cpMax -1 = the end).
    std::string GetTextRange(long cpMin, long cpMax) const;

    // --- selection ----------------------------------------------------------
    // (0, -1) selects all; cpMin -1 collapses the selection at its end; a
    // range beyond the end is clamped. The caret is the cpMax end.
    void SetSel(long cpMin, long cpMax);
    void SetSel(const CHARRANGE& cr) { SetSel(cr.cpMin, cr.cpMax); }
    void GetSel(CHARRANGE& cr) const;
    void GetSel(long& cpMin, long& cpMax) const;
    std::string GetSelText() const;
    // Replaces the selection (or inserts at the caret) in the format of the
    // insertion point. With bCanUndo false the undo buffer is emptied, as
    // the change cannot be undone.
    void ReplaceSel(std::string_view sjis, BOOL bCanUndo = FALSE);
    // Hides or shows the selection highlight.
    void HideSelection(BOOL bHide, BOOL bPerm = FALSE);

    // --- display lines --------------------------------------------------------
    int GetLineCount() const;
    // First position of display line nLine (-1 = the caret's line); -1
    // beyond the last line.
    int LineIndex(int nLine = -1) const;
    // Length of the display line holding position nChar (-1 = the caret's),
    // without its paragraph end; -1 beyond the end.
    int LineLength(int nChar = -1) const;
    long LineFromChar(long nChar) const;  // nChar -1 = the caret
    // Copies the bytes of display line nIndex into buf, at most nMaxLength
    // and never half a double-byte character, without a NUL; a paragraph's
    // last line ends in CR. Returns the number of bytes copied.
    int GetLine(int nIndex, char* buf, int nMaxLength) const;
    std::string GetLineText(int nIndex, int nMaxLength) const;
    // LineIndex(nLine) and GetLineText(nLine, nMaxLength) in one call; -1
    // and no bytes for a line below 0 (never the caret's) or beyond the last. Unwrapped without soft breaks, a
    // line next to the one read last is reached from its block in a step.
    long ReadLine(int nLine, int nMaxLength, std::string* bytes) const;
    int GetFirstVisibleLine() const;
    // Scrolls by nLines display lines and nChars average character widths.
    void LineScroll(int nLines, int nChars = 0);
    // Client pixel position of the top left of position nChar, for any
    // position up to and including the end.
    POINT PosFromChar(long nChar) const;

    // --- scroll bars (nBar 0 horizontal, 1 vertical; pixel units) -------------
    // Scroll codes: 0 line up/left, 1 line down/right, 2 page up/left,
    // 3 page down/right, 4 thumb position, 5 thumb track, 6 top, 7 bottom,
    // 8 end scroll.
    void OnVScroll(int nSBCode, int nPos);
    void OnHScroll(int nSBCode, int nPos);
    int GetScrollPos(int nBar) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    // The whole extent 0..content size; 0..100 when the axis cannot scroll.
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;

    // --- formats --------------------------------------------------------------
    // The selection's character format; on a mixed selection the bits of
    // the mixed attributes are cleared and a mixed face reads "??". An
    // empty selection reports the insertion format. Returns dwMask.
    DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    // Applies the masked attributes to the selection (an empty selection:
    // the insertion format).
    BOOL SetSelectionCharFormat(const CHARFORMAT& cf);
    BOOL SetCharFormat(const CHARFORMAT& cf, unsigned scf);  // SCF_*
    // The format of text with none of its own, and of text set next.
    BOOL SetDefaultCharFormat(const CHARFORMAT& cf);
    DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const;
    // The paragraph format of the selection's paragraphs (mixed bits cleared).
    DWORD GetParaFormat(PARAFORMAT2& pf) const;
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    BOOL SetParaFormat(const PARAFORMAT& pf);
    // Background of the whole control; returns the previous colour.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);

    // --- find -----------------------------------------------------------------
    // Returns the match start or -1; ft.chrgText gets the match.
    long FindText(DWORD dwFlags, FINDTEXTEX& ft) const;

    // --- streams --------------------------------------------------------------
    // Reads chunks from the callback until it gives 0 bytes (a NUL byte
    // also ends the input) and puts them in as RTF or text, replacing the
    // whole content or, with SFF_SELECTION, the selection. Truncated or
    // malformed RTF is read as far as it goes. Returns positions put in.
    long StreamIn(unsigned nFormat, EDITSTREAM& es);
    // Writes the whole content (or the selection) as RTF or text (CR LF
    // paragraph ends). Returns the bytes written.
    long StreamOut(unsigned nFormat, EDITSTREAM& es);

    // --- modified flag and undo ------------------------------------------------
    BOOL GetModify() const { return m_modified; }
    // Changes with every change of the content (text or formats) and with
    // every load.
    unsigned long TextVersion() const { return m_textVersion; }
    void SetModify(BOOL bModified = TRUE) { m_modified = bModified != FALSE; }
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    BOOL Undo();
    BOOL Redo();
    // At most nLimit undo steps are kept; 0 turns undo off.
    int SetUndoLimit(int nLimit);
    void EmptyUndoBuffer();

    // --- clipboard --------------------------------------------------------------
    // Text goes as plain text and RTF; a selected picture also as an image
    // (CF_DIB). Pasting an image inserts it as one picture position.
    void Cut();
    void Copy();
    void Paste();
    // Framework edit commands (platform/framework_ids.h): copy, cut, paste,
    // select all, undo. False for other ids.
    bool OnEditCommand(int nID);

    // --- pictures -----------------------------------------------------------------
    // Inserts a picture from a packed DIB (BITMAPINFOHEADER, palette, bits)
    // at the caret, replacing the selection; false when it is no bitmap.
    bool InsertDib(const std::string& dib);

    // --- layout and options ------------------------------------------------------
    // lLineWidth 0 wraps to the window, 1 does not wrap.
    BOOL SetTargetDevice(std::nullptr_t, long lLineWidth);
    void SetWrapToWindow(bool wrap);
    bool IsWrapToWindow() const;
    // Page margins of the control, in twips (720 by default).
    RECT m_rectMargin{720, 720, 720, 720};
    // The formatting rectangle: kept for the caller; the layout width
    // follows the wrap mode.
    void GetRect(RECT& rc) const;
    void SetRect(const RECT& rc);
    DWORD SetOptions(unsigned wOp, DWORD dwFlags);
    DWORD GetOptions() const { return m_options; }

    // --- printing ------------------------------------------------------------------
    // Lays out characters fr.chrg onto fr.hdc inside fr.rc as on screen and,
    // with bDisplay, paints them. Returns the first character not printed.
    long FormatRange(const FORMATRANGE& fr, BOOL bDisplay = TRUE) const;

    // --- keys ---------------------------------------------------------------------
    // Default key processing for virtual key nVK with the given modifier
    // state (caret and selection movement, editing). Insert toggles
    // overwrite mode.
    void SendKey(int nVK, bool shift, bool ctrl);
    // Types the characters of `sjis` as the keyboard would (overwrite mode
    // honoured).
    void SendChars(std::string_view sjis);

    // --- caret and painting --------------------------------------------------------
    // A caret of our own: nWidth pixels wide, nHeight high, solid or grey.
    void CreateCaret(int nWidth, int nHeight, bool grey);
    void ShowCaret();
    void HideCaret();
    // Called after the text is painted, with a painter on the viewport.
    void SetPaintHook(std::function<void(QPainter&)> hook) { m_paintHook = std::move(hook); }
    // Redraw lock around bulk changes.
    void SetRedraw(BOOL bRedraw);

    // Qt position of position `pos`, and back.
    int toQtPos(long pos) const;
    long fromQtPos(int qtPos) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // A left click on a picture selects it (rich_edit_object_click.cpp).
    void mousePressEvent(QMouseEvent* e) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    struct LineRef {
        int block = -1;  // block number
        int line = 0;    // line inside the block's layout
        QTextBlock textBlock;
    };
    struct CaretShape {
        int width = 1;
        int height = 0;
        bool grey = false;
        bool custom = false;
        bool shown = false;
    };

    void onContentsChange(int from, int removed, int added);
    // The marks of the Qt range [from, to) of the shown document.
    rich_edit::TextMarks scanMarks(int from, int to) const;
    long textLength() const;
    QString rangeText(int qtFrom, int qtTo) const;
    QTextDocument* newDocument() const;
    // Shows `doc`, whose marks are `marks` (scanned when not given).
    void adoptDocument(QTextDocument* doc);
    void adoptDocument(QTextDocument* doc, rich_edit::TextMarks marks);
    // A whole new text (CR LF and the like already read by textIn).
    void loadText(const QString& text);
    // Soft line breaks in the Qt range [from, to).
    int softBreaksIn(int from, int to) const;
    // The picture under the viewport point, if one lies there, selected.
    void selectPictureAt(QPoint point);

    // Display-line index (rich_edit_lines.cpp).
    void invalidateLines(int fromBlock = 0);
    void ensureLinesUpTo(int blockNumber) const;
    void ensureAllLines() const;
    // Unwrapped without soft breaks: display line n is block n.
    bool oneLinePerBlock() const;
    int linesOf(const QTextBlock& block) const;
    int firstLineOfBlock(const QTextBlock& block) const;
    LineRef lineRef(int nLine) const;
    LineRef lineOfQtPos(int qtPos) const;
    struct LineSpan {
        int blockStart;  // Qt position of the line's block
        int start, end;  // the line, without a paragraph end
    };
    LineSpan lineSpanQt(const LineRef& ref) const;
    int lineTopY(int nLine) const;

    // Formats (rich_edit_char_format.cpp, rich_edit_para_format.cpp).
    void mergeIntoPreset(const QTextCharFormat& fmt);

    // Streams (rich_edit_stream.cpp).
    long streamInRtf(const std::string& data, bool selection);
    long streamInText(std::string& data, bool selection);

    long findInBlocks(DWORD dwFlags, const QString& needle, long lo, long hi, FINDTEXTEX& ft) const;
    void scrollBy(QScrollBar* bar, int nSBCode, int nPos, int lineStep);
    void setSelectionShown(bool shown);

    mutable rich_edit::SjisEncoder m_encoder;
    rich_edit::TextMarks m_marks;
    // The document's characterCount(), kept at each change: Qt walks its
    // fragment tree for it, and every position conversion needs it.
    int m_characterCount = 1;
    mutable std::vector<int> m_blockFirstLine;  // per block, then the total
    // The line ReadLine read last, its block and the block's Qt position,
    // while the text and the wrapping stay (line -1: none).
    struct LineStep {
        int line = -1;
        QTextBlock block;
        int qtPos = 0;
    };
    mutable LineStep m_lineStep;
    mutable int m_linesValid = 0;               // blocks with a valid entry
    QTextCharFormat m_presetChar;
    QTextBlockFormat m_presetBlock;
    QTextCharFormat m_defaultChar;
    bool m_modified = false;
    unsigned long m_textVersion = 0;
    int m_undoLimit = 100;
    int m_undoDepth = 0;
    int m_redoDepth = 0;
    DWORD m_options = 0;
    RECT m_formatRect;
    bool m_formatRectSet = false;
    bool m_selectionHidden = false;
    QPalette m_shownPalette;
    CaretShape m_caret;
    std::function<void(QPainter&)> m_paintHook;
};

}  // namespace platform::ui
