#pragma once
// Command ids, as the menus, the toolbar, the accelerators and the context
// menus send them and the command maps bind them. Each id is named here
// only; the prompt string of a command has the command's id.

#include "platform/framework_ids.h"

namespace res {

enum CommandId : int {
    // The framework's standard commands.
    kCmdFileNew = platform::kIdFileNew,
    kCmdFileOpen = platform::kIdFileOpen,
    kCmdFilePrintSetup = platform::kIdFilePrintSetup,
    kCmdFilePrint = platform::kIdFilePrint,
    kCmdFilePrintPreview = platform::kIdFilePrintPreview,
    kCmdRecentFileFirst = platform::kIdFileMruFirst,  // the item standing for the recent-file list
    kCmdEditCopy = platform::kIdEditCopy,
    kCmdEditCut = platform::kIdEditCut,
    kCmdEditFind = platform::kIdEditFind,
    kCmdEditPaste = platform::kIdEditPaste,
    kCmdEditRepeat = platform::kIdEditRepeat,
    kCmdEditReplace = platform::kIdEditReplace,
    kCmdEditSelectAll = platform::kIdEditSelectAll,
    kCmdEditUndo = platform::kIdEditUndo,
    kCmdAppAbout = platform::kIdAppAbout,
    kCmdAppExit = platform::kIdAppExit,
    kCmdNextPane = platform::kIdNextPane,
    kCmdPrevPane = platform::kIdPrevPane,
    kCmdObjectProperties = platform::kIdOleEditProperties,
    kCmdViewToolbar = platform::kIdViewToolbar,
    kCmdViewStatusBar = platform::kIdViewStatusBar,

    kCmdCancelEditing = 32768,  // Esc: ends in-place editing

    // File menu and file operations.
    kCmdNewFile = 32813,
    kCmdOpen = 32871,
    kCmdCopyFiles = 32820,
    kCmdMoveFiles = 32821,
    kCmdCopyNewerOnly = 32936,
    kCmdRun = 32808,
    kCmdExitAndRun = 32780,
    kCmdRename = 32811,
    kCmdNewFolder = 32814,
    kCmdDelete = 32815,
    kCmdPrintMargins = 32874,
    kCmdBackupFolder = 33178,

    // Saving.
    kCmdSave = 32870,
    kCmdSaveText = 32955,
    kCmdSaveAs = 32869,
    kCmdSaveRtf = 33077,
    kCmdSaveJoined = 33042,
    kCmdSaveSourceAs = 32930,
    kCmdSaveSourceCiphered = 33001,
    kCmdSaveSourceCompressed = 33003,
    kCmdSaveSourceCompressedCiphered = 33002,
    kCmdCipherAll = 33076,
    kCmdDecipherAll = 33078,
    kCmdCipherFileNames = 33010,
    kCmdSaveRtfCompressed = 32943,
    kCmdEditRtzx = 33179,
    kCmdCompressLzh = 32914,
    kCmdZipFile = 32915,
    kCmdUseTempFolder = 32916,
    kCmdKeepFileDate = 32951,
    kCmdConfirmOverwrite = 33170,
    kCmdSaveWithLf = 33079,

    // Editing and search in the text pane.
    kCmdNewText = 32889,
    kCmdPaste = 32853,
    kCmdSearch = 33052,
    kCmdFindNext = 33086,
    kCmdPrintLeftEdge = 33094,  // the text pane's popup: print from the clicked column
    kCmdReplace = 32966,
    kCmdSearchDialog = 33087,  // a search with the open dialog's fields
    kCmdUndoAction = 32787,
    kCmdRedoAction = 32788,
    kCmdBackUndo = 33038,
    kCmdForwardRedo = 33039,
    kCmdPageDown = 33032,
    kCmdPageUp = 33034,

