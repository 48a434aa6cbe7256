#pragma once
// The text pane's Qt-free core and command target: what the pane shows of
// the document and how. The document fills its buffers, sets view_req and
// update_mode and runs the view update; OnUpdate decides from them what
// the pane does (load text or rich text, take over a picture, ask whether
// edited content is to be saved first) and drives the rich-edit control
// through TextControl. Files by concern: text_pane_update.cpp (the update
// dispatch), text_pane_save_question.cpp, text_pane_load.cpp (the three
// load forms), text_pane_long_text.cpp (text into the control at once,
// HTML source colours, a long rich text part by part),
// text_pane_read_back.cpp (control to document),
// text_pane_timers.cpp (timers and window events), text_pane_columns.cpp
// (columns and tab conversions), text_pane_mouse.cpp and the files beside
// it (the mouse: text_pane_status_strip.cpp, text_pane_wheel.cpp,
// text_pane_block_paint.cpp, text_pane_hit_test.cpp), text_pane_find.cpp,
// text_pane_search_driver.cpp and text_pane_search_window.cpp (find and
// replace), text_pane_history.cpp (Back and Forward),
// text_pane_rule_text.cpp and text_pane_rule_rich.cpp (rule drawing),
// text_pane_block_rect.cpp (the block rectangle's commands),
// text_pane_print*.cpp (printing and its page layout),
// text_pane_overlays.cpp (the video frame and the picture markers of a
// rich text), text_pane_pick_mode.cpp (the picture put into the text
// around printing), text_pane_list_steps.cpp (the list's Back and Forward
// from here), text_pane_later.cpp (the members other work fills).
//
// Members keep the pane's own names; the pane is the only one, attached to
// the document as its third view.

#include "doc/pkd_doc.h"
#include "platform/command_target.h"
#include "platform/ui_services.h"
#include "platform/win_types.h"
#include "textview/caret_word.h"
#include "textview/column_geometry.h"
#include "textview/image_transform.h"
#include "textview/image_window.h"
#include "textview/print_host.h"
#include "textview/search_dialog_host.h"
#include "textview/search_window.h"
#include "textview/text_control.h"
#include "textview/text_pane_table.h"
#include "textview/txf_markup.h"

#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class File;
class MediaControl;
}


// The pane's timer ids besides its own repeating one (timer_base + 2).
enum TextPaneTimer : int {
    kTimerMediaMove = 10,
    kTimerVideoRepaint = 11,
    kTimerMediaPosition = 12,
    kTimerPrintPickBack = 13,
    kTimerPrintSettings = 14,
    kTimerLongText = 20,
    kTimerKeyHandOver = 21,
    kTimerOverlays = 23,
    kTimerBlockMark = 30,
    kTimerRecording = 50,
};

// The pane's pick modes (pick_mode).
enum PickMode : int {
    kPickNone = 0,
    kPickPicture = 1,
    kPickForPrint = 3,
    kPickPrintRange = 4,
};

// The background of the block rectangle's characters.
inline constexpr COLORREF kBlockColour = 0xFFE0C0;

class TextPaneModel : public platform::CommandTarget {
public:
    TextPaneModel(CPkdDoc& doc, textview::TextControl& control);

    // --- commands taken over from the frame
    // The list-display command in the text pane: with Shift held a
    // list_split of 0 to 3 becomes 4 and 10 to 13 becomes 14 (the
    // single-list side roads); without it 4 to 8 become 0 and values above
    // 13 become 10; then the frame steps.
    void OnListDisplay();
    // The jump commands here: the focus goes back to the list pane of
    // focus_side; no jump.
    void OnJumpBack();
    // Back and Forward (text_pane_history.cpp): a medium steps, a picture
    // scrolls a page sideways, an unedited text walks the text browser's
    // history, an edited one undoes or redoes.
    void OnBackUndo();
    void OnForwardRedo();
    void OnUpdateBackUndo(platform::CmdUI& cmd) const;
    void OnUpdateForwardRedo(platform::CmdUI& cmd) const;
    // The list's Back and Forward here (text_pane_list_steps.cpp): the
    // command of the list that last had the focus, run there.
    void OnListBackForward(int id);
    void OnUpdateListBackForward(platform::CmdUI& ui) const;

    // --- the view (text_pane_update.cpp)
    // First initialisation: the pane's slot 4, the document's text_slot 4,
    // the focus to list 1.
    void OnInitialUpdate();
    void OnUpdate();
    // Rich-text stream-in from the document's text buffer (mode 0 whole,
    // else the selection; mode 2 from ins_buf) between strm_pos and
    // strm_end, stopping at a zero byte.
    int StreamInDocText(int mode);

    // --- long texts and read-back (text_pane_long_text.cpp, text_pane_read_back.cpp)
    void ShowDocumentText();
    void InsertLongText();
    // 0 on success, -1 when the text cannot be read back correctly, 1 on
    // memory failure, 2 when the user cancelled.
    int SyncControlToDocument(int kind, int mode);
    void KeepEditsForReload();

    // --- timers and window events (text_pane_timers.cpp)
    // true when the id is the pane's; other ids get default processing.
    bool OnTimer(int id);
    void OnCreate();
    void OnWindowEvent();  // focus, move, show
    void OnSize();
    // A scroll bar of the control moved: `code` is the Windows scroll code
    // (0 line up ... 5 thumb track ... 8 end scroll), pos the position.
    void OnScroll(bool vertical, int code, int pos);

    // --- columns and tab conversions (text_pane_columns.cpp)
    long LineEndChar(int line) const;
    std::string GetLineToEnd(int line) const;
    int ColumnOfChar(long pos, int lineDelta);
    int CharOfColumn(int line, int col, int mode) const;
    int ExpandTabsInLine(int line, int byteIndex);
    void ExpandTabsInSelection();
    void CompressSpacesInSelection();
    void ShowWideSpaces(int show);
    void ReplaceRange(long start, long end, const std::string& text);

