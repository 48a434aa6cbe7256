#pragma once
// FlistModel: the Qt-free core of a file-list pane. It owns the entry model
// of one list (row-indexed parallel arrays with 256-byte name slots), the
// current folder and navigation state, the three filters and the network
// walk; it reads local folders, FTP folders, network levels and the drive
// list, filters and orders the entries, and runs the rebuild that the
// document's view update asks for.
//
// The pane window CFlistView owns it, forwards its events (keys, clicks,
// size, activation) to the model's handlers, which take Windows-style
// arguments, and serves the model's few window requests (list_window.h).
// The model is the pane's command target: its command map holds the list
// commands with their update handlers. It reaches the frame through
// g_frame (layout steps, toolbar, Esc poll), so the whole list works
// headless.
//
// The model reaches the document by reference (the one g_doc of the
// program) and the user only through the document's `ui` services.
//
// Sizes and times are 64-bit throughout (-1 no size, -2 a folder in
// entry_size; 0 no valid time, -1 none in entry_extra).

#include "codecs/archive/extract_target.h"
#include "doc/doc_view.h"
#include "filelist/cipher_place.h"
#include "filelist/drive_list.h"
#include "filelist/entry_collection.h"
#include "filelist/entry_texts.h"
#include "filelist/find_pattern.h"
#include "filelist/find_prompt.h"
#include "filelist/ftp_source.h"
#include "filelist/key_macro.h"
#include "filelist/list_filter.h"
#include "filelist/list_window.h"
#include "filelist/network_source.h"
#include "filelist/rename_prompt.h"
#include "platform/command_target.h"
#include "platform/net_resources.h"
#include "platform/read_buffer.h"
#include "platform/win_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CPkdDoc;
namespace platform {
struct ScannedEntry;
}

class FlistModel : public doc::DocView, public platform::CommandTarget, private filelist::MacroHost {
public:
    // Construction: the start values, the arrays, the key-macro file and,
    // once per process (the document's flist still 9001), the work-folder
    // housekeeping. `paneId` is the pane's window id, compared with the
    // document's list1_pane_id / list2_pane_id.
    FlistModel(CPkdDoc& doc, int paneId);
    // Removes the system's temporary files from the work folder.
    ~FlistModel() override;
    FlistModel(const FlistModel&) = delete;
    FlistModel& operator=(const FlistModel&) = delete;

    int GetDlgCtrlID() const { return pane_id; }

    // The window that shows this list; null for none. Not owned.
    void AttachWindow(filelist::ListWindow* window) { m_window = window; }

    // --- Window requests: passed to the window, nothing without one ---
    void DrawListFrame(int active);
    void DrawListRows(int active);
    void SetFrameTitle(const std::string& title);
    void ShowWaitCursor(bool on);
    RECT DesktopRect() const;
    RECT WindowRect() const;
    // The frame's Esc poll (g_frame); 0 without a frame.
    int CheckEscAbort();

    // --- Housekeeping and identity ---
    // The initial update: start folder, work folders, first rebuild.
    void OnInitialUpdate();
    void OnActivateView(BOOL activate);
    // Size tracking: once the text pane has its slot, a list that grows
    // above 10 pixels leaves the list-off layout 3 and one below 5 enters it.
    void OnSize(unsigned type, int cx, int cy);
    void IdentifyPaneSide(int makeActive);
    void ClearSelection(int endCompare);
    // Empties the work folder (all but BACKUP) and prunes the backups that
    // are not from today. Every path is built on the absolute program folder;
    // without one nothing is removed. Both this and the exit-time removal
    // of the system's temporary files leave the work folder alone while
    // another copy of the program runs on the settings folder: that copy
    // still uses its files there. The last copy to end cleans up.
    void CleanWorkFolder();
    void RemoveTempFiles();
    // Name slots: StoreNameSlot returns row x 256 + the stored length.
    static int StoreNameSlot(filelist::SlotBuffer& buffer, int row, const std::string& name);
    static std::string GetNameSlot(const filelist::SlotBuffer& buffer, int row);
    static void CopyNameSlot(filelist::SlotBuffer& target, const filelist::SlotBuffer& source, int targetRow,
                             int sourceRow);
    // Menu update of the folder commands: enabled while no drive list is shown.
    bool OnUpdateFolderCommands() const { return drive_list_shown == 0; }

    // --- Reading a local folder ---
    // Reads cur_dir (+ "\" + rel_path) into the collection: 0, or -1 when
    // stopped with Esc or when the folder cannot be listed.
    int ReadLocalFolder(filelist::EntryCollection& coll, int subfolder_flag, const std::string& rel_path,
                        const filelist::ParsedFilter (&filters)[3], int& depth, int progress_flag,
                        int& progress_count);

    // The size and date column texts (entry_texts.h).
    static std::string FormatSizeText(std::int64_t value, int mode) { return filelist::FormatSizeText(value, mode); }
    static std::string FormatDateText(std::int64_t value, int mode) { return filelist::FormatDateText(value, mode); }

    // --- Rebuild and list sources ---
    void OnUpdate() override;