    // View menu and the document's display toggles.
    kCmdVerticalRules = 32784,
    kCmdWrap = 32782,
    kCmdFontToggle = 32786,
    kCmdZoomOut = 32778,
    kCmdZoomIn = 32777,
    kCmdBinarySourceView = 32818,
    kCmdImageConversion = 32989,  // the list's switch of the picture's negative display
    // The list's saves of the shown picture (or the marked pictures).
    kCmdSaveImageBmp = 32933,
    kCmdSaveImageBmz = 32931,
    kCmdSaveImagePng = 33020,
    kCmdSaveImageJpegSmall = 33023,
    kCmdSaveImageJpegFine = 33024,
    kCmdSaveImageJpegStandard = 33025,
    kCmdSaveImagePng1 = 33090,
    kCmdSaveImagePng4 = 33091,
    kCmdSaveImagePng8 = 33092,
    kCmdColumnWidthCycle = 33093,  // the text pane's: no menu item
    kCmdViewRichText = 32872,
    kCmdTextBrowser = 32876,
    kCmdTextLatinFixed = 32968,
    kCmdTextSjisFixed = 32878,
    kCmdTextUtf8 = 33080,
    kCmdTextEuc = 33082,
    kCmdTextBinHex = 33083,
    kCmdTextBase64 = 33081,
    kCmdTextUnicode = 33095,
    kCmdViewNoContent = 32873,
    kCmdSpacesToTabs = 32890,
    kCmdShowWideSpaces = 32892,
    kCmdLineSpacingByTallest = 32896,
    kCmdTabsToSpaces = 32911,
    kCmdAutoColumnWidth = 32953,
    kCmdHeadOnly = 32956,
    kCmdLineSpacingByIndent = 32961,
    kCmdRuleDrawKeys = 32982,

    // List menu.
    kCmdGoBack = 32789,
    kCmdGoForward = 32883,
    kCmdSortBySize = 32792,
    kCmdSortByDate = 32794,
    kCmdSortByName = 32796,
    kCmdSortByExtension = 32798,
    kCmdSyncLists = 32910,
    kCmdSelectAllEntries = 32829,
    kCmdJump1 = 32842,
    kCmdJump2 = 32843,
    kCmdJump3 = 32844,
    kCmdReload = 32854,
    kCmdTotalSize = 32858,
    kCmdFileListTable = 33075,
    kCmdCompareLists = 33175,
    kCmdRunListMacro = 33073,
    kCmdRecordListMacro = 33074,
    kCmdSingleClick = 33070,
    kCmdDragCopy = 33071,
    kCmdListUtf8 = 33072,

    // Settings menu.
    kCmdAssocPpt = 32831,
    kCmdAssocDoc = 32832,
    kCmdAssocXls = 32835,
    kCmdAssocRtf = 32927,
    kCmdAssocHtml = 32836,
    kCmdAssocPdf = 32958,
    kCmdAssocImage = 32862,
    kCmdAssocMidi = 33004,
    kCmdAssocMedia = 33007,
    kCmdAutoAssociations = 33009,
    kCmdCheckAssociations = 32913,
    kCmdRegisterJump1 = 32839,
    kCmdRegisterJump2 = 32840,
    kCmdRegisterJump3 = 32841,
    kCmdRegisterSchedule = 32939,
    kCmdRegisterHomePage = 32882,  // no menu item: a posted command only
    kCmdRegisterStartFolder = 32863,
    kCmdShowRegistrations = 32926,
    kCmdSettings = 32837,
    kCmdFtpSettings = 32919,
    kCmdKeyNotSaved = 33008,
    kCmdEditSchedule = 32928,
    kCmdAccountControl = 33177,
    kCmdLoadSettings = 32852,  // "設定の確定": re-reads the three settings files
    kCmdTimerSettings = 32877,  // opens the timed entries for editing (no menu item)

    // Drive menu.
    kCmdDriveList = 32806,
    kCmdDriveA = 32802,
    kCmdDriveC = 32801,
    kCmdDriveD = 32803,
    kCmdDriveE = 32804,
    kCmdDriveF = 32805,
    kCmdDriveG = 32950,
    kCmdDriveH = 32917,
    kCmdNetwork = 32954,
    kCmdFtp1 = 32918,
    kCmdFtp2 = 32920,
    kCmdFtp3 = 32921,

    // Window menu.
    kCmdListDisplay = 32827,
    kCmdSwitchPane = 32859,
    kCmdSideDisplay = 32860,
    kCmdNewWindow = 32925,
    kCmdListVertical = 32865,
    kCmdHelp = 32850,
    kCmdSystemInfo = 32932,
    kCmdReleaseNotes = 33012,

    // The list's context menu and its other list commands.
    kCmdFolderSortNameAsc = 33171,
    kCmdFolderSortNameDesc = 33172,
    kCmdFolderSortNewest = 33173,
    kCmdFolderSortOldest = 33174,
    kCmdFoldersAtBottom = 33176,
    kCmdFilter1 = 33166,
    kCmdFilter2 = 33168,
    kCmdFilter3 = 33169,
    kCmdClearFilters = 33167,
    kCmdRotationRight = 33088,
    kCmdRotationLeft = 33089,
    kCmdSearchInFiles = 32964,
    kCmdTextLayout = 32856,
};

// The recent-file entries take kCmdRecentFileFirst and the ids after it.
inline constexpr int kRecentFileCount = 10;

}  // namespace res