    // --- paging (text_pane_paging*.cpp)
    // The Next and Previous commands: a table's next or previous page of
    // records, a paged text's or dump's page of the file, else a scroll.
    void NextPage();
    void PreviousPage();
    // Reads and shows a page of shown_path: mode 2 the next, 3 the
    // previous, 0 and 1 the current page again (1 with drawing locked);
    // true when a page was shown.
    bool BuildPageIndexText(int mode);
    // The table's next (dir 1) or previous (2) page of page_lines records.
    void LoadTablePage(int dir);

    // --- view request 45
    void ToggleRichTextView();

    // --- the display commands (text_pane_display*.cpp): zoom, wrap, font,
    // vertical rules, column width, line spacing, reload, run and new
    void OnZoom(int step);
    void OnUpdateZoom(platform::CmdUI& cmd, int step);
    void OnWrap();
    void OnUpdateWrap(platform::CmdUI& cmd);
    void OnFontToggle();
    void OnUpdateFontToggle(platform::CmdUI& cmd);
    void OnVerticalRules();
    void OnUpdateVerticalRules(platform::CmdUI& cmd);
    // Step 1 advances the background preset and names it in the status
    // bar; any other step applies the current preset silently.
    void CycleBackgroundColour(int step);
    // The spreadsheet column width: original, automatic, maximum.
    void OnColumnWidthCycle();
    void OnUpdateColumnWidthCycle(platform::CmdUI& cmd);
    void OnLineSpacing();
    void OnUpdateLineSpacing(platform::CmdUI& cmd);
    void OnReload();
    void OnRun();
    void OnFileNew();
    // The selection's font in the ruler pane (text_pane_font_status.cpp):
    // mode 20 its line spacing, other modes its size, weight and face.
    void ShowFontStatus(int mode);

    // --- the keyboard, activation and the right button
    // (text_pane_key_table.cpp: the key table; text_pane_keys.cpp: key-up,
    // characters, the field and section jumps; text_pane_activate.cpp;
    // text_pane_context_menu.cpp)
    // A key that went down in the pane (vk the virtual-key code, flags bit
    // 14 set for a repeat); the wheel and a drag call it with keys of their
    // own. What the pane does not take ends in the control's default
    // processing (TextControl::DefaultKeyDown).
    void OnKeyDown(unsigned vk, unsigned repeat, unsigned flags);
    void OnKeyUp(unsigned vk, unsigned repeat, unsigned flags);
    // One typed byte or control character; typed text keeps the format the
    // caret had before it was typed.
    void OnChar(unsigned ch, unsigned repeat, unsigned flags);
    // Typed characters and an input method's text are dropped in the
    // special layout and while a medium is shown.
    bool DropsCharacters() const;
    // The frame made the pane the active view (true) or another one.
    void OnActivateView(bool activate);
    // A right click: on the status strip below the pane the media zones and
    // the repeat switch, elsewhere the popup menu (its command goes to the
    // pane's command map); point in client pixels.
    void OnRButtonDown(unsigned flags, POINT point);
    void OnRButtonUp(unsigned flags, POINT point);
    void OnSettings();

    int ctrl_held = 0;
    int rule_moved = 0;
    // Rule drawing: the stroke's column (plain text) or pixel position
    // (rich text), and whether the last vertical step erased a stroke.
    int rule_col = 0;
    int rule_erased = 0;
    int insert_mode = 1;
    int field_dir = 0;
    // Block editing is on when neither 0 nor 9.
    int block_mode = 0;
    int pane_active = 0;
    int modify_slot = 0;
    // The last click point, the reference of panning and block dragging.
    int click_x = 0;
    int click_y = 0;
    // Set by a find-next that searched; key releases and F3 clear it.
    int find_repeat = 0;

    // --- the picture display (text_pane_image.cpp)
    // The window the picture is painted into; none in a pane without one.
    void SetImageWindow(textview::ImageWindow* window) { m_imageWindow = window; }
    // Draws the pane's copy of the picture: mode 3 a new picture (fit to
    // window writes the zoom back to the document), 0 a redraw, 9 a redraw
    // that keeps the scroll position; on other content (and in mode 5) the
    // pane's path is opened again instead.
    void DrawImage(int mode);
    // The size, zoom and rotation text in the message pane; zoomFirst puts
    // the zoom first.
    void ShowImageStatus(int zoomFirst);
    // Repaints the display bitmap the pane holds (how 1 and 2).
    void BlitImage(int how);
    // The pick mode (text_pane_pick_mode.cpp), switched on and off around
    // printing: a picture is put into the text as one picture, which a
    // click at (16, 16) selects, so that the control copies it; other
    // content gets the print-range pick.
    void TogglePickMode();

    // Picture display state: the result last shown, the previous size (the
    // filler erases what it covered), the band of a tall picture, the
    // metafile divisor (99: banded display) and the last paint.
    textview::ImageStatusFacts image_status;
    int prev_img_w = 0;
    int prev_img_h = 0;
    int band_index = 0;
    int compress_div = 0;
    textview::ImagePaint image_paint;

    // --- the table view (text_pane_table_*.cpp)
    // Mode 1 finds the header row of the table copy and stores header_line;
    // mode 2 finds the known header row again. Returns its line (from 0)
    // and sets *pos to its start.
    int DetectHeaderRow(int* pos, int mode);
    // Measures the columns of the copy up to `end`: col_count, rec_last,
    // col_offset; returns the copy's length after its final line end.
    int ComputeColumnWidths(int end);
    // The table range status in the ruler pane.
    void ShowTableStatus();
    // The record and column (or line and column) in the position pane;
    // returns the shown number.
    int UpdatePositionPane(int flag);
    // The caret's line and field for the status pane; the caret line's
    // start, or -1.
    int CaretFieldPosition();
    // The follow-up of a left click after the control's own handling. The
    // double click marks a grid row or follows the word under the caret; it
    // never reaches the control.
    void AfterDefaultLButtonDown();
    bool OnLButtonDblClk();