    // --- Ordering and sort commands ---
    // Places the collection into the pane's arrays; returns the files
    // placed, and their bytes through `placedBytes`.
    int PlaceEntries(const filelist::EntryCollection& coll, bool networkListing, std::uint64_t& placedBytes);
    // Takes the saved sort settings and sets the column headings.
    void TakeSortSettings();
    void OnSortBySize();
    void OnSortByDate();
    void OnSortByName();
    void OnSortByExtension();
    void RefreshAfterDriveChange();

    // --- Refresh and list-wide commands ---
    void RefreshList();
    void OnReload();
    void OnSyncLists();
    void OnTotalSize();
    void OnRegisterStartFolder();

    // --- Per-type programs and jumps (flist_model_jumps.cpp) ---
    void RegisterJumpCommands();
    // Asks for and stores the program of type group n (0: the schedule file).
    void SetAssociation(int n);
    // Stores this list's place as jump record sys_val[10 + n].
    void RegisterJump(int n);
    // Moves this list to jump record sys_val[n]; with Shift it registers.
    void DoJump(int n);

    // --- Drive, FTP and network buttons, the drive list ---
    void OnDriveA();
    void OnDriveC();
    void OnDriveD();
    void OnDriveE();
    void OnDriveF();
    void OnDriveG();
    void OnDriveH();
    // Enabled when the drive exists; the current folder is not touched.
    bool OnUpdateDriveD() const;
    bool OnUpdateDriveE() const;
    bool OnUpdateDriveF() const;
    bool OnUpdateDriveG() const;
    bool OnUpdateDriveH() const;
    void OnFtp1();
    void OnFtp2();
    void OnFtp3();
    bool OnUpdateFtp1() const;
    bool OnUpdateFtp2() const;
    bool OnUpdateFtp3() const;
    void OnNetwork();
    void OnDriveList();

    // --- Drawing and scrolling (flist_model_scroll.cpp) ---
    // The column guard and, while redraw_cnt is above 0, the re-layout of
    // the columns for a client `width`; DrawListFrame's column steps.
    void LayOutColumns(int width);
    // Moves scroll_pos so that the cursor entry shows, then redraws.
    void ScrollToCursor();
    void SetScrollRange(int max) { scroll_max = max; }
    void OnVScroll(unsigned code, unsigned pos);
    // `point` in screen coordinates; always TRUE.
    BOOL OnMouseWheel(unsigned nFlags, short zDelta, POINT point);

