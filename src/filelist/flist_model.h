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
// headless. The members of the later list work (keys, mouse, macros,
// comparison) are declared here and do nothing until their work fills them.
//
// The model reaches the document by reference (the one g_doc of the
// program) and the user only through the document's `ui` services.
//
// Sizes and times are 64-bit throughout (-1 no size, -2 a folder in
// entry_size; 0 no valid time, -1 none in entry_extra).

#include "doc/doc_view.h"
#include "filelist/drive_list.h"
#include "filelist/entry_collection.h"
#include "filelist/entry_texts.h"
#include "filelist/ftp_source.h"
#include "filelist/list_filter.h"
#include "filelist/list_window.h"
#include "filelist/network_source.h"
#include "platform/command_target.h"
#include "platform/net_resources.h"
#include "platform/win_types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPkdDoc;

class FlistModel : public doc::DocView, public platform::CommandTarget {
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
    // without one nothing is removed.
    void CleanWorkFolder();
    // The exit-time removal of the system's temporary files.
    void RemoveTempFiles();
    // Name slots: StoreNameSlot returns row x 256 + the stored length.
    static int StoreNameSlot(std::vector<char>& buffer, int row, const std::string& name);
    static std::string GetNameSlot(const std::vector<char>& buffer, int row);
    static void CopyNameSlot(std::vector<char>& target, const std::vector<char>& source, int targetRow,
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

    // --- Members of the later list work: they do nothing until it fills them ---
    void RunKeyMacroStep() {}
    void OnCompareLists() {}
    void OnRun() {}
    void OnCopyFiles() {}
    void OnMoveFiles() {}
    void OnDelete() {}
    void OnRename() {}
    void OnNewFile() {}
    void OnNewFolder() {}
    void OnEditFind() {}
    void OnRotationRight() {}
    void OnRotationLeft() {}
    // Extracts the cursor archive next to itself through the document's
    // codec members and shows the result.
    // Copies (mode 0) or moves one entry; the copy engine's work.
    void TransferEntry(const std::string& /*source*/, const std::string& /*target*/, int /*mode*/,
                       int /*isFolder*/) {}

    // --- The entry model ---
    int list_capacity = 9000;
    std::vector<char> name_slots_1, name_slots_2, name_slots_3;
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
    // Steps of the archive action: the folder or file to show, or nothing
    // when nothing was extracted.
    std::optional<std::string> ExtractLzhArchive(const std::string& source, const std::string& target);
    std::optional<std::string> ExtractZipArchive(const std::string& source, const std::string& archive,
                                                 const std::string& target);
    // The name a single-file archive's file takes beside it: the entry's
    // own, or after No to replacing it "_2" to "_9"; nothing after nine Nos.
    std::optional<std::string> SingleFileTarget(const std::string& path);
    // Makes the list that is not the active side the active pane (the
    // frame's pane switch).
    void SwitchPane();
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
    void GiveUpNetLevel();
    void CancelNetLevel();
    // A folder of a share nothing has mounted, read through libsmbclient.
    void ReadShareFolder(filelist::EntryCollection& coll);
    // The totals walk of the total-size command (flist_model_refresh.cpp).
    int WalkTree(const std::string& folder, int depth);
    filelist::FtpAccess& Ftp();
    const filelist::VolumeSource& Volumes() const;

    // A notice of the source (a refused FTP name) that the status pane
    // shows in place of the file count after this rebuild.
    std::string m_sourceNotice;
    filelist::ListWindow* m_window = nullptr;
    filelist::DocFtpAccess m_docFtp;
    filelist::HostVolumes m_hostVolumes;
};
