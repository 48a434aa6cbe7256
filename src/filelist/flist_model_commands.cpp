// The list pane's command map: the sort, refresh and list-wide commands,
// the drive, FTP and network buttons, navigation, select-all, the clipboard
// copy, print requests, the list switches, folder orders and filters,
// the entry commands (delete, rename, new file and folder), the run command
// and the key macros, copying and moving, the compress commands, the search
// in files and the file list table, with their update handlers. The router
// offers these to the active list pane first.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "res/command_ids.h"

// Binds command ids to lambdas that call this list's methods, many with a second lambda that sets
// the enabled state or the check mark. The update lambdas read the model and the document when
// they are called, not when they are registered, so a change of folder or option needs no new
// registration. ContextMenuItems asks the same table through m_commands.update and OnRButtonDown
// runs the chosen id through m_commands.dispatch, so a menu row and its command share one
// condition. The lambdas hold this model's address, so the table must not be used once the model
// is gone.
void FlistModel::RegisterCommands() {
    using platform::CmdUI;
    // Sorting, deleting, creating, copying, moving, rotating and going back share this one
    // condition, so a change in OnUpdateFolderCommands() reaches all of them at once. Commands
    // added without a second lambda are not touched by it.
    const auto folderCommands = [this](CmdUI& ui) { ui.Enable(OnUpdateFolderCommands()); };
    m_commands.add(res::kCmdSortBySize, [this] { OnSortBySize(); }, folderCommands);
    m_commands.add(res::kCmdSortByDate, [this] { OnSortByDate(); }, folderCommands);
    m_commands.add(res::kCmdSortByName, [this] { OnSortByName(); }, folderCommands);
    m_commands.add(res::kCmdSortByExtension, [this] { OnSortByExtension(); }, folderCommands);

    m_commands.add(res::kCmdReload, [this] { OnReload(); });
    m_commands.add(res::kCmdSyncLists, [this] { OnSyncLists(); });
    // Tests on_ftp alone, not the connection. The total row that the right-click menu shows for a
    // folder is greyed by this same test.
    m_commands.add(res::kCmdTotalSize, [this] { OnTotalSize(); }, [this](CmdUI& ui) { ui.Enable(on_ftp != 1); });
    m_commands.add(res::kCmdRegisterStartFolder, [this] { OnRegisterStartFolder(); });
    RegisterJumpCommands();
    RegisterImageCommands();

    // Drives A and C and the drive list have no update handler, so nothing here greys them; D to H
    // each ask a method of their own.
    m_commands.add(res::kCmdDriveA, [this] { OnDriveA(); });
    m_commands.add(res::kCmdDriveC, [this] { OnDriveC(); });
    m_commands.add(res::kCmdDriveD, [this] { OnDriveD(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveD()); });
    m_commands.add(res::kCmdDriveE, [this] { OnDriveE(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveE()); });
    m_commands.add(res::kCmdDriveF, [this] { OnDriveF(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveF()); });
    m_commands.add(res::kCmdDriveG, [this] { OnDriveG(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveG()); });
    m_commands.add(res::kCmdDriveH, [this] { OnDriveH(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateDriveH()); });
    m_commands.add(res::kCmdDriveList, [this] { OnDriveList(); });
    m_commands.add(res::kCmdNetwork, [this] { OnNetwork(); });
    m_commands.add(res::kCmdFtp1, [this] { OnFtp1(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateFtp1()); });
    m_commands.add(res::kCmdFtp2, [this] { OnFtp2(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateFtp2()); });
    m_commands.add(res::kCmdFtp3, [this] { OnFtp3(); }, [this](CmdUI& ui) { ui.Enable(OnUpdateFtp3()); });

    m_commands.add(res::kCmdGoBack, [this] { OnListBack(); }, folderCommands);
    m_commands.add(res::kCmdGoForward, [this] { OnListForward(); });
    m_commands.add(res::kCmdSelectAllEntries, [this] { OnSelectAllEntries(); });
    m_commands.add(res::kCmdEditCopy, [this] { OnEditCopy(); });
    m_commands.add(res::kCmdEditSelectAll, [this] { OnEditSelectAll(); });
    // One document flag decides printing, preview and margins together; the text layout command
    // has its own test.
    const auto printable = [this](CmdUI& ui) { ui.Enable(m_doc.text_prints); };
    m_commands.add(res::kCmdFilePrint, [this] { OnFilePrint(); }, printable);
    m_commands.add(res::kCmdFilePrintPreview, [this] { OnFilePrintPreview(); }, printable);
    m_commands.add(res::kCmdPrintMargins, [this] { OnPrintSettings(); }, printable);
    m_commands.add(res::kCmdTextLayout, [this] { OnTextLayout(); },
                   [this](CmdUI& ui) { ui.Enable(OnUpdateTextLayout()); });
    // Here and for the UTF-8 names any value but 0 shows the check mark, while the copy-newer and
    // work-folder marks below need exactly 1.
    m_commands.add(res::kCmdSingleClick, [this] { OnSingleClick(); },
                   [this](CmdUI& ui) { ui.SetCheck(m_doc.sclic != 0 ? 1 : 0); });
    m_commands.add(res::kCmdListUtf8, [this] { OnUtf8Names(); },
                   [this](CmdUI& ui) { ui.SetCheck(m_doc.list_utf8 != 0 ? 1 : 0); });
    // The order numbers are shared with ContextMenuItems, which compares folder_sort_mode % 10
    // with the same 6, 5, 3 and 4 to tick a row. Renumbering one side alone would tick the wrong
    // row.
    m_commands.add(res::kCmdFolderSortNameAsc, [this] { SetFolderOrder(6); });
    m_commands.add(res::kCmdFolderSortNameDesc, [this] { SetFolderOrder(5); });
    m_commands.add(res::kCmdFolderSortNewest, [this] { SetFolderOrder(3); });
    m_commands.add(res::kCmdFolderSortOldest, [this] { SetFolderOrder(4); });
    m_commands.add(res::kCmdFoldersAtBottom, [this] { OnFoldersAtBottom(); });
    m_commands.add(res::kCmdClearFilters, [this] { OnClearFilters(); });
    m_commands.add(res::kCmdFilter1, [this] { EditFilter(1); });
    m_commands.add(res::kCmdFilter2, [this] { EditFilter(2); });
    m_commands.add(res::kCmdFilter3, [this] { EditFilter(3); });

    // Deleting, renaming and creating entries; key macros and the run command.
    m_commands.add(res::kCmdDelete, [this] { OnDelete(); }, folderCommands);
    m_commands.add(res::kCmdRename, [this] { OnRename(); });
    m_commands.add(res::kCmdNewFile, [this] { OnNewFile(); }, folderCommands);
    // A second id for the same action as the line above, so both must keep the same handler and
    // condition.
    m_commands.add(res::kCmdFileNew, [this] { OnNewFile(); }, folderCommands);
    m_commands.add(res::kCmdNewFolder, [this] { OnNewFolder(); }, folderCommands);
    m_commands.add(res::kCmdRun, [this] { OnRun(); });
    m_commands.add(res::kCmdRunListMacro, [this] { OnRunListMacro(); });
    m_commands.add(res::kCmdRecordListMacro, [this] { OnRegisterListMacro(); });

    // Copying and moving, with their options.
    m_commands.add(res::kCmdCopyFiles, [this] { OnCopyFiles(); }, folderCommands);
    m_commands.add(res::kCmdMoveFiles, [this] { OnMoveFiles(); }, folderCommands);
    m_commands.add(res::kCmdBackupFolder, [this] { OnBackupFolder(); });
    m_commands.add(res::kCmdCopyNewerOnly, [this] { OnCopyNewerOnly(); },
                   [this](CmdUI& ui) { ui.SetCheck(m_doc.copy_newer == 1 ? 1 : 0); });
    const auto compressCommands = [this](CmdUI& ui) { ui.Enable(OnUpdateCompress()); };
    // The argument is the archive kind: 0 looks for the LZH library and 1 for the ZIP library.
    // With kind 1 and no library, CompressSelected asks before it replaces an archive.
    // OnUpdateCompress() disables the group only when the connection is up, on_ftp is 1 and the
    // list's folder belongs to an FTP drive.
    m_commands.add(res::kCmdCompressLzh, [this] { CompressSelected(0); }, compressCommands);
    m_commands.add(res::kCmdZipFile, [this] { CompressSelected(1); }, compressCommands);
    m_commands.add(res::kCmdSaveRtfCompressed, [this] { OnSaveRtz(); }, compressCommands);
    m_commands.add(res::kCmdEditRtzx, [this] { OnEditRtzx(); }, compressCommands);
    // The mark uses the same test, exactly 1, as the compress methods do when they choose the work
    // folder over the list's folder.
    m_commands.add(res::kCmdUseTempFolder, [this] { OnUseTempFolder(); },
                   [this](CmdUI& ui) { ui.SetCheck(m_doc.use_tmp == 1 ? 1 : 0); });

    // Search in files: nothing to search in the drive list.
    const auto findCommands = [this](CmdUI& ui) { ui.Enable(drive_list_shown == 0 && find_prompt != nullptr); };
    // The condition also needs find_prompt to be set, so without a prompt these three commands are
    // disabled in ordinary folders too.
    m_commands.add(res::kCmdSearch, [this] { OnSearch(); }, findCommands);
    m_commands.add(res::kCmdSearchInFiles, [this] { OnEditFind(); }, findCommands);
    m_commands.add(res::kCmdEditFind, [this] { OnEditFind(); }, findCommands);
    m_commands.add(res::kCmdFileListTable, [this] { OnFileListTable(); });
    m_commands.add(res::kCmdSaveText, [this] { OnSaveScreenText(); });
    m_commands.add(res::kCmdBinarySourceView, [this] { OnBinarySourceView(); },
                   [this](CmdUI& ui) { OnUpdateBinarySourceView(ui); });
    // The handler gets the whole CmdUI because it sets a check mark and leaves the enabled state
    // alone. The command stays available while the marks are on, since choosing it again is what
    // switches them off.
    m_commands.add(res::kCmdCompareLists, [this] { OnCompareLists(); },
                   [this](CmdUI& ui) { OnUpdateCompareLists(ui); });
    // The right-click menu adds the rotation rows for pictures only; the condition here does not
    // look at the entry's kind, so a call from elsewhere reaches TagRotation for other entries
    // too.
    m_commands.add(res::kCmdRotationRight, [this] { TagRotation('R'); }, folderCommands);
    m_commands.add(res::kCmdRotationLeft, [this] { TagRotation('L'); }, folderCommands);
    // Needs both tests: a folder that allows the folder commands still cannot join files while
    // on_ftp is 1.
    m_commands.add(res::kCmdSaveJoined, [this] { OnJoinFiles(); },
                   [this](CmdUI& ui) { ui.Enable(OnUpdateFolderCommands() && on_ftp != 1); });
    const auto cipherCommands = [this](CmdUI& ui) { ui.Enable(OnUpdateCipherCommands()); };
    // The three save commands differ only in the number they pass, and the numbers do not run on:
    // 1, 3, 4.
    m_commands.add(res::kCmdSaveSourceCiphered, [this] { SaveSourceEncoded(1); }, cipherCommands);
    m_commands.add(res::kCmdSaveSourceCompressedCiphered, [this] { SaveSourceEncoded(3); }, cipherCommands);
    m_commands.add(res::kCmdSaveSourceCompressed, [this] { SaveSourceEncoded(4); }, cipherCommands);
    m_commands.add(res::kCmdCipherAll, [this] { OnConvertAllEncrypt(); }, cipherCommands);
    m_commands.add(res::kCmdDecipherAll, [this] { OnConvertAllDecrypt(); }, cipherCommands);
}