    // Table copy, page and columns
    int rec_top = 0;
    int rec_last = 0;
    int rec_end = 0;
    int col_first = 0;
    int col_last = 0;
    int col_limit = textview::table::kMaxColumns - 1;
    int col_count = 0;
    std::vector<int> col_offset = std::vector<int>(textview::table::kMaxColumns, 0);
    int header_line = 1;
    int header_row = 0;
    int cut_note = 0;
    int table_page_pos = 0;
    int shown_len = 0;
    int at_last_page = 0;
    int cur_line = 0;
    int line_base = 0;
    int mark_count = 0;
    long sel_byte_start = 0;
    long sel_byte_end = 0;

    // Content identity and slot
    int view_kind = 0;
    int view_sub_mode = 0;
    std::string shown_path;
    std::string last_path;
    std::string display_path;
    int last_side = 0;
    int timer_base = 0;
    int slot_dirty = 0;
    int reload_pending = 0;
    int edits_pending = 0;
    int saved_modify = 0;
    long sel_start = 0;
    long sel_end = 0;

    // Text size, limits and the table copy
    int text_limit = 100000;
    int paging = 0;
    int page_step = 4000;
    std::vector<char> text_copy = std::vector<char>(1000, 0);
    int text_copy_cap = 0;
    int text_copy_len = 0;
    int read_size_max = 0;
    int read_aux_copy = 0;
    int first_part_end = 0;
    // The loaded part of a paged file (byte offsets in the file).
    long page_start = 0;
    long page_end = 0;
    // The bytes the last read-back made of the loaded part; a save moves
    // page_end by what the edits changed.
    long paged_bytes = 0;
    // Where the next page begins, and the last page once the file's lines
    // were counted.
    long page_next = 0;
    long last_page_start = 0;

    // Display settings copied with each new content
    int view_wrap = 0;
    int view_vrule = 0;
    int alt_font = 0;
    int tbl_size = 0;
    int txt_size = 0;
    int table_layout = 0;
    int rtf_view = 0;
    // The control's content was streamed in as RTF (the formatted rich text).
    bool rich_text_in_control = false;
    int save_lf = 0;

    // Character format of the last text load
    int text_height = 240;
    textview::TextFont char_format;

    // Picture and media state read by the update
    int image_state = 0;
    int timer_enabled = 0;
    bool dib_bitmap = false;
    std::vector<unsigned char> dib_bits = std::vector<unsigned char>(1000, 0);
    int dib_bits_cap = 0;
    std::vector<unsigned char> dib_info = std::vector<unsigned char>(2000, 0);
    int zoom_step = 0;
    int zoom_fine = 0;
    int turn_code = 0;
    int mirror_v = 0;
    // kPickNone, kPickPicture (kPickForPrint while a print or preview of
    // the picture runs) or kPickPrintRange.
    int pick_mode = 0;
    int macro_view = 0;
    int play_state = -1;
    std::string media_device;
    int media_length = 0;
    int media_pos = 0;
    int video_height = -1;
    int video_width = -1;
    int ab_point_a = -1;
    int ab_point_b = -1;
    int media_volume = -1;
    std::string rec_name;
    // The MCI services the window sets; null plays and records nothing.
    platform::MediaControl* media_control = nullptr;
    int refresh_pending = 0;
    int video_size_step = 5;
    int video_scroll_x = 0;
    int video_scroll_y = 0;
    int scroll_h = 0;
    int scroll_v = 0;
    int rec_seconds = 0;
    int preview_page = 1;
    ImageDisplayState image_twin;
    int pict_index = 0;
    // The four colour fields of the image twin, the pane's own.
    COLORREF twin_colors[4] = {0x01C0C1C2, 0x01F8F9FA, 0xF8F9FA, 0x010203};
    int row_marks_on = 0;
    std::vector<int> row_marks = std::vector<int>(1000, 0);
    int copy_stale = 0;
    // Per-load counters of the display commands.
    int style_step = 0;
    int font_step = 0;
    // Bits: the style (0x80) and font (0x40) cycles have applied their
    // current step once.
    int cycle_flags = 0;
    int load_counter = 0;

    // --- find and replace (text_pane_find.cpp: the commands and the dialog;
    //     text_pane_search_driver.cpp: preparation and page continuation;
    //     text_pane_search_window.cpp: the search of the control's text)
    // F3 and the framework's repeat and find commands: searches on with the
    // last search text (up while Shift is held), or opens the dialog when
    // there is none. Of two calls with nothing between them that cleared
    // find_repeat, the second only clears it.
    void FindNext();
    void OnSearchNext();
    void OnFind();
    void OnReplace();
    // Searches with the fields of the open dialog.
    void OnSearchDialogCommand();
    // Opens a new dialog; findOnly 1 shows the find part alone.
    void OpenSearchDialog(int findOnly);
    // The dialog's buttons: mode 1 find, 2 replace the selection and find
    // the next, 3 replace all; flags 1 match case, 2 whole words, 4 down.
    void FindReplace(int mode, int flags, const std::string& findText, const std::string& replaceText);
    // Prepares the pattern and searches on over the pages of a paged text
    // or table (at most 50 page loads), then tells the outcome in the
    // message pane. Returns SearchInText's result.
    int SearchDriver(int mode, int flags);
    // Searches the control's text from the selection line by line with the
    // prepared last_find: 0 when a match was selected or the user stopped,
    // -1 when the end (down) or start (up) was reached, the count of
    // replacements in mode 3 (nothing replaced when stopped), 0 when memory
    // ran out.
    int SearchInText(int mode, int flags);
    // A table's or rich text's "name:value" search looks for the value.
    void StripSearchPrefix();
    // The control's case-sensitive search of `text` in [from, to) (to -1:
    // the end): the match's position or -1.
    long FindTextInRich(long from, long to, const std::string& text) const;
    void SetSearchDialogHost(textview::SearchDialogHost* host) { m_searchDialogs = host; }

    int find_flags = 4;  // 1 match case, 2 whole words, 4 down
    std::string replace_text;
    std::string last_find;     // the prepared pattern of the last run
    std::string last_replace;  // its prepared replacement

    // The search text as entered; the framework's find command empties it.
    std::string find_text;

    // The table view's fields the column walks read.
    int field_index = 0;

