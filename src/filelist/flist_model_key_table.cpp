// The list's key table: each cursor, letter and function key with the menu
// command it stands for or, where it has none or its action depends on what
// is shown, a handler of its own. A key with a command runs it through the
// list's, the document's and then the frame's command map, so it does
// nothing while the command's menu item is disabled.
#include "filelist/flist_model.h"

#include "convert/file_kind.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "platform/frame_window.h"
#include "platform/vk_codes.h"
#include "res/command_ids.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// The rows Page Down and Page Up move: a screen less one, at least 3.
int pageRows(int clientHeight, int rowHeight) {
    // A client height of 400 with rows of 20 gives 19. A page under 3 rows, or a row height of 0,
    // gives 5 instead.
    const int page = rowHeight > 0 ? clientHeight / rowHeight - 1 : 0;
    return page < 3 ? 5 : page;
}

}  // namespace

// Looks the key up in a constant table and runs either its command or its handler. The handlers
// are lambdas without captures, so they convert to plain function pointers and receive the list
// and the key as arguments.
void FlistModel::RunTableKey(unsigned nChar) {
    using namespace platform;
    using Handler = void (*)(FlistModel&, unsigned key);
    struct Key {
        unsigned key;
        int command;  // 0: the handler runs
        Handler handler;
    };
    // Turns a digit into its jump slot: '4' gives 14 and '9' gives 19.
    constexpr Handler jump = [](FlistModel& m, unsigned key) { m.DoJump(11 + static_cast<int>(key - '1')); };
    static constexpr Key kKeys[] = {
        {VK_DOWN, 0,
         [](FlistModel& m, unsigned key) {
             // The last row is empty, so with 10 rows the last entry is row 8. Down from row 8
             // still passes this test and reaches row 9, and CursorTail then sets the cursor back
             // to 8.
             if (m.cursor_index > m.entry_count - 2) return;
             m.line_step = 1;
             m.MoveCursorByKey(key, m.cursor_index + 1);
         }},
        {VK_UP, 0,
         [](FlistModel& m, unsigned key) {
             if (m.cursor_index == 0) return;
             m.line_step = 1;
             m.MoveCursorByKey(key, m.cursor_index - 1);
         }},
        {VK_NEXT, 0,
         [](FlistModel& m, unsigned key) {
             if (m.cursor_index > m.entry_count - 2) return;
             const int page = pageRows(m.client_height, m.row_height);
             // The move is capped at the empty last row, which CursorTail turns into the entry
             // above it: with 10 rows, cursor 5 and a page of 19, the cursor goes to 9 and ends on
             // 8.
             m.MoveCursorByKey(key, std::min(m.cursor_index + page, m.entry_count - 1));
         }},
        {VK_PRIOR, 0,
         [](FlistModel& m, unsigned key) {
             if (m.cursor_index == 0) return;
             // Capped at row 0, from which CursorTail moves the cursor on to row 1.
             m.MoveCursorByKey(key, std::max(m.cursor_index - pageRows(m.client_height, m.row_height), 0));
         }},
        {VK_HOME, 0, [](FlistModel& m, unsigned key) { m.MoveCursorByKey(key, 0); }},
        {VK_END, 0, [](FlistModel& m, unsigned key) { m.MoveCursorByKey(key, m.entry_count - 2); }},
        {'H', 0,
         [](FlistModel& m, unsigned key) {
             // The cursor then "moves" to its own row, so that CursorTail opens the entry again
             // with the switched setting.
             m.m_doc.auto_view = m.m_doc.auto_view ? 0 : 1;
             m.MoveCursorByKey(key, m.cursor_index);
         }},
        {VK_ESCAPE, 0, [](FlistModel& m, unsigned) { m.GoToParentFolder(); }},
        {VK_LEFT, 0, [](FlistModel& m, unsigned) { m.GoToParentFolder(); }},
        {VK_BACK, 0, [](FlistModel& m, unsigned) { m.GoToParentFolder(); }},
        {VK_RIGHT, res::kCmdGoForward, nullptr},
        {VK_RETURN, 0, [](FlistModel& m, unsigned) { m.OnLButtonDblClk(0, POINT{0, 0}); }},
        {VK_SHIFT, 0, [](FlistModel& m, unsigned) { m.m_doc.shift_down = 1; }},
        {VK_CONTROL, 0,
         [](FlistModel& m, unsigned) {
             // Both flags are set here and both are cleared in OnKeyUp; the list's own handlers
             // read ctrl_held.
             m.m_doc.ctrl_down = 1;
             m.ctrl_held = 1;
         }},
        {VK_DELETE, res::kCmdDelete, nullptr},
        {VK_SPACE, 0, [](FlistModel& m, unsigned) { m.OnLButtonDown(0, POINT{0, 0}); }},
        {VK_F1, res::kCmdHelp, nullptr},
        {VK_F4, 0,
         [](FlistModel&, unsigned) {
             if (g_frame) g_frame->ActivateTextPane(0);
         }},
        {VK_F5, res::kCmdEditCopy, nullptr},
        {VK_F8, 0, [](FlistModel& m, unsigned) { m.SwitchPane(); }},
        {VK_F9, 0,
         [](FlistModel& m, unsigned) {
             // From 1 to 199 the key puts the macro at 200 without running a step; at 200, or any
             // other value, it runs one.
             if (m.macro_line > 0 && m.macro_line < 200) m.macro_line = 200;
             else m.RunKeyMacroStep();
         }},
        {VK_F11, 0,
         [](FlistModel& m, unsigned) {
             int& split = m.m_doc.list_split;
             // A lists-only layout has no text pane, so it changes to one that shows the text;
             // other layouts go through leaveOneListLayouts. The new value must be in place before
             // the frame lays out its panes.
             split = split == doc::kLayoutListsOnly ? doc::kLayoutList2WithText : doc::leaveOneListLayouts(split);
             if (g_frame) g_frame->OnListDisplay();
         }},
        {VK_F12, res::kCmdTextLayout, nullptr},
        {'A', res::kCmdSelectAllEntries, nullptr},
        {'B', 0,
         [](FlistModel& m, unsigned) {
             // While a picture is shown as a picture, the key is the vertical rules command; for
             // other kinds, or a picture in source view, it switches the binary source view.
             if (convert::isImageKind(m.m_doc.doc_kind) && m.m_doc.src_view == 0)
                 m.RunKeyCommand(res::kCmdVerticalRules);
             else m.RunKeyCommand(res::kCmdBinarySourceView);
         }},
        {'C', res::kCmdCopyFiles, nullptr},
        {'D', res::kCmdSortByDate, nullptr},
        {'E', res::kCmdSortByExtension, nullptr},
        {'F', res::kCmdEditFind, nullptr},
        {'G', res::kCmdExitAndRun, nullptr},
        {'I', res::kCmdVerticalRules, nullptr},
        {'J', res::kCmdSyncLists, nullptr},
        {'K', 0,
         [](FlistModel& m, unsigned) {
             // Has to be set before the call: this value is the one difference from F8, which runs
             // the same SwitchPane.
             m.m_doc.pane_switch = 2;
             m.SwitchPane();
         }},
        {'L', res::kCmdDriveList, nullptr},
        {'M', res::kCmdNewFolder, nullptr},
        {'N', res::kCmdSortByName, nullptr},
        {'O', 0,
         [](FlistModel& m, unsigned) {
             // A picture shown as such has no lines to wrap, so the key switches the image option
             // there.
             if (convert::isImageKind(m.m_doc.doc_kind) && m.m_doc.src_view == 0) m.m_doc.ToggleImageOption();
             else m.RunKeyCommand(res::kCmdWrap);
         }},
        {'P', res::kCmdFontToggle, nullptr},
        {'Q', res::kCmdListDisplay, nullptr},
        {'R', res::kCmdRename, nullptr},
        {'S', res::kCmdSortBySize, nullptr},
        {'T', res::kCmdMoveFiles, nullptr},
        {'U', res::kCmdReload, nullptr},
        {'V', res::kCmdTotalSize, nullptr},
        {'W', 0,
         [](FlistModel& m, unsigned) {
             if (m.ctrl_held) m.LoadMacroTokens();
             else m.RunKeyCommand(res::kCmdTextLayout);
         }},
        {'X', res::kCmdRun, nullptr},
        {'Y', res::kCmdSideDisplay, nullptr},
        {'Z', res::kCmdNewWindow, nullptr},
        {VK_OEM_COMMA, res::kCmdZoomOut, nullptr},
        {VK_OEM_PERIOD, res::kCmdZoomIn, nullptr},
        {VK_OEM_2, 0,
         [](FlistModel& m, unsigned) {
             if (m.m_doc.shift_down) m.RunKeyCommand(res::kCmdHelp);
             else m.ScrollTextPane(5);
         }},
        {VK_OEM_1, 0, [](FlistModel& m, unsigned) { m.ScrollTextPane(6); }},
        {VK_OEM_6, 0, [](FlistModel& m, unsigned) { m.ScrollTextPane(7); }},
        {VK_OEM_4, 0, [](FlistModel& m, unsigned) { m.ScrollTextPane(8); }},
        {'0', 0, [](FlistModel& m, unsigned) { m.DoJump(20); }},
        {VK_OEM_3, 0, [](FlistModel& m, unsigned) { m.DoJump(25); }},
        {VK_OEM_PLUS, 0, [](FlistModel& m, unsigned) { m.DoJump(25); }},
        {VK_OEM_MINUS, 0,
         [](FlistModel& m, unsigned) {
             // Shift chooses between registering the schedule file and editing it; both run as
             // commands, so a disabled menu item blocks them here too.
             m.RunKeyCommand(m.m_doc.shift_down ? res::kCmdRegisterSchedule : res::kCmdEditSchedule);
         }},
        {'1', res::kCmdJump1, nullptr},
        {'2', res::kCmdJump2, nullptr},
        {'3', res::kCmdJump3, nullptr},
        {'4', 0, jump},
        {'5', 0, jump},
        {'6', 0, jump},
        {'7', 0, jump},
        {'8', 0, jump},
        {'9', 0, jump},
    };
    // The first row with the key wins, so a second row for the same key would have no effect. A
    // key not in the table does nothing.
    const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys), [nChar](const Key& k) { return k.key == nChar; });
    if (found == std::end(kKeys)) return;
    // Command 0 marks a handler row. Each such row must carry a handler, since the pointer is
    // called without a test.
    if (found->command != 0) RunKeyCommand(found->command);
    else found->handler(*this, nChar);
}

// Asks the list's, the document's and the frame's maps in that order. The first map that knows the
// command decides alone; the frame's is passed over while there is no frame.
void FlistModel::RunKeyCommand(int id) {
    for (const platform::CommandMap* map : {&commands(), &m_doc.commands(), g_frame ? &g_frame->commands() : nullptr}) {
        if (!map) continue;
        platform::CmdUI ui;
        ui.id = id;
        if (!map->update(ui)) continue;
        // A disabled command ends the search as well, so a later map cannot run it in place of the
        // one that refused.
        if (ui.enabled) map->dispatch(id);
        return;
    }
}

// CursorTail reads the new row from cursor_index, so the old row has to be saved before it is
// overwritten; the ranges marked with Shift or Ctrl start from it.
void FlistModel::MoveCursorByKey(unsigned key, int row) {
    const int oldCursor = cursor_index;
    cursor_index = row;
    CursorTail(key, oldCursor);
}
