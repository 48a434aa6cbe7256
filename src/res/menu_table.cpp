#include "res/menu_table.h"

#include "res/command_ids.h"

namespace res {
namespace {

using E = platform::MenuEntry;
constexpr E P(std::string_view t) { return {E::Popup, 0, t}; }
constexpr E I(int id, std::string_view t) { return {E::Item, id, t}; }
constexpr E S{E::Separator, 0, {}};
constexpr E X{E::End, 0, {}};

constexpr E kFrameMenu[] = {
    P("ﾌｧｲﾙ&F"),
    I(kCmdNewFile, "新規ﾌｧｲﾙ作成(&N)\tCtrl+N"), I(kCmdOpen, "開く...(&O)\tCtrl+O"), S,
    I(kCmdCopyFiles, "複写(&C)"), I(kCmdMoveFiles, "移動(&T)"), I(kCmdCopyNewerOnly, "更新のみ複写(&W)"), S,
    I(kCmdRun, "実行(&X)"), I(kCmdExitAndRun, "終了・実行(&G)"), I(kCmdRename, "ﾌｧｲﾙ名変更(&R)"),
    I(kCmdNewFolder, "新規ﾌｫﾙﾀﾞ作成(&M)"), I(kCmdDelete, "削除(&K)\tDel"), S,
    I(kCmdFilePrint, "印刷(&P)...\tCtrl+P"), I(kCmdFilePrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"), I(kCmdFilePrintSetup, "ﾌﾟﾘﾝﾀｰ設定(&U)..."),
    I(kCmdPrintMargins, "印刷余白設定(&H)"), S,
    I(kCmdBackupFolder, "ﾊﾞｯｸｱｯﾌﾟﾌｫﾙﾀﾞ(&B)"), S,
    I(kCmdRecentFileFirst, "以前のﾌｧｲﾙ"), S,
    I(kCmdAppExit, "終了(&Q)"),
    X,
    P("保存&S"),
    I(kCmdSaveText, "テキスト保存(&T)"), I(kCmdSaveAs, "別名で保存(&A)"), I(kCmdSaveRtf, "RTFで保存(&R)"),
    I(kCmdSaveJoined, "ﾌｧｲﾙ連結保存(&J)"), S,
    I(kCmdSaveSourceAs, "ｿｰｽを別名で保存(&B)"), I(kCmdSaveSourceCiphered, "ｿｰｽを暗号化保存(&+)"), I(kCmdSaveSourceCompressed, "ｿｰｽを圧縮保存(&=)"),
    I(kCmdSaveSourceCompressedCiphered, "ｿｰｽを圧縮暗号保存(&-)"), I(kCmdCipherAll, "全て圧縮暗号化変換(&E)"),
    I(kCmdDecipherAll, "全て解凍復号化変換(&U)"), I(kCmdCipherFileNames, "ﾌｧｲﾙ名暗号化(&F)"), S,
    I(kCmdSaveRtfCompressed, "RTF圧縮保存(&H)"), I(kCmdZipFile, "ﾌｧｲﾙZIP 圧縮(&Z)"), I(kCmdUseTempFolder, "一時ﾌｫﾙﾀﾞ使用(&C)"), S,
    I(kCmdKeepFileDate, "日付を更新しない(&N)"), I(kCmdConfirmOverwrite, "上書保存確認(&O)"), I(kCmdSaveWithLf, "改行をLFで保存(&L)"),
    X,
    P("編集&E"),
    I(kCmdEditUndo, "元に戻す(&U)\tCtrl+Z"), I(kCmdNewText, "新規(&N)\tCtrl+N"), S,
    I(kCmdEditCut, "切り取り(&X)\tCtrl+X"), I(kCmdEditCopy, "複写(&C)\tCtrl+C"), I(kCmdPaste, "貼り付け(&P)\tCtrl+V"),
    I(kCmdEditSelectAll, "全て選択(&A)\tCtrl+A"), S,
    I(kCmdSearch, "検索(&F)\tCtrl+F"), I(kCmdFindNext, "次を検索\tF3"), I(kCmdReplace, "置き換え(&R)"),
    X,
    P("表示&V"),
    I(kCmdViewToolbar, "ﾂｰﾙﾊﾞｰ(&U)"), I(kCmdViewStatusBar, "ｽﾃｰﾀｽﾊﾞｰ(&L)"), S,
    I(kCmdVerticalRules, "縦罫線(&I)"), I(kCmdWrap, "折返し(&O)"), I(kCmdFontToggle, "ﾌｫﾝﾄ切替(&P)"), I(kCmdZoomOut, "縮小(&<)"),
    I(kCmdZoomIn, "拡大(&>)"), S,
    I(kCmdBinarySourceView, "２進/ｿｰｽ表示(&B)"), I(kCmdViewRichText, "ﾘｯﾁﾃｷｽﾄ表示(&R)"), I(kCmdTextBrowser, "ﾃｷｽﾄﾌﾞﾗｳｻﾞ(&W)"),
    P("テキスト形式(&F)"),
    I(kCmdTextLatinFixed, "英数固定(&A)"), I(kCmdTextSjisFixed, "SJIS固定(&J)"), S,
    I(kCmdTextUtf8, "UTF-8形式(&8)"), I(kCmdTextEuc, "EUC形式(&E)"), I(kCmdTextBinHex, "BinHex形式(&H)"),
    I(kCmdTextBase64, "Base64形式(&B)"), I(kCmdTextUnicode, "Unicord形式(&U)"),
    X,
    S, I(kCmdViewNoContent, "表示しない(&N)"),
    X,
    P("ﾘｽﾄ&L"),
    I(kCmdGoBack, "戻る(&H)"), I(kCmdGoForward, "進む(&L)"), S,
    I(kCmdSortBySize, "ｻｲｽﾞ順(&S)"), I(kCmdSortByDate, "日付順(&D)"), I(kCmdSortByName, "名前順(&N)"), I(kCmdSortByExtension, "拡張子順(&E)"),
    I(kCmdSyncLists, "ﾘｽﾄ同期(&M)"), S,
    I(kCmdSelectAllEntries, "全て選択(&A)"),
    P("ｼﾞｬﾝﾌﾟ(&J)"),
    I(kCmdJump1, "ｼﾞｬﾝﾌﾟ１(&1)"), I(kCmdJump2, "ｼﾞｬﾝﾌﾟ２(&2)"), I(kCmdJump3, "ｼﾞｬﾝﾌﾟ３(&3)"),
    X,
    I(kCmdReload, "再読出し(&U)"), I(kCmdTotalSize, "全容量(&V)"), I(kCmdFileListTable, "ﾌｧｲﾙ一覧表(&F)"),
    I(kCmdCompareLists, "ﾌｧｲﾙ比較(&Y)"), S,
    I(kCmdRunListMacro, "ﾘｽﾄﾏｸﾛ実行(&P)"), I(kCmdRecordListMacro, "ﾘｽﾄﾏｸﾛ登録(&W)"), S,
    I(kCmdSingleClick, "ｼﾝｸﾞﾙｸﾘｯｸ(&1)"), I(kCmdDragCopy, "ﾄﾞﾗｯｸﾞ複写(&C)"), I(kCmdListUtf8, "UTF-8形式(&8)"),
    X,
    P("設定&P"),
    P("関連付け(&R)"),
    I(kCmdAssocPpt, "ppt\t関連付け"), I(kCmdAssocDoc, "doc\t関連付け"), I(kCmdAssocXls, "xls\t関連付け"),
    I(kCmdAssocRtf, "rtf\t関連付け"), I(kCmdAssocHtml, "htm/html\t関連付け"), I(kCmdAssocPdf, "pdf\t関連付け"),
    I(kCmdAssocImage, "画像\t関連付け"), I(kCmdAssocMidi, "MIDI\t関連付け"), I(kCmdAssocMedia, "音声・動画\t関連付け"),
    I(kCmdAutoAssociations, "関連付け自動設定(&A)"), I(kCmdCheckAssociations, "関連付け確認(&R)"),
    X,
    P("ｼﾞｬﾝﾌﾟ登録(&J)"),
    I(kCmdRegisterJump1, "登録１(&1)"), I(kCmdRegisterJump2, "登録２(&2)"), I(kCmdRegisterJump3, "登録３(&3)"), I(kCmdRegisterSchedule, "予定表(&D)"),
    I(kCmdRegisterStartFolder, "起動ﾌｫﾙﾀﾞ(&I)"), I(kCmdShowRegistrations, "登録確認(&R)"),
    X,
    I(kCmdSettings, "設定(&I)"), I(kCmdFtpSettings, "FTP/NW/ｷｰ設定(&F)"), I(kCmdKeyNotSaved, "暗号ｷｰ非保存(&K)"),
    I(kCmdEditSchedule, "予定表編集(&S)"), I(kCmdAccountControl, "アカウント制御(&X)"),
    X,
    P("ﾄﾞﾗｲﾌﾞ&D"),
    I(kCmdDriveList, "ﾄﾞﾗｲﾌﾞ ﾘｽﾄ(&L)"), S,
    I(kCmdDriveA, "ﾄﾞﾗｲﾌﾞ &A"), I(kCmdDriveC, "ﾄﾞﾗｲﾌﾞ &C"), I(kCmdDriveD, "ﾄﾞﾗｲﾌﾞ &D"), I(kCmdDriveE, "ﾄﾞﾗｲﾌﾞ &E"),
    I(kCmdDriveF, "ﾄﾞﾗｲﾌﾞ &F"), I(kCmdDriveG, "ﾄﾞﾗｲﾌﾞ &G"), I(kCmdDriveH, "ﾄﾞﾗｲﾌﾞ &H"), I(kCmdNetwork, "ﾈｯﾄﾜｰｸ &N"), S,
    P("FTP接続(&T)"),
    I(kCmdFtp1, "FTP &1"), I(kCmdFtp2, "FTP &2"), I(kCmdFtp3, "FTP &3"),
    X,
    X,
    P("ｳｨﾝﾄﾞｳ&W"),
    I(kCmdListDisplay, "ﾘｽﾄ表示(&Q)"), I(kCmdSideDisplay, "ｻｲﾄﾞ表示(&Y)"), I(kCmdNewWindow, "新規ｳｨﾝﾄﾞｳ(&Z)"),
    I(kCmdListVertical, "ﾘｽﾄ縦配置(&A)"), S,
    I(kCmdHelp, "操作説明(&H)"), I(kCmdAppAbout, "ﾊﾞｰｼﾞｮﾝ情報(&V)"), I(kCmdSystemInfo, "ｼｽﾃﾑ情報(&S)"),
    I(kCmdReleaseNotes, "更新情報(&R)"),
    X,
};

}  // namespace

std::span<const platform::MenuEntry> FrameMenu() { return kFrameMenu; }

}  // namespace res