    // --- the mouse in the pane (text_pane_mouse.cpp, text_pane_status_strip.cpp,
    // text_pane_wheel.cpp, text_pane_block_paint.cpp, text_pane_hit_test.cpp)
    // Points in the control's client pixels; the wheel's in screen pixels.
    void OnLButtonDown(unsigned flags, POINT point);
    void OnMouseMove(unsigned flags, POINT point);
    void OnLButtonUp(unsigned flags, POINT point);
    // Returns -1 on every path: the turn is always taken.
    int OnMouseWheel(unsigned flags, short zDelta, POINT point);
    // What a wheel turn sends to the pane itself: a scroll message or a key.
    struct WheelMessage {
        enum Kind { kNone, kVScroll, kHScroll, kKey } kind = kNone;
        unsigned code = 0;  // the scroll code or the key
        // The main area's line scroll: the text pane takes the toolbar
        // back from a focused list first.
        bool activatesText = false;
    };
    // The block rectangle's characters of lines line1..line2 between x1
    // and x2 (pixels from each line's first character) get `colour` as
    // background; dx and dy, the mouse step that asked, choose the
    // neighbours that lose it.
    void PaintBlock(int line1, int line2, int x1, int x2, int dx, int dy, COLORREF colour);
    // The frame rectangle's part under the client point: 0 none, 1 to 4
    // its corners, 5 to 8 its edges, 9 inside; shows the matching cursor.
    int HitTestShape(int x, int y);

    // The block rectangle (a negative blk_x1: none) and the lines the last
    // PaintBlock coloured (99,999 and 0: none).
    int blk_x1 = -1;
    int blk_x2 = -1;
    int blk_line1 = 0;
    int blk_line2 = 0;
    // The bounds of the rectangle cleared last.
    int blk_last_x1 = -1;
    int blk_last_x2 = -1;
    int paint_first = 99999;
    int paint_last = 0;
    // The frame rectangle in content pixels (x1, y1, x2, y2).
    int shape_rect[4] = {-1, -1, -1, -1};

    // --- printing (text_pane_print.cpp: the requests, the settings dialog
    // and the job's steps; text_pane_print_layout.cpp: the page layout;
    // text_pane_print_page.cpp: one page)
    void SetPrintHost(textview::PrintHost* host);
    // The print layout dialog; OK goes on to a preview, whose end opens
    // the dialog again.
    void OnPrintSettings();
    // The framework's steps of a print job, in the order it calls them.
    bool OnPreparePrinting(platform::CPrintInfo& info);
    void OnBeginPrinting(platform::PrintDC& dc, platform::CPrintInfo& info);
    void OnPrepareDC(platform::PrintDC& dc, platform::CPrintInfo& info);
    void OnPrint(platform::PrintDC& dc, platform::CPrintInfo& info);
    void OnEndPrinting(platform::PrintDC& dc, platform::CPrintInfo& info);
    void OnEndPrintPreview(platform::CPrintInfo& info);
    // The print dialog was cancelled: the pane as it was.
    void OnPrintCancelled();
    // Cuts the text into blocks, vertical and horizontal pages for the
    // printer (none: the printer measured last); the number of blocks.
    int ComputePageLayout(platform::PrintDC* dc);
    // The pages the layout makes, in print order.
    int PrintPageCount() const;

    // Print settings; lengths in 1/100 mm, -99 not set.
    int prt_top = -99;
    int prt_bottom = -99;
    int prt_left = -99;
    int prt_right = -99;
    int prt_head_h = -99;
    int prt_foot_h = -99;
    int prt_point = -99;
    std::string head_left, head_centre, head_right;
    std::string foot_left, foot_centre, foot_right;
    int prt_h_origin = 0;
    int prt_v_origin = 0;
    int prt_h_page = 0;
    int prt_v_page = 0;
    int prt_h_shift = 0;
    int prt_v_shift = 0;
    int print_page = 0;
    int cur_block = 0;
    int cur_entry = 0;
    int prt_margin_twips[4] = {0, 0, 0, 0};  // left, top, right, bottom
    // The page layout: page ends (kBlockEnd marks a block's last), page
    // tops in pixels, per block its widest line (1/100 mm), its vertical
    // pages and its horizontal pages (entry 0 the count of those after the
    // first, then their left edges in 1/100 mm).
    std::vector<long> page_ends;
    std::vector<int> page_tops;
    std::vector<int> block_wide;
    std::vector<int> block_vpages;
    std::vector<std::vector<int>> hsplit;

private:
    // text_pane_caret_open.cpp: taking the word under the caret and reading
    // it as a link; text_pane_caret_follow.cpp: following it.
    void OpenCaretWord();
    textview::caret::LinkBase LinkBaseOf(const std::string& word);
    std::string ReferenceTarget(const std::string& marker, const std::string& rightOfCaret) const;
    void OpenBracketReference(const std::string& word);
    void FollowAddress(const std::string& address);
    void FollowListPath(std::string path, bool listAction);
    void SearchCaretWord(std::string text);
    // Remembers the pane's position (slot x 100,000 + first visible line)
    // with history entry `index`.
    void RememberPanePosition(int index);

    // text_pane_table_columns.cpp: the table page built again after
    // `move` changed its records or columns; the column steps of Back and
    // Forward on a table grid.
    void RebuildTablePage(const std::function<void()>& move);
    bool ShowsTableGrid() const;
    void StepTableColumns(bool forward);
    // text_pane_history.cpp: the steps of Back and Forward.
    void AddHistoryCommands();
    // text_pane_list_steps.cpp
    void AddListStepCommands();
    int FocusListSide() const;
    bool ShowsSteppedPicture() const;
    void StepPicture(unsigned vk);
    void HistoryBack();
    void HistoryForward();
    // The line and the slot remembered with history entry `index` (0
    // beyond the history).
    int RememberedLine(int index) const;
    int RememberedSlot(int index) const;
    void OpenHistoryEntry(const std::string& entry);
    void CaretToPosition(const std::string& positionEntry);
    void ScrollPaneToLine(int line);
    void ShowHistoryStatus(const std::string& text);
    void ShowEntryNumber();