    // --- Keyboard and folder navigation (flist_model_keys.cpp, flist_model_navigation.cpp) ---
    // The window forwards its keys here; the rebuild forwards the key-macro
    // keys the same way.
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    void OnKeyUp(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    // The double-click action on the cursor entry.
    void OnListForward();
    void GoToParentFolder();
    // Mode 0 the parent of the current folder, 1 the given path, 2 the drive list.
    void EnterFolder(std::string path, int mode);

    // --- Mouse clicks and opening an entry (flist_model_mouse.cpp, flist_model_open.cpp) ---
    void OnLButtonDown(unsigned nFlags, POINT point);
    void OnLButtonDblClk(unsigned nFlags, POINT point);
    // Shows entry `index` in the text pane through the open dispatcher.
    void OpenEntryInViewer(int index, int mode, int no_redraw);

    // --- Context menu and select-all (flist_model_context_menu.cpp) ---
    // The context menu of the cursor entry.
    std::vector<filelist::MenuRow> ContextMenuItems() const;
    void OnRButtonDown(unsigned nFlags, POINT point);
    void OnSelectAllEntries();

    // --- Column dragging, dragging out and dropped files (flist_model_drag.cpp) ---
    void OnMouseMove(unsigned nFlags, POINT point);
    void OnLButtonUp(unsigned nFlags, POINT point);
    // The paths a drag out of this list offers: the marked entries up to
    // the cursor entry, within the drop block's 2500 bytes.
    std::vector<std::string> DragOutPaths() const;
    // Copies the dropped system paths into this list's folder.
    void OnDropFiles(const std::vector<std::string>& paths);

    // --- Other list commands (flist_model_list_commands.cpp) ---
    void OnEditCopy();
    void OnEditSelectAll();
    // The text pane prints (1), previews (2) or opens the print settings (3).
    void OnFilePrint() { RequestPrint(1); }
    void OnFilePrintPreview() { RequestPrint(2); }
    void OnPrintSettings() { RequestPrint(3); }
    void OnTextLayout() {}
    bool OnUpdateTextLayout() const;
    // The binary and source view (flist_model_binary_view.cpp): src_view
    // steps 0, 1 (the dump), 2 (the source), 0, where plain text, key
    // macros and pictures go from 1 back to 0, and the cursor's file opens
    // again in the new view. Disabled while a medium plays; checked in
    // the dump and the source view.
    void OnBinarySourceView();
    void OnUpdateBinarySourceView(platform::CmdUI& ui) const;
    void OnSingleClick();
    void OnUtf8Names();
    // The units digit of folder_sort_mode: 3 newest, 4 oldest, 5 name
    // descending, 6 name ascending.
    void SetFolderOrder(int units);
    void OnFoldersAtBottom();
    void OnClearFilters();
    void EditFilter(int which);
    void OnListBack() { GoToParentFolder(); }
    void AdjustLayoutAfterOpen();

    // --- List comparison (flist_model_compare.cpp) ---
    // Switches the comparison on (both lists sorted by name, the other
    // list's snapshot taken by its rebuild, the marks merged) or off.
    void OnCompareLists();
    void OnUpdateCompareLists(platform::CmdUI& ui) const;

    // --- Rotation tags (flist_model_rotation_tag.cpp) ---
    // Records a quarter turn ('R' right, 'L' left) in the marked files'
    // names, then rebuilds and shows the cursor entry.
    void TagRotation(char turn);
    // The name with the turn added to its tag ("a.jpg" -> "a%R.jpg",
    // "a%R.jpg" -> "a%B.jpg", "a%L.jpg" -> "a.jpg" for 'R').
    static std::string RotationTagName(std::string name, char turn);

    // --- Joining files (flist_model_join*.cpp) ---
    // Command 33042: the marked files joined in marking order (pictures
    // side by side with Ctrl), string 348 when a picture cannot be joined.
    void OnJoinFiles();
    // 0 done or nothing to do, -1 an input that cannot be read or joined
    // (nothing written), -2 cancelled.
    int JoinFiles(bool ctrl);
    // The picture format a chosen output name asks for (0 BMP); the PNG
    // forms ("png1", "png4", "png8") leave the name ending ".png".
    static int JoinedPictureFormat(std::string& path);

    // --- Copying, moving and the file transfer (flist_model_copy*.cpp, flist_model_transfer*.cpp) ---
    // The marked entries of the active side into the other side's folder,
    // after the questions; a Ctrl copy (ctrl_held) keeps the folders' times.
    void OnCopyFiles();
    void OnMoveFiles();
    // One entry of a walk or a drop: `move` 1 moves it, 0 copies it, 2
    // copies a folder keeping its folders' times. Nothing while a Cancel
    // stops the command (transfer_state 1).
    void TransferEntry(const std::string& source, const std::string& target, int move, int isFolder);
    // A folder's entries into `target` (which exists): 0, -1 the source
    // cannot be listed, -2 an FTP source folder is empty. Mode 0 copy, 1
    // move, 2 copy keeping the folders' times. Links are not followed.
    int CopyFolderTree(const std::string& source, const std::string& target, int mode);
    // A folder, on the FTP server when the list (byPath 0) or the path
    // (byPath 1) is on an FTP pseudo-drive of the open connection: 0 or -1.
    int MakeFolder(const std::string& path, int byPath);
    // Three-byte UTF-8 characters of a name as Shift-JIS (the first 2,000
    // bytes); Shift-JIS pairs and everything else unchanged.
    static std::string Utf8NameToSjis(const std::string& name);
    // The text after the last "\" or "/".
    static std::string FileNameOfPath(const std::string& path);
    void OnBackupFolder();
    void OnCopyNewerOnly();
    void OnUseTempFolder();
    // One file, never overwriting when `failIfExists`: nonzero when it was
    // transferred or the user stopped at its start (copy_aborted), 0 on
    // failure with the Windows code in last_error.
    int CopyOneFile(std::string source, std::string target, int failIfExists);
    // What follows a failed first attempt (`err` its code, `move` 1 for a
    // rename, `count` the command's entries): the questions before an
    // existing target is replaced, the update-only rule, the error boxes.
    // 0 not transferred, 1 moved, 2 copied.
    int ConfirmOverwrite(const std::string& source, const std::string& target, int err, int move, int count);
    // The questions before existing files are replaced: once for a command
    // of several files whether all are (all_confirmed 1 yes, 2 ask each;
    // Cancel sets transfer_state 1), and for one file (true on Yes; Cancel
    // sets transfer_state 1).
    void AskOverwriteAll(const std::string& caption);
    bool AskOverwriteOne(const std::string& target, const std::string& caption);
    // Why a file could not be written (`code` its Windows error), as the
    // copy's failure box says it.
    static std::string WriteFailureText(const std::string& target, int code);
    // The copy state of one command.
    std::int64_t copy_time = 0;  // listed time of an FTP source file; 0 none
    int copy_aborted = 0;        // stopped with Esc (a copy or a search in files)
    int transfer_state = 0;      // 0 normal, 1 cancelled, 9 an older replacement declined
    int update_skipped = 0;      // files the update-only copy could not write
    int last_error = 0;          // the code CopyOneFile failed with
    int quiet_copy = 0;          // the archive command's staging copy: no questions, no refresh

    // --- Deleting, renaming and creating entries (flist_model_delete.cpp,
    //     flist_model_rename.cpp, flist_model_create.cpp, on an FTP folder
    //     flist_model_entries_ftp.cpp) ---
    // Deletes the marked entries after the questions; the deleted ones
    // show as result lines ("[Deleted] : ", "<Deleted> : ").
    void OnDelete();
    // The rename dialog: attributes and times, then a single rename, a
    // bulk search-and-replace over the names or the cipher names. No
    // rename replaces an existing entry.
    void OnRename();
    // A new empty file or folder named in the input box; an existing one
    // is never replaced.
    void OnNewFile();
    void OnNewFolder();
    // 1 once the running delete may empty folders with read-only files;
    // also handed to the source removal of a move.
    int force_delete = 0;
    // The rename dialog (set by the application); null: no rename.
    filelist::RenamePrompt* rename_prompt = nullptr;

    // --- Key macros, the run command and the pane timers (flist_model_macro.cpp) ---
    // Runs macro lines from macro_line on (key_macro.h).
    void RunKeyMacroStep();
    // Takes the macro from the text the text pane shows.
    void LoadMacroTokens();
    // Space while a macro runs: stops it, restores the list layout and
    // shows the cursor entry.
    void StopKeyMacro();
    // Starts the active side's current file: a macro file runs, any other
    // file goes to its program.
    void OnRun();
    // Stops a running macro, else runs a step.
    void OnRunListMacro();
    void OnRegisterListMacro() { LoadMacroTokens(); }
    // The pane's timers: the second start of the run command (1), the
    // macro waits (2, 3, 5, 6) and the refresh after a copy (10).
    void OnTimer(int id);
    filelist::KeyMacro& Macro() { return m_macro; }

    // --- Search in files and the search command (flist_model_find*.cpp) ---
    // Commands 57636 and 32964: asks for the text and the options, searches
    // the marked files and folders and shows the results file.
    void OnEditFind();
    // Command 33052.
    void OnSearch() { OnEditFind(); }
    // Searches one file: 0 go on, 1 stopped with Esc or no pattern, -2 the
    // user chose to stop at a hit.
    int SearchInFiles(const std::string& path, int start);
    // Searches every file below a folder: the last result (0 go on).
    int SearchFolderTree(const std::string& folder);
    // The converted pattern, its typed text and the options of the dialog.
    std::string find_pattern, find_text;
    int find_len = 0;
    BOOL find_case = 0, find_across_lines = 0, find_word = 0, find_no_confirm = 0, find_search_names = 0;
    // Result entries not yet written to the results file; hits so far.
    std::string find_results;
    int find_hits = 0;
    // The search ends when the user stops with Esc (copy_aborted, shared
    // with the copy state).
    // The dialog, set by the application; without it the command does nothing.
    filelist::FindInFilesPrompt* find_prompt = nullptr;
    // The most bytes of one file held at once: a longer file is searched
    // in windows of this size (raised to what the pattern needs). A window
    // of 128 KB stays in the processor's cache through the passes over it
    // and its pages are taken once; reading a 10 MB file whole into fresh
    // memory took 2,500 page faults and twice the time.
    std::size_t find_window_bytes = std::size_t{128} << 10;

    // --- The file list table and the screen text (flist_model_file_table.cpp) ---
    // Command 33075: the list's entries as a tab-separated table in the text pane.
    void OnFileListTable();
    // Command 32955 in the list: each marked file's screen text written
    // beside it (flist_model_screen_text.cpp).
    void OnSaveScreenText();

    // --- The list cipher (flist_model_cipher*.cpp) ---
    // Commands 33001, 33002 and 33003 (modes 1, 3 and 4): each marked file
    // written once more beside itself in the cipher's marked form (the
    // rich-text compressed save is OnSaveRtz's); both lists are then read
    // again. Without a key the enciphering modes show string 216 and the
    // key settings; a key-macro file takes the fixed parameter set.
    void SaveSourceEncoded(int mode);
    // Commands 33076 and 33078: every file among the marked files and
    // folders (folders to any depth, no symbolic link followed) enciphered
    // (programs and libraries left alone) or deciphered, after the
    // question whether the sources go. A source is deleted only after its
    // converted copy was written whole and read back the same; a
    // deciphered copy must also pass a check of the key (the compressed
    // stage's checksum, the enciphered name's check value or the plain
    // format's signature), else the source stays. Esc stops after the
    // current file.
    void OnConvertAllEncrypt();
    void OnConvertAllDecrypt();
    // The batch's steps. `flag` 1 and 2 encipher, 3 and 4 decipher; 1 and
    // 3 delete the source. -1 stops the command, 0 the entry was handled
    // (or its conversion failed and the walk goes on), 1 it was left alone
    // (or the folder could not be listed).
    int ConvertEntry(const std::string& path, int isFolder, int flag);
    int ConvertFolder(const std::string& folder, int flag);
    int ConvertFile(const std::string& path, int flag);
    // Enabled on a list of folder entries with an entry marked.
    bool OnUpdateCipherCommands() const;

    // --- Compress commands (flist_model_compress.cpp) ---
    // Commands 32914 (kind 0, LZH) and 32915 (kind 1, ZIP): the marked
    // entries (at most 100 of them) packed into an archive in the list's
    // folder, or C:\ARCHTMP with the work-folder option, which the text
    // pane then shows.
    // Kind 2 (RTZX) packs them into the ".rtzx" the user names.
    void CompressSelected(int kind);
    // Disabled on a folder of the open FTP connection.
    bool OnUpdateCompress() const;

    // --- Compressed rich text (flist_model_rtz.cpp) ---
    // Command 32943: several marked entries packed into an ".rtzx"
    // (CompressSelected with 2); else the current file compressed into its
    // ".rtz" (the cipher's mode 8), which the text pane then shows.
    void OnSaveRtz();
    // The ".rtzx" name from a save dialog that proposes rtzx_name, and the
    // overwrite question; false when cancelled, empty or refused.
    bool AskRtzxName(std::string& archive);
    // Command 33179: the current ".rtzx" renamed to ".zip" for the moment
    // it is extracted and entered as a ZIP archive, then named back.
    void OnEditRtzx();

    // --- Picture saves and the picture switch (flist_model_image.cpp) ---
    void RegisterImageCommands();
    // The nine save commands: each marked picture saved in the format
    // (a doc::PictureFormat). One picture goes under the name a save
    // dialog gives, with the format's extension, as it was read; several
    // go beside their sources under their names with the characters the
    // user adds, each as the text pane shows it (zoomed and turned), and
    // Esc stops after the current one. The last one written is shown and
    // the list read again.
    void SaveDisplayedImage(int format);
    // Enabled while a picture is shown and no FTP connection is open.
    bool OnUpdateSaveImage() const;
    // Command 32989: the table and spreadsheet extras of the rules switch,
    // then the document's (the negative display of a shown picture).
    void OnVerticalRules();
    // The document's zoom steps, except beyond the largest (8) and the
    // smallest (1) step of a picture shown by its kind, which do nothing.
    void OnZoomIn();
    void OnZoomOut();

    // --- The entry model ---
    int list_capacity = 9000;
    filelist::SlotBuffer name_slots_1, name_slots_2, name_slots_3;
    std::vector<std::int64_t> entry_size;
    std::vector<int> entry_attr;
    std::vector<std::int64_t> entry_extra;
    std::vector<unsigned char> entry_marked;
    int entry_count = 0;
    int cursor_index = 0;
    int top_index = 0;
    int click_count = 0;
    int click_order[99] = {};

    // --- Navigation and source state ---
    // The command-line argument the initial update starts from ("" none).
    std::string start_argument;
    std::string cur_dir, cur_file, cursor_name, prev_dir, title_text;
    int side = 0;
    int list_active = 0;
    int nav_flag = 0;
    int new_folder = 0;
    int rebuild_count = 0;
    int drive_list_shown = 0;
    int on_ftp = 0;
    int net_browse = 0;
    int subfolder_view = 0;
    int sort_mode = 0;
    int second_sort = 0;
    int folder_sort_mode = 0;
    std::string filter_1, filter_2, filter_3;
    std::string macro_lines[200];
    int macro_line = -1;
    int macro_saved_slot = 1;

    // --- Network walk ---
    platform::NetResourceRecord net_res;
    std::vector<platform::NetResourceRecord> net_enum;  // the records of the open enumeration
    int net_batch = 0;
    int net_level = 0;
    std::string net_path;
    std::string net_remote[50], net_provider[50];
    int net_usage[50] = {};
    std::vector<std::string> net_entry_remote = std::vector<std::string>(1000);
    std::vector<std::string> net_entry_provider = std::vector<std::string>(1000);

    // --- Display members (set here, read by the drawing) ---
    int col_folder_x = 250, col_kind_x = 445, col_size_x = 485, col_date_x = 585;
    int client_width = 0, col_drag = 0, row_height = 18, big_rows = 1;
    int scroll_pos = 0, scroll_max = 500, line_step = 0, over_col_edge = 0;
    int client_height = 0;  // the client height of the last OnSize
    int ctrl_held = 0;
    int seg_end[20] = {};
    std::string rtzx_name;
    int zip_as_archive = 0;
    int all_confirmed = 0;
    std::string head_name, head_kind, head_size, head_date, head_folder;

    // --- Sources the tests or the window may replace ---
    // The FTP connection (defaults to the document's); not owned when set.
    filelist::FtpAccess* ftp_access = nullptr;
    // The drives' volumes (defaults to the host's); not owned when set.
    const filelist::VolumeSource* volumes = nullptr;
    // The mount table text for the network shares; unset reads /proc/mounts.
    std::optional<std::string> mounts_text;

protected:
    CPkdDoc& m_doc;
    int pane_id;

    // The double click's archive action (flist_model_archive.cpp): extracts
    // the active side's archive next to itself and shows the result.
    void ArchiveAction(bool markedArchive);

private:
    void RegisterCommands();
    // Steps of the list cipher (flist_model_cipher*.cpp): the key test
    // (string 216 and the key settings when it is missing), the common
    // start (nothing on "..", nothing in the drive list) and the folder
    // the batch works in; the FTP folder walk; one file's conversion in
    // the place it lives; the end of a batch.
    bool RefuseWithoutCipherKey();
    bool CipherCommandApplies() const;
    void EnterCipherFolder();
    int ConvertFtpFolder(const std::string& folder, int flag);
    int EncipherFile(filelist::CipherPlace& place, const std::string& path, int flag);
    int DecipherFile(filelist::CipherPlace& place, const std::string& path, int flag);
    void RunCipherBatch(int flag);
    // Sources of a decipher-and-delete the key check could not confirm.
    int m_unconfirmedSources = 0;
    // Steps of the picture saves: the marked entries' names as files are
    // named (their sub-folder in front in sub-folder view), at most 500;
    // the characters added to each name of several (false on cancel); the
    // one picture's target from the save dialog and the overwrite
    // question (false when cancelled, empty or refused); and the write of
    // the picture as read, or string 334 for a file that is none.
    std::vector<std::string> MarkedPictureNames() const;
    bool AskAddedCharacters(const std::string& extension, std::string& added);
    bool AskSavedPictureName(const std::string& source, int format, std::string& target);
    void SaveReadPicture(const std::string& target, int format);
    bool PictureShownByKind() const;
    // The two housekeeping steps themselves, run by CleanWorkFolder and
    // RemoveTempFiles when this is the only copy.
    void EmptyWorkFolder();
    void RemoveSystemTempFiles();
    // Steps of the archive action: the folder or file to show, or nothing
    // when nothing was extracted.
    std::optional<std::string> ExtractLzhArchive(const std::string& source, const std::string& target);
    std::optional<std::string> ExtractZipArchive(const std::string& source, const std::string& archive,
                                                 const std::string& target);
    // The name a single-file archive's file takes beside it: the entry's
    // own, or after No to replacing it "_2" to "_9"; nothing after nine Nos.
    std::optional<std::string> SingleFileTarget(const std::string& path);
    // The copy's questions (AskOverwriteAll, AskOverwriteOne) as the
    // extraction's question before it replaces a file of its target
    // folder; `count` the archive's files (2 when not known).
    codecs::archive::ExistingFileQuestion ExtractReplaceQuestion(int count);
    // A read-only file is not replaced, as the copy replaces none: true
    // after the copy's failure box (Cancel sets transfer_state 1).
    bool RefusedAsReadOnly(const std::string& path);
    // Steps of the compress commands: the LZH library's way for `count`
    // marked entries of the active path `path`, and showing the archive
    // made (the text pane opens it, the list is rebuilt).
    void CompressWithLzhLibrary(const std::string& path, int count);
    // The ZIP library's way: one marked entry packs the current file
    // (CompressToZip 0), several are staged and packed there
    // (CompressToZip 5), the result copied to "<cursor entry>##.zip" in
    // the list's folder (or C:\ARCHTMP with the work-folder option).
    void CompressWithZipLibrary(int count);
    // Several marked entries are copied into the staging folder, which the
    // other side shows meanwhile: its folder before, to be given back by
    // EndStaging, which also removes the staging folder.
    std::string StageMarkedEntries(int count);
    void EndStaging(int count, const std::string& savedOther);
    // The staging folder of the archiver libraries, in the work folder.
    std::string StagingFolder() const;
    void ShowArchive(const std::string& archive);
    // Makes the list that is not the active side the active pane (the
    // frame's pane switch).
    void SwitchPane();
    // The key table (flist_model_key_table.cpp): runs the key's menu command
    // or its own handler; a key not in the table does nothing.
    void RunTableKey(unsigned nChar);
    // Runs a command as the router does with this list active: this list's
    // command map first, then the document's, then the frame's; nothing
    // while its update handler disables it.
    void RunKeyCommand(int id);
    // Puts the cursor on `row` and ends the key move there.
    void MoveCursorByKey(unsigned key, int row);
    // The end of a key move: selection, range, opening, scrolling.
    void CursorTail(unsigned key, int oldCursor);
    void RemoveFromClickOrder(int index);
    void AppendToClickOrder(int index);
    // Scrolls the text pane by a navigation code and takes the focus back.
    void ScrollTextPane(int code);
    // cur_dir + ("\" + sub-folder) + "\" + the entry's name.
    std::string EntryPath(int row) const;
    // The path-bar segment under x: the first whose end reaches it.
    int SegmentAt(int x) const;
    void PathBarClick(int x);
    void TitleRowClick(int x);
    void EntryRowClick(unsigned nFlags, int row);
    void OpenTail(int row);
    void FolderAction(int row, int x);
    // Empties the document's text and shows it (unless `quiet`).
    void EmptyText(bool quiet);
    void ClearShownComparison();
    // Folds this side's folder order into the document's dir_sort.
    void SaveFolderOrder();
    // The number of "\\" characters (trail bytes skipped).
    static int CountBackslashes(const std::string& s);
    void RequestPrint(int job);
    void RefreshWithMode6();
    bool DriveListAction(int row, std::string name);
    // "File Time Eror" goes to the status bar once per entry.
    std::string m_timeErrorPath;
    void AllocateArrays();
    // The frame rectangle of the saved window placement, kept on the desktop.
    RECT SavedFrameRect() const;
    void ReadMacroFile();
    bool IsFocused() const;
    std::string& OtherPath();
    void ShowDrive(const char* root);
    void ShowFtpSlot(int entry);
    void ClearPaneRows(int from, int to);
    // The end of a sort command: marks cleared, this pane rebuilt.
    void Resort(int endCompare);
    // Rebuild steps (flist_model_rebuild.cpp); false ends the update.
    bool ServeRequests();
    bool ChooseShownPath(std::string& keepName);
    void PlaceCursorAndTitle(const std::string& keepName, const filelist::EntryCollection& coll,
                             bool filtered, int placed, std::uint64_t placedBytes);
    // Sources (flist_model_rebuild.cpp, flist_model_ftp.cpp, flist_model_network.cpp).
    enum class SourceResult { read, end, skip };
    SourceResult ReadNetworkLevel(filelist::EntryCollection& coll);
    SourceResult CheckLocalFolder(filelist::EntryCollection& coll);
    SourceResult ReadFtpFolder(filelist::EntryCollection& coll, const std::string& slot);
    void ReadArchiveFolder(filelist::EntryCollection& coll);
    std::vector<filelist::MountedShare> MountedShares() const;
    // The network source's steps (flist_model_network.cpp): the login of
    // the network slot a "+" path names, a connection with it or with the
    // login dialog's (`cancelled` when the user cancelled), the records of
    // an open level, and the two ways out of a level that cannot be listed.
    void NetSlotLogin(std::string& user, std::string& password) const;
    int ConnectNetLevel(const std::string& user, const std::string& password, bool& cancelled);
    void ReadNetRecords(platform::NetEnumHandle& handle, filelist::EntryCollection& coll);
    // `shareReached`: the level is a share the login reaches, read as a folder.
    void GiveUpNetLevel(bool shareReached);
    void CancelNetLevel();
    // A folder of a share nothing has mounted, read through libsmbclient.
    void ReadShareFolder(filelist::EntryCollection& coll);
    // Such a share is only read: a change on it says that it must be
    // mounted first (true, after the box).
    bool RefuseOnUnmountedShare(const std::string& folder);
    // True when a folder (not "." or "..") is among the marked rows.
    bool MarksAFolder() const;
    filelist::FtpAccess& Ftp();
    const filelist::VolumeSource& Volumes() const;

    // Steps of the entry commands (flist_model_delete.cpp, flist_model_rename.cpp).
    // Makes a folder the process's current one (a bare drive at its root).
    static void MakeFolderCurrent(const std::string& folder);
    // cur_dir, with the entry's sub-folder in the sub-folder view.
    std::string EntryFolder(int row) const;
    int MarkedCount() const;
    // Rows 1 to entry_count - 2 that are marked and name an entry.
    bool IsMarkedEntry(int row) const;
    // Deletes a marked folder, its tree after the question.
    void DeleteMarkedFolder(int row, const std::string& name, const std::string& path);
    int RemoveEntryFile(const std::string& path);
    // One name in a folder: not empty, "." or "..", no separator or
    // control byte, shorter than a name slot.
    static bool IsValidEntryName(const std::string& name);
    // The input box of the new file and folder commands; false on Cancel.
    bool AskNewName(int promptId, std::string& name);
    // Not reachable on an FTP list: says so, true.
    bool RefuseOnFtp();
    // The FTP steps (flist_model_entries_ftp.cpp): 0 done, 80 when the name
    // is there already (nothing sent), -1 when the server refused or no
    // connection serves this list.
    std::optional<std::string> FtpServerFolder() const;
    int OnServerUnlessExists(const std::string& name,
                             const std::function<void(platform::FtpConnection&, const std::string&)>& send);
    int RenameOnServer(const std::string& from, const std::string& to);
    int UploadNewFile(const std::string& name);
    int CreateFolderOnServer(const std::string& name);
    struct RenameRun;
    void FillRenameFields(RenameRun& run);
    void ApplyAttributesAndTimes(const RenameRun& run);
    void RenameMarkedEntries(RenameRun& run);
    void RenameSingleEntry(const RenameRun& run);
    // Renames a marked entry in its folder (on the server on an FTP
    // folder), never over an existing entry: true when done.
    bool RenameInFolder(int row, const std::string& oldName, const std::string& newName);
    void RebuildAfterRename();
    // A message with the server's answer to the refused command below it,
    // on an FTP folder; the answer is used up.
    std::string WithServerAnswer(const std::string& text);
    // The comparison's merge over this list's first n entries (list A) and
    // the other list's snapshot (list B), writing the marks of both.
    void MergeCompareMarks(int n);
    // The join's inputs: the marked files' stored paths in marking order.
    std::vector<std::string> JoinInputsInMarkingOrder() const;
    int JoinTexts(const std::vector<std::string>& inputs, const std::string& target);
    int JoinPictures(const std::vector<std::string>& inputs, const std::string& target, bool sideBySide, int format);
    // The new name of a marked entry for a bulk or cipher rename; "" leaves it.
    std::string BulkName(const RenameRun& run, const std::string& name) const;
    std::string CipherName(const RenameRun& run, std::string& oldName) const;

    // The key macro's view of this list (key_macro.h).
    void SendMacroKey(unsigned vk) override;
    int& MacroCursor() override { return cursor_index; }
    int MacroEntryCount() const override { return entry_count; }
    filelist::MacroEntry MacroEntryAt(int row) const override;
    void ClearMacroSelection() override { ClearSelection(1); }
    void ShowMacroEntry(bool scroll) override;
    void SortForMacro(int code) override;
    void ReleaseMacroCtrl() override { ctrl_held = 0; }
    void OpenMacroFile(const std::string& path) override;
    void StartMacroTimer(int id, int ms) override;
    void StopMacroTimer(int id) override;
    std::string MacroTitle() const override { return title_text; }
    void ReloadMacroFromPane() override { LoadMacroTokens(); }
    bool ApproveMacroStart() override;
    void MacroRunaway() override;
    filelist::KeyMacro m_macro{m_doc, *this, macro_lines, macro_line};
    // The macro lines came from the program's own "Pelkad.mcr"; a macro
    // from elsewhere runs only after the user said Yes (m_macroApproved),
    // and until then its keys never run or delete anything.
    bool m_macroFromOwnFile = true;
    bool m_macroApproved = false;
    // True while such a macro's key is handled: the run and delete
    // commands it reaches by any road (Return, the double-click action)
    // do nothing.
    bool m_unapprovedMacroKey = false;

    // Steps of the copy engine.
    enum class AgeClass { older = 0, newer = 1, same = 2 };
    AgeClass AgeOf(const std::string& source, const std::string& target) const;
    // The modification time of a local or FTP file; false when it is not there.
    bool TargetTime(const std::string& path, std::int64_t& seconds) const;
    bool StopRequested();
    int FtpTransfer(const std::string& source, const std::string& target, int failIfExists);
    int OverwriteTransfer(const std::string& source, const std::string& target, int move, const std::string& caption);
    int OverwriteFailed(const std::string& target, const std::string& caption);
    int ErrorBox(const std::string& target, const std::string& caption, int err);
    int SkipFile();
    int AskText(const std::string& text, const std::string& caption, unsigned flags);
    bool OnFtpPath(const std::string& path) const;
    bool LiesInside(const std::string& target, const std::string& source) const;
    void MarkResult(int row, const char* mark);
    void CopyMarkedEntry(int row, int mode, int count);
    void MoveMarkedEntry(int row, int count);
    int CopyFtpFolder(const std::string& source, const std::string& target, int move);
    // The source and target folders of a command by active_side; false for none.
    bool CommandFolders(std::string& source, std::string& target) const;

    // A notice of the source (a refused FTP name) that the status pane
    // shows in place of the file count after this rebuild.
    std::string m_sourceNotice;
    filelist::ListWindow* m_window = nullptr;
    // Search in files (flist_model_find*.cpp).
    struct FindState {
        std::vector<filelist::FindPiece> pieces;
        filelist::FindOptions options;
        platform::ReadBuffer buffer;  // reused from file to file; grows only
        std::string_view text;   // the text of the file being searched, in `buffer`
        std::string resultsPath; // the results file
        bool resultsFull = false;
        int pendingHits = 0;     // the entries in find_results
        int unwrittenHits = 0;   // hits the full results file no longer took
        std::int64_t lastPoll = INT64_MIN / 2;  // the steady time of the last Esc poll
    };
    FindState m_find;
    // A file being searched: its folder and name, joined into its path
    // only when the path is shown (the status bar, a hit).
    struct FindTarget {
        const std::string& folder;
        std::string_view name;  // empty: `folder` is the whole path
        std::string joined;
        const std::string& path();
    };
    // The path in the status bar and the Esc poll, at most every 50 ms;
    // true when the search is to stop.
    bool FindStopped(FindTarget& target);
    // Where a scan of a file's text stands: the place of its last hit, the
    // bytes counted for it, where the next scan of a window begins and the
    // start its hits must stay below (the rest of the window is seen again
    // with the next one).
    struct FindScan {
        filelist::HitPlace place;
        std::size_t counted = 0;
        std::size_t from = 0;
        std::size_t startLimit = std::string_view::npos;
    };
    // Searches the current entry of a folder being searched: the result of
    // SearchInFiles.
    int SearchFindEntry(int folderFd, const platform::ScannedEntry& entry, FindTarget& target, bool onFtp);
    // Searches a file opened by the search (closed here) if it is a
    // regular one, by the size the open file has.
    int SearchOpenedFindFile(int fd, int kind, FindTarget& target);
    // Whether a file's text is its own bytes, read as they are.
    bool ReadsPlainFindText(std::string_view name, int kind, bool onFtp) const;
    // The text of a file the dispatcher converts, searched whole.
    int SearchConvertedFindText(FindTarget& target);
    bool LoadConvertedFindText(const std::string& path);
    // Searches up to `size` bytes of an open file of its own bytes, whole or,
    // past find_window_bytes, in windows that overlap by what one hit and
    // its excerpt can reach, so every hit is found once; 1 when stopped
    // with Esc between windows.
    int SearchPlainFindText(int fd, std::uint64_t size, int kind, FindTarget& target);
    // The window for a file of `size` bytes, and the bytes a start needs
    // after it in the window to be decided.
    std::size_t FindWindowBytes(std::uint64_t size) const;
    std::size_t FindLookAhead() const;
    // Appends up to `want` bytes of the file to m_find.text; false on a
    // read error.
    bool ReadFindWindow(int fd, std::size_t want, std::size_t& got);
    // Keeps the end of the window from shortly before the next scan's start
    // at the buffer's front, the scan's places moved with it.
    void SlideFindWindow(FindScan& scan);
    // Ends the loaded text as the dispatcher ends one; false when it is too
    // short to be searched.
    bool FinishFindText();
    // Scans m_find.text for hits from where `scan` stands: the result of
    // SearchInFiles.
    int ScanFindText(FindTarget& target, FindScan& scan);
    // One hit: its entry, the question unless switched off; false when the
    // user chose to stop there.
    bool TakeFindHit(FindTarget& target, const filelist::FindHit& hit, filelist::HitPlace& place,
                     std::size_t& counted);
    void FlushFindResults(bool all);
    // Whether a path is on an FTP pseudo-drive of the open connection.
    bool IsOnFtpServer(const std::string& path) const;
    // SearchFolderTree of a folder on the server (flist_model_ftp_find.cpp).
    int SearchFtpFolderTree(const std::string& folder);
    // " hit : %d " in the ruler pane.
    void ShowFindHitCount();
    void RunFindOverSelection();
    filelist::DocFtpAccess m_docFtp;
    filelist::HostVolumes m_hostVolumes;
};
