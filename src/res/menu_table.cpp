/*
 * Lays the frame's menu bar out as one flat constant array whose nesting comes from order alone.
 * Small constexpr helpers build the entries: a popup entry opens a level, the items and separators
 * after it belong to that level, and an end entry returns to the level above. frameMenu hands the
 * array out as a read-only span, so code that reads it has to go from front to back and keep track
 * of the open popups itself. Popups and ends must therefore stay in balance whenever an entry is
 * added or moved.
 */
#include "res/menu_table.h"

#include "res/command_ids.h"

namespace res {
namespace {

using E = platform::MenuEntry;
// Opens a level that lasts until its matching X; the id stays 0 because a popup carries no
// command. The text is passed as a view, so it must outlive the table, which the string literals
// below do.
constexpr E popup(std::string_view t) { return {E::Popup, 0, t}; }
// In the text, "&" marks the character after it as the access key, and a tab starts a second
// column. That column often names a shortcut, but in the association popup it holds a plain word,
// so it cannot be read as a key in general.
constexpr E item(int id, std::string_view t) { return {E::Item, id, t}; }
constexpr E S{E::Separator, 0, {}};
// Closes the innermost open popup and nothing else; the end of the table is given by the span's
// size, not by an entry of this kind. If an X were missing, the popups after it would hang inside
// the one left open.
constexpr E X{E::End, 0, {}};

// Depth traced through the view popup: popup("表示&V") raises it from 0 to 1, popup("テキスト形式(&F)") to
// 2, and the X after kCmdTextUnicode brings it back to 1. The separator and kCmdViewNoContent that
// follow thus belong to the view popup again, and the next X returns to 0. A shortcut text does
// not identify one command: Ctrl+N stands at both kCmdNewFile and kCmdNewText.
constexpr E kFrameMenu[] = {
    popup("ﾌｧｲﾙ&F"),
    item(kCmdNewFile, "新規ﾌｧｲﾙ作成(&N)\tCtrl+N"), item(kCmdOpen, "開く...(&O)\tCtrl+O"), S,
    item(kCmdCopyFiles, "複写(&C)"), item(kCmdMoveFiles, "移動(&T)"), item(kCmdCopyNewerOnly, "更新のみ複写(&W)"), S,
    item(kCmdRun, "実行(&X)"), item(kCmdExitAndRun, "終了・実行(&G)"), item(kCmdRename, "ﾌｧｲﾙ名変更(&R)"),
    item(kCmdNewFolder, "新規ﾌｫﾙﾀﾞ作成(&M)"), item(kCmdDelete, "削除(&K)\tDel"), S,
    item(kCmdFilePrint, "印刷(&P)...\tCtrl+P"), item(kCmdFilePrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"), item(kCmdFilePrintSetup, "ﾌﾟﾘﾝﾀｰ設定(&U)..."),
    item(kCmdPrintMargins, "印刷余白設定(&H)"), S,
    item(kCmdBackupFolder, "ﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞ(&B)"), S,
    item(kCmdRecentFileFirst, "以前のﾌｧｲﾙ"), S,
    item(kCmdAppExit, "終了(&Q)"),
    X,
    popup("保存&S"),
    item(kCmdSaveText, "テキスト保存(&T)"), item(kCmdSaveAs, "別名で保存(&A)"), item(kCmdSaveRtf, "RTFで保存(&R)"),
    item(kCmdSaveJoined, "ﾌｧｲﾙ連結保存(&J)"), S,
    item(kCmdSaveSourceAs, "ｿｰｽを別名で保存(&B)"), item(kCmdSaveSourceCiphered, "ｿｰｽを暗号化保存(&+)"), item(kCmdSaveSourceCompressed, "ｿｰｽを圧縮保存(&=)"),
    item(kCmdSaveSourceCompressedCiphered, "ｿｰｽを圧縮暗号保存(&-)"), item(kCmdCipherAll, "全て圧縮暗号化変換(&E)"),
    item(kCmdDecipherAll, "全て解凍復号化変換(&U)"), item(kCmdCipherFileNames, "ﾌｧｲﾙ名暗号化(&F)"), S,
    item(kCmdSaveRtfCompressed, "RTF圧縮保存(&H)"), item(kCmdEditRtzx, "RTZX編集"), item(kCmdZipFile, "ﾌｧｲﾙZIP 圧縮(&Z)"), item(kCmdUseTempFolder, "一時ﾌｫﾙﾀﾞ使用(&C)"), S,
    item(kCmdKeepFileDate, "日付を更新しない(&N)"), item(kCmdConfirmOverwrite, "上書保存確認(&O)"), item(kCmdSaveWithLf, "改行をLFで保存(&L)"),
    X,
    popup("編集&E"),
    item(kCmdEditUndo, "元に戻す(&U)\tCtrl+Z"), item(kCmdNewText, "新規(&N)\tCtrl+N"), S,
    item(kCmdEditCut, "切り取り(&X)\tCtrl+X"), item(kCmdEditCopy, "複写(&C)\tCtrl+C"), item(kCmdPaste, "貼り付け(&P)\tCtrl+V"),
    item(kCmdEditSelectAll, "全て選択(&A)\tCtrl+A"), S,
    item(kCmdSearch, "検索(&F)\tCtrl+F"), item(kCmdFindNext, "次を検索\tF3"), item(kCmdReplace, "置き換え(&R)"),
    X,
    popup("表示&V"),
    item(kCmdViewToolbar, "ﾂｰﾙﾊﾞｰ(&U)"), item(kCmdViewStatusBar, "ｽﾃｰﾀｽﾊﾞｰ(&L)"), S,
    item(kCmdVerticalRules, "縦罫線(&I)"), item(kCmdWrap, "折返し(&O)"), item(kCmdFontToggle, "ﾌｫﾝﾄ切替(&P)"), item(kCmdZoomOut, "縮小(&<)"),
    item(kCmdZoomIn, "拡大(&>)"), S,
    item(kCmdBinarySourceView, "２進/ｿｰｽ表示(&B)"), item(kCmdViewRichText, "ﾘｯﾁﾃｷｽﾄ表示(&R)"), item(kCmdTextBrowser, "ﾃｷｽﾄﾌﾞﾗｳｻﾞ(&W)"),
    popup("テキスト形式(&F)"),
    item(kCmdTextLatinFixed, "英数固定(&A)"), item(kCmdTextSjisFixed, "SJIS固定(&J)"), S,
    item(kCmdTextUtf8, "UTF-8形式(&8)"), item(kCmdTextEuc, "EUC形式(&E)"), item(kCmdTextBinHex, "BinHex形式(&H)"),
    item(kCmdTextBase64, "Base64形式(&B)"), item(kCmdTextUnicode, "Unicord形式(&U)"),
    X,
    S, item(kCmdViewNoContent, "表示しない(&N)"),
    X,
    popup("ﾘｽﾄ&L"),
    item(kCmdGoBack, "戻る(&H)"), item(kCmdGoForward, "進む(&L)"), S,
    item(kCmdSortBySize, "ｻｲｽﾞ順(&S)"), item(kCmdSortByDate, "日付順(&D)"), item(kCmdSortByName, "名前順(&N)"), item(kCmdSortByExtension, "拡張子順(&E)"),
    item(kCmdSyncLists, "ﾘｽﾄ同期(&M)"), S,
    item(kCmdSelectAllEntries, "全て選択(&A)"),
    popup("ｼﾞｬﾝﾌﾟ(&J)"),
    item(kCmdJump1, "ｼﾞｬﾝﾌﾟ１(&1)"), item(kCmdJump2, "ｼﾞｬﾝﾌﾟ２(&2)"), item(kCmdJump3, "ｼﾞｬﾝﾌﾟ３(&3)"),
    X,
    item(kCmdReload, "再読出し(&U)"), item(kCmdTotalSize, "全容量(&V)"), item(kCmdFileListTable, "ﾌｧｲﾙ一覧表(&F)"),
    item(kCmdCompareLists, "ﾌｧｲﾙ比較(&Y)"), S,
    item(kCmdRunListMacro, "ﾘｽﾄﾏｸﾛ実行(&P)"), item(kCmdRecordListMacro, "ﾘｽﾄﾏｸﾛ登録(&W)"), S,
    item(kCmdSingleClick, "ｼﾝｸﾞﾙｸﾘｯｸ(&1)"), item(kCmdDragCopy, "ﾄﾞﾗｯｸﾞ複写(&C)"), item(kCmdListUtf8, "UTF-8形式(&8)"),
    X,
    popup("設定&P"),
    popup("関連付け(&R)"),
    item(kCmdAssocPpt, "ppt\t関連付け"), item(kCmdAssocDoc, "doc\t関連付け"), item(kCmdAssocXls, "xls\t関連付け"),
    item(kCmdAssocRtf, "rtf\t関連付け"), item(kCmdAssocHtml, "htm/html\t関連付け"), item(kCmdAssocPdf, "pdf\t関連付け"),
    item(kCmdAssocImage, "画像\t関連付け"), item(kCmdAssocMidi, "MIDI\t関連付け"), item(kCmdAssocMedia, "音声・動画\t関連付け"),
    item(kCmdAutoAssociations, "関連付け自動設定(&A)"), item(kCmdCheckAssociations, "関連付け確認(&R)"),
    X,
    popup("ｼﾞｬﾝﾌﾟ登録(&J)"),
    item(kCmdRegisterJump1, "登録１(&1)"), item(kCmdRegisterJump2, "登録２(&2)"), item(kCmdRegisterJump3, "登録３(&3)"), item(kCmdRegisterSchedule, "予定表(&D)"),
    item(kCmdRegisterStartFolder, "起動ﾌｫﾙﾀﾞ(&I)"), item(kCmdShowRegistrations, "登録確認(&R)"),
    X,
    item(kCmdSettings, "設定(&I)"), item(kCmdFtpSettings, "FTP/NW/ｷｰ設定(&F)"), item(kCmdKeyNotSaved, "暗号ｷｰ非保存(&K)"),
    item(kCmdEditSchedule, "予定表編集(&S)"), item(kCmdAccountControl, "アカウント制御(&X)"),
    X,
    popup("ﾄﾞﾗｲﾌﾞ&D"),
    item(kCmdDriveList, "ﾄﾞﾗｲﾌﾞ ﾘｽﾄ(&L)"), S,
    item(kCmdDriveA, "ﾄﾞﾗｲﾌﾞ &A"), item(kCmdDriveC, "ﾄﾞﾗｲﾌﾞ &C"), item(kCmdDriveD, "ﾄﾞﾗｲﾌﾞ &D"), item(kCmdDriveE, "ﾄﾞﾗｲﾌﾞ &E"),
    item(kCmdDriveF, "ﾄﾞﾗｲﾌﾞ &F"), item(kCmdDriveG, "ﾄﾞﾗｲﾌﾞ &G"), item(kCmdDriveH, "ﾄﾞﾗｲﾌﾞ &H"), item(kCmdNetwork, "ﾈｯﾄﾜｰｸ &N"), S,
    popup("FTP接続(&T)"),
    item(kCmdFtp1, "FTP &1"), item(kCmdFtp2, "FTP &2"), item(kCmdFtp3, "FTP &3"),
    X,
    X,
    popup("ｳｨﾝﾄﾞｳ&W"),
    item(kCmdListDisplay, "ﾘｽﾄ表示(&Q)"), item(kCmdSideDisplay, "ｻｲﾄﾞ表示(&Y)"), item(kCmdNewWindow, "新規ｳｨﾝﾄﾞｳ(&Z)"),
    item(kCmdListVertical, "ﾘｽﾄ縦配置(&A)"), S,
    item(kCmdHelp, "操作説明(&H)"), item(kCmdAppAbout, "ﾊﾞｰｼﾞｮﾝ情報(&V)"), item(kCmdSystemInfo, "ｼｽﾃﾑ情報(&S)"),
    item(kCmdReleaseNotes, "更新情報(&R)"),
    X,
};

}  // namespace

// The span takes its length from the array type, so a new entry needs no count to be updated. The
// array has static storage, which keeps the span valid for the whole run.
std::span<const platform::MenuEntry> frameMenu() { return kFrameMenu; }

}  // namespace res