    // text_pane_paging*.cpp
    void AddPagingCommands();
    void PageCommand(int dir);
    // The question before leaving an edited paged text; true when paging
    // goes on.
    bool LeaveEditedPage();
    // A page of the file, with a message when the file cannot be read.
    void ShowFilePage(int mode);
    // 1 shown, 0 nothing to page here (or stopped by Esc), -1 the file
    // cannot be read.
    int ReadFilePage(int mode);
    // Counts the file's lines into rec_end and last_page_start; -1 when
    // stopped by Esc.
    int CountPagedLines(platform::File& file, std::int64_t length);
    // The page's text into the document's text buffer and the control (mode
    // above 0: with drawing locked); false when memory runs out.
    bool ShowPageText(const std::string& shown, int mode);
    // text_pane_binary_view.cpp: the pages of the hexadecimal dump and of
    // the source view, read from shown_path at rec_top 64 KB units; the
    // results as ReadFilePage's.
    int ReadDumpPage(int mode);
    int ReadSourcePage(int mode);
    // The dump's step in 64 KB units, for pages of `pageBytes` bytes.
    int DumpStepUnits(std::int64_t pageBytes) const;
    // text_pane_update.cpp
    void ViewRequest(bool* ended);
    bool CommonSteps(bool* restoreCaret);
    void LoadNewContent(bool restoreCaret);
    void CopyTableText();
    void CopyDisplaySettings();
    void AdjustTextLimit();
    // Whether new content is shown a page at a time from its file: a text
    // larger than the pane loads at once, or one cut at the read limit.
    bool ShowsByPages() const;
    void ReleasePictureBitmap(bool deleteBitmap);
    void EmptyControl();
    std::string LoadPath() const;
    std::string PathEnd() const;
    // text_pane_save_question.cpp: true when the update goes on.
    void AskToSave(const std::string& shownBefore);
    void AskToSaveText(const std::string& name);
    void AskToSaveRichText(const std::string& name);
    // Asks the question (Yes, No, Cancel) and settles the answer: Cancel
    // keeps the edits, Yes and No clear the slot's dirty bit.
    int AskSaveQuestion(const std::string& text);
    void SettleSaveAnswer(int answer);
    // `saved` after Yes wrote the edit.
    void AfterSaveAnswer(bool richBranch, bool saved);
    void CancelSave();
    // Yes saves the edit whole: text, a table (its page read back between
    // the records around it, in every layout) and a rich text shown as its
    // RTF source by reading the control back, a formatted rich text by the
    // control's RTF, a hexadecimal dump by its write-back into the file.
    // False when nothing was written: the reason was told (a picture gets
    // the cannot-save message) and the edit stays on screen, still marked
    // as changed (KeepUnsavedEdit).
    bool SaveEditedText(const std::string& name);
    // `mode` as the save core takes it (1 the question's, 3 no questions).
    bool SaveEditedRichText(const std::string& name, int mode);
    bool SayCannotSaveYet();
    void KeepUnsavedEdit();
    // Whether shown_path is a deciphered or unpacked work copy
    // ("TMP\PelkadE<n>"); the name the user knows it by: display_path
    // then, else shown_path (text_pane_activate.cpp).
    bool ShowsWorkCopy() const;
    std::string WorkName() const;
    // text_pane_save.cpp: the pane's save commands. OnSaveAs gives 0 when
    // it saved, -1 when nothing was saved.
    void AddSaveCommands();
    int OnSaveAs();
    // The save-as name asked for (the one-line input on an FTP drive, else
    // the file dialog); false on Cancel or an empty answer.
    bool AskSaveAsName(std::string& name);
    // After a save under a new name: the name is shown, its edits saved.
    void AfterSavedUnderName(const std::string& name);
    // text_pane_hex_save.cpp: the edited dump page of last_path written
    // back into the file's bytes at `path` (hex_write_back.h), through a
    // temporary that replaces the file when whole. 0 when written; 1 when
    // the file cannot be read, memory runs out or the write fails (told,
    // the file unchanged).
    int SaveHexEdit(const std::string& path);
    // text_pane_save_picture.cpp: save as of the shown picture. A PDF name
    // gets the one-page PDF: of the shown JPEG file itself when it is shown
    // as it is, else of the picture as shown; a picture name of type
    // `type` (BMP, JPEG, PNG, compressed BMP; others are refused) gets the
    // picture as shown. 0 when written, -1 when not.
    int SaveAsPdf(const std::string& name);
    int SaveAsPicture(const std::string& name, int type);
    bool ShowsJpegAsItIs() const;
    void OnSaveOverwrite();
    void OnUpdateSaveOverwrite(platform::CmdUI& c);
    void OnSaveScreenText();
    void OnSaveRtf();
    void OnUpdateSaveRtf(platform::CmdUI& c);
    std::string ActiveFolder() const;
    // text_pane_save_worker.cpp: prepares the document's text buffer from
    // the pane and runs the save core with `mode`; `form` 1 writes a
    // rich-text target as plain text. 1 when written, 0 otherwise (the
    // reason was told, the old file is whole).
    int SaveWorker(const std::string& path, int mode, int form);
    bool PrepareSavedText(const std::string& path, int form);
    // The table copy as the text to save (its field marks as TABs for a
    // ruled table saved as text); false after the memory message.
    bool CopyTableForSave(int type);
    // The control's RTF into the work file the save core copies from.
    bool StageRtf(const std::string& rtf);
    int SavePreparedText(const std::string& path, int mode);
    // text_pane_save_rtz.cpp: the compressed rich-text save command.
    void AddRtzCommands();
    void OnSaveRtz();
    void SaveRtzWithPictures();
    // text_pane_load.cpp
    void LoadRichText();
    void FinishRichText();
    void TakeOverPicture();
    void LoadText(bool restoreCaret);
    void ApplyTextFont();
    void ApplyParagraphFormat();
    // true when a requested line was selected.
    bool JumpToRequestedLine();
    void ConvertTabsAfterLoad();
    void ShowLineCount();
    void FirstLineOverlayTest();
    // text_pane_long_text.cpp
    bool TidyTextBuffer();
    void InsertPart(const std::string& part);
    void InsertCanceledBanner(long at);
    // text_pane_read_back.cpp
    int ReadBackLines(int lines, bool keepBreaks, int& len);
    // text_pane_columns.cpp
    textview::TabStops TabStopsOfLine(int line, bool rich) const;
    int ColumnWidth(long samplePos, bool measuring) const;
    template <typename Convert> void ConvertLines(bool expand, Convert convert);
    void LockRedraw();
    void UnlockRedraw();
    // text_pane_mouse.cpp and the files beside it: the steps of the handlers.
    // Where a click goes after the status strip saw it: on to the pictures
    // (no medium), taken (or dropped) there, or on to the control.
    enum class StripOutcome { NoMedium, Taken, ToControl };
    StripOutcome StatusStripClick(POINT point);
    void ToggleSeparator();
    void PanPicture(POINT point);
    void PanAxis(bool vertical, int delta, int clientSize);
    void BlockClick(POINT point);
    int BlockRightEdge(int line, int x) const;
    void BlockDrag(POINT point);
    void DragByKeys(int line, int x);
    void TrackMedium(POINT point);
    // The first line whose `charOffset`-th character's top, in content
    // pixels plus `slack`, reaches content y; the line count when none does.
    int FirstLineReaching(int y, int charOffset, int slack) const;
    void CollapseSelection();
    // A scroll message to the pane itself: the control's scroll, then the
    // pane's own handler.
    void SendScroll(bool vertical, int code);
    // The wheel's message, with the wheel lock open; holdCtrl: Ctrl counts
    // as held meanwhile.
    void SendWheelMessage(const WheelMessage& message, bool holdCtrl);
    bool PicturePans() const;
    // PaintBlock's work on one line.
    struct BlockLine;
    void PaintBlockLine(const BlockLine& line, long& caret);
    // The block's part of one line: its start (-1: no such line) and end
    // (LineEndChar + 1), the positions [a, b) in the block, and the
    // paragraph's line spacing in twips.
    struct BlockSpan {
        long start = -1;
        long end = -1;
        long a = 0;
        long b = 0;
        int spacing = 0;
    };
    BlockSpan BlockSpanOfLine(int line, int x1, int x2) const;
    // text_pane_block_rect.cpp: the block rectangle's highlight given
    // (paint) or taken back, by the characters' own backgrounds.
    void PaintOrClearBlock(bool paint);

    // text_pane_image_save.cpp: the picture as shown saved in a format
    // code (doc::PictureFormat) to the target a doc::ShownPictureTarget
    // names; nothing is written on a cancelled dialog, a refused
    // overwrite, a target of no picture type ("File eror"), a marked BMP
    // extension (string 338) or no shown picture (string 334). A PDF
    // target becomes the one-page PDF of the picture as a JPEG. True when
    // a file was written.
    bool SaveShownImage(int code, int mode);
    // The shown picture as a JPEG work file in `code`, wrapped into the
    // one-page PDF at pdfPath; false when nothing was written.
    bool SaveShownAsPdf(const std::string& pdfPath, int code);
    // The shown picture written to `target` in `code` (or the code its
    // type asks for); its header as shown into `shown` when given. False
    // when nothing was written (the reason shown).
    bool WriteShownPicture(const std::string& target, int code, BITMAPINFOHEADER* shown);
    // The target by mode: the save dialog's choice (false when cancelled,
    // empty or refused) or the fixed path of a picture type.
    bool ShownImageTarget(int code, int mode, std::string& target);

    // text_pane_metafile.cpp: plays the metafile at `path` (an enhanced
    // one when the name ends "emf" in lower case, else a Windows one) into
    // the document image at its computed size, halved or divided by 8 past
    // 20 and 40 million pixels (the divisor in compress_div), scaled by the
    // zoom step while Ctrl is held (zoom_step and img_zoom then 5). false:
    // nothing was drawn (a file that cannot be read; no memory, string 152).
    bool RenderMetafile(const std::string& path, int request);
    bool PlayMetafile(const std::string& path);
    // text_pane_later.cpp: the members other work fills. Until then each
    // does nothing visible (the page index reports that it showed nothing).
    void RunPrintRequest();
    std::string TextSaveName(const std::string& path) const;
    void ApplyBackgroundPreset();
    // text_pane_txf_read.cpp: the trailer of a formatted text applied to
    // the control and cut from it.
    void ApplyTxfMarkup();
    struct TxfReading;
    // The control line that holds the trailer mark "@%" alone; -1 for none.
    int TxfTrailerLine() const;
    void ApplyTxfBaseFont(const std::string& written);
    void ApplyTxfRecord(const textview::txf::Record& r, TxfReading& reading);
    void ApplyTxfDefaults(const textview::txf::Record& r, TxfReading& reading);
    // The record's colour (none: kept), background, size, face and styles
    // given to [start, end) (end -1: the whole text).
    void ApplyTxfRun(long start, long end, const textview::txf::Record& r, std::optional<COLORREF> colour,
                     const TxfReading& reading);
    void NoteTxfSpacing(const textview::txf::Record& r, int line, TxfReading& reading);
    void ApplyTxfSpacing(int first, int last, int value, int offset);
    void ColourHtmlSource();
    // text_pane_txf_write.cpp: the trailer of the control's formats for a
    // formatted-text save.
    std::string WriteTxfMarkup();
    struct TxfLook;
    struct TxfWriting;
    std::string TxfBaseFontEntry() const;
    static textview::txf::Record TxfColourRecord(COLORREF colour, const std::string& tag);
    int TxfSpacingValue(long pos) const;
    TxfLook TxfLookAt(long pos) const;
    void WriteTxfLineRuns(int line, long start, long end, TxfWriting& w);
    void AddTxfRun(int line, long column, long length, bool wholeLine, const TxfLook& look, TxfWriting& w);
    // The font code of a face: "__" the base face, a built-in code, or "F"
    // and its slot in the table (added while there is room).
    std::string TxfFontCode(const std::string& face, TxfWriting& w) const;
    // The shown table page read back as comma-separated text (mode 2: and
    // as the new table copy); 0, 1 when memory ran out, -1 for the grid
    // style, which is not read back (text_pane_table_read_back.cpp).
    int ReadBackTablePage(int mode);
    void PaintOverlays(int mode);
    // text_pane_media*.cpp: the media player and the wave recorder. One
    // dispatcher takes every media operation as a code (fromUser: a user
    // code mapped by the play state first); 0, or -1 when op 9 finds the
    // medium already open.
    int MediaCommand(int op, int fromUser);
    // The state, position, volume and size texts in the message pane and
    // the 31-character progress bar in the ruler pane.
    void ShowMediaStatus(int pos, int length);
    void MediaPositionTick();
    int MapUserMediaCode(int op, bool* closedByDocument);
    void CloseMedium(const std::string& name);
    int OpenMedium(const std::string& name, int kind);
    std::string StepWhilePaused(int op, const std::string& name, int kind, bool* positionKnown);
    std::string SeekMedium(int* op, const std::string& name, int kind);
    void ChangeMediaVolume(int op, int kind);
    void PlaceVideo(int op, const std::string& name);
    void ShowMediaError(int code);
    void VideoRepaint();
    void StartMediaRefresh(int which, int delayMs);
    void MoveFrameForRepaint();
    void ReopenPrintSettings();
    void BlockCommand(char key);
    void ToggleRecording();
    // 1 starts a recording, 0 stops and saves it, 2 pauses or resumes; the
    // MCI result, or the message box's answer after a failure.
    int RecordWave(int mode);
    void DrawRuleText(unsigned key);
    void DrawRuleRich(unsigned key);
    // text_pane_rule_rich.cpp: the steps of rich-text rule drawing. The x
    // of a position counts the horizontal scroll.
    int RuleX(long pos) const;
    bool IsThinLine(int line) const;
    // c ('_' on black, else on the text background) put in at pos, or in
    // place of the character there.
    void PutRuleCharacter(long pos, char c, bool replace);
    void SetRangeHeight(long from, long to, int twips);
    void RuleRichAlong(bool right, int line);
    void RuleRichAcross(bool down);
    // text_pane_rule_text.cpp: the steps of plain-text rule drawing.
    void RuleAlongLine(bool right);
    void RuleAcrossLines(bool down);
    std::string DashesOverTab(long p) const;
    void PadLineToColumn(int line, int col);
    // text_pane_display*.cpp: the steps of the display commands.
    void AddDisplayCommands();
    void AddRuleCommands();
    void AddFileCommands();
    bool HasSelection() const;
    bool ShowsSpreadsheet() const;
    // Rich text shown formatted, a formatted text or a selection, shown by
    // kind: the commands work on the selection's format.
    bool InFormattedScope() const;
    // Shows the document's text again with the pane's own settings.
    void RebuildPane();
    // One step of a size index within 0 to 11; false at the end.
    static bool StepSizeIndex(int& index, int step);
    void ZoomPicture(int step);
    void ZoomSelection(int step);
    void StepImageRotation();
    void StepFontCycle();
    void ToggleTableRules();
    void ReopenWithDocumentRules();
    void SetSelectionSpacing(int twips);
    void SizeLeadingBlanks(int twips);
    void OnPrintLeftEdge();
    // text_pane_overlays.cpp: the picture markers of a rich text.
    // Picture table entry n - 1 of the markers of picture n: its start
    // (left -1: none) and far corner in pixels from the text's first
    // character, and whether it shows at its own size.
    struct MarkedPicture {
        int left = -1;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool ownSize = false;
    };
    void PaintFrameRectangle();
    void ScanPictureMarkers();
    std::string PictureFolder() const;
    void ConvertMarkedJpegs(const std::string& folder);
    void PlaceMarkedPictures(const std::string& folder);
    std::vector<MarkedPicture> m_markedPictures;
    // text_pane_print*.cpp: the steps of printing.
    void AddPrintCommands();
    bool CanPrint() const { return m_printHost != nullptr; }
    // The pick mode a print of a picture switched on, switched off.
    void EndPrintPick();
    void ResolvePrintSettings();
    // The marker lines' marks made tiny for a print, and back.
    int ShrinkMarkerLines();
    void RestoreMarkerLines();
    // The printer's dots an inch, its page in device units (the width
    // 984/1000 of the paper's) and its printable area in 1/100 mm (PW,
    // PH) and in device units.
    struct PrintGeometry {
        int dpiX = 96;
        int dpiY = 96;
        int pageWidth = 0;
        int pageHeight = 0;
        int paperWidth = 0;
        int width = 1;
        int height = 1;
        RECT text{};
    };
    PrintGeometry MeasurePrinter(platform::PrintDC& dc) const;
    // The block, horizontal page and page-end entry of a text page.
    bool LocateTextPage(int page, int* block, int* strip, int* entry) const;
    void PrintTextPage(platform::PrintDC& dc, platform::CPrintInfo& info, const PrintGeometry& g);
    void PrintPicturePage(platform::PrintDC& dc, platform::CPrintInfo& info, const PrintGeometry& g);
    void MaskOutsideText(platform::PrintDC& dc, const PrintGeometry& g, bool shifted);
    void PrintBands(platform::PrintDC& dc, const PrintGeometry& g, int page);
    std::vector<int> TableStrips(int firstLine, int lastLine, int width) const;
    std::vector<int> WidthStrips(int wide, int width) const;
    // text_pane_key_table.cpp, text_pane_keys.cpp: the steps of the key
    // table. Each returns true when it consumed the key.
    // The control's edit commands, the settings command and the popup
    // menu's print shift in the pane's command map.
    void AddKeyCommands();
    bool MediaKey(unsigned vk);
    bool HeldOrFunctionKey(unsigned vk);
    bool CtrlKey(unsigned vk, int keyClass);
    bool SectionJump(bool down);
    bool ScrollPictureByArrow(unsigned vk, int keyClass);
    void AfterDefaultKey(int keyClass);
    void FieldJump(bool forward);
    // The format typed text gets back, read before its first byte.
    textview::CharFormat m_typedFormat;
    bool m_leadByteTyped = false;
    void StepListLayout();
    // The caret to the start (end) of its line.
    void CaretToLineEnd(bool end);
    // text_pane_activate.cpp
    void RunPendingNavigation();
    void ActivatePane();
    void ShowPaneCaption();
    void ClearMediaStatus();
    // text_pane_context_menu.cpp: a click on the status strip works its
    // zones; true when the click opens the menu instead.
    bool StripWantsMenu(POINT point);
    void ShowPopupMenu(POINT point);
    // text_pane_table_*.cpp: the table copy and page of the update, the
    // header colour and row marks of a shown page, the row marking.
    void BuildTablePage();
    textview::table::PageRequest TablePageRequest() const;
    // Whether the control shows the whole table field for field, so that
    // its lines read back are the table: no record, column or part of a
    // field left out.
    bool TableWhollyShown() const;
    // text_pane_table_read_back.cpp: the rows of the page from the table
    // copy's offset `pos` (the page ends at pageEnd), and one row's fields;
    // WriteTableRow gives the row's TAB count.
    struct TableOut;
    void ReadBackTableRows(std::string_view copy, std::size_t pos, std::size_t pageEnd, int mode, TableOut& out);
    int WriteTableRow(std::string_view row, bool quoting, TableOut& out);
    void CopyTableForPages();
    void ColourTablePage();
    void ToggleRowMark();
    // The update of the media kinds: true when the update ends there.
    bool HandleMediaUpdate();
    // text_pane_image.cpp
    void RedrawAsContent(int mode);
    textview::ImageSwitches CurrentImageSwitches() const;
    void FitImageToWindow(int mode, const BITMAPINFOHEADER& header);
    // Builds the display bitmap of the result and paints it (how 0 first
    // display, 3 redraw).
    void BlitImage(int how, std::span<const unsigned char> bits, const BitmapInfo& info);
    void WriteImageFiller(const BITMAPINFOHEADER& header, bool first);
    // The filler's first line for a picture `width` pixels wide: its
    // blanks (`extra` more than the width needs) and the end mark; the end
    // mark alone.
    std::string FillerLine(int width, int extra) const;
    std::string FillerEnd() const;
    // text_pane_pick_mode.cpp: whether a picture is shown in the pick mode,
    // and the picture put into the text at its start, its top rows only
    // when it is very tall.
    bool PicksPicture() const;
    void PasteImageIntoText(std::span<const unsigned char> bits, const BitmapInfo& info);
    bool m_pickRedraw = false;  // the pick mode's redraw: no new status text
    // The rows of the band shown, after the whole picture could not be
    // made into a display bitmap; false when no band could either.
    bool ShowImageBand(std::span<const unsigned char> bits, const BitmapInfo& info, int& shownRows);
    void AfterFirstImageDisplay();
    // String `id` in the control in place of a picture: no display bitmap
    // is kept or repainted.
    void ShowMessageForPicture(int id);
    // A picture kind that gave no picture (no reader or renderer for its
    // form yet, or a file its reader refused): the message, and the pane's
    // copy of the earlier picture dropped so that nothing draws it again.
    void ShowPictureNotShownYet();

    // text_pane_find.cpp, text_pane_search_*.cpp
    void AddFindCommands();
    // The jump to the next (down) or previous marked table row.
    void JumpToMarkedRow(bool down);
    // One step of the page loop: the next (down) or previous page with the
    // caret at its start or end; false at the last or first page, where
    // *n becomes 100.
    bool TurnSearchPage(bool down, int* n);
    bool AtLastSearchPage() const;
    bool AtFirstSearchPage() const;
    // The replace-all paths: the rich-text view's replace of each match by
    // the control, and the one replace of the whole text.
    int ReplaceAllInRichText(int flags);
    int ReplaceAllInText(std::string pattern, int options);
    // Replaces the selection's hits (mode 2); false when memory ran out.
    bool ReplaceInSelection(const std::string& pattern, int options, bool down);
    // The line search of SearchInText from the selection on: 0 a match
    // was selected or the user stopped, -1 none up to the text's end.
    struct WindowSearch;
    int SearchLines(WindowSearch& run);
    // The first window: the rest of the selection's line (down) or its
    // part before the selection (up); the caret goes to its far end.
    std::string FirstWindow(const WindowSearch& run, int line, long s, long e, long* windowStart);
    // Line `line` to its paragraph end, with the next line after CR LF
    // for a pattern that holds a line end; *windowStart the line's start.
    std::string LineWindow(const WindowSearch& run, int line, long* windowStart) const;
    // Selects the window's match nearest in the search direction.
    bool SearchWindow(WindowSearch& run, long windowStart, const std::string& window);
    // The progress line and the Esc poll; true when the user stopped.
    bool PollSearchStop(int line);
    // Whether the control's first 30 lines are those of the document's
    // text, so that its offsets can stand for control positions.
    bool HeadLinesAgree(WindowSearch& run) const;
    // The document-text jump from line `line`: the line to go on from, or
    // -1 without a match.
    int JumpInDocumentText(const WindowSearch& run, int line);
    // The control line that byte `hit` of the document's text lies in,
    // from line `line`, which begins at byte lineOffset.
    int LineOfDocumentOffset(std::string_view own, int line, std::size_t lineOffset, std::size_t hit) const;
    void SayOutOfMemory(const char* where);

    CPkdDoc& m_doc;
    textview::TextControl& m_control;
    textview::ImageWindow* m_imageWindow = nullptr;
    textview::SearchDialogHost* m_searchDialogs = nullptr;
    textview::PrintHost* m_printHost = nullptr;
    // The printable width and height of the printer measured last (1/100
    // mm): A4 with 20 mm margins until a printer was measured.
    int m_printWidth = 16664;
    int m_printHeight = 25700;
    // The print dialog's last page, which the page maps never raise.
    unsigned m_dialogLastPage = platform::CPrintInfo::kOpenEnd;
    // The marker marks made tiny: their range and their format before.
    struct ShrunkMark {
        long from;
        long to;
        textview::CharFormat format;
    };
    std::vector<ShrunkMark> m_shrunkMarks;
    // The line breaks of the document's text found by document-text jumps,
    // kept for the next jump while the text and the control's text stay.
    textview::search::LineBreakIndex m_documentBreaks;
};
