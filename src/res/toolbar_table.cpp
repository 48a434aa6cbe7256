/*
 * Keeps the frame's toolbar as one flat constant array and hands it out as a read-only span;
 * groups of buttons exist only through the separators placed between them.
 */
#include "res/toolbar_table.h"

#include "res/command_ids.h"

namespace res {
namespace {

using platform::ToolbarButton;
// Told apart from a button by its id of 0, so no real button may use a command id of 0.
constexpr ToolbarButton S{0, {}, {}};

// Shortcuts in the tooltips are written out by hand, as in "保存ctrl+S", so a changed key has to be
// changed here as well.
constexpr ToolbarButton kFrameToolbar[] = {
    {kCmdExitAndRun, "終了・実行G", "G"}, {kCmdRun, "実行X", "X"}, {kCmdSideDisplay, "サイド表示Y", "Y"},
    {kCmdNewWindow, "新規ウィンドウZ", "Z"}, S,
    {kCmdListDisplay, "リスト表示Q/F11", "Q"}, {kCmdTotalSize, "全容量V", "V"}, {kCmdSave, "保存ctrl+S", "S"}, S,
    {kCmdGoBack, "戻る←", "←"}, {kCmdGoForward, "展開→", "→"}, {kCmdReload, "再表示U", "U"}, {kCmdSyncLists, "左右同期", "⇔"},
    {kCmdBackUndo, "左へ / Undo(元に戻す) / 戻る(ブラウザ)", "◀"},
    {kCmdForwardRedo, "右へ / Redo(再実行) / 進む(ブラウザ)", "▶"},
    {kCmdUndoAction, "操作を取り消す", "↶"}, {kCmdRedoAction, "取り消した操作を再実行する", "↷"},
    {kCmdPageDown, "下へ / 次のページへ", "▼"}, {kCmdPageUp, "上へ / 前のページへ", "▲"}, S,
    {kCmdJump1, "ジャンプ1", "1"}, {kCmdJump2, "ジャンプ2", "2"}, {kCmdJump3, "ジャンプ3", "3"},
    {kCmdEditSchedule, "予定表-", "予"}, S,
    {kCmdSearch, "検索ctrl+F", "検"}, {kCmdReplace, "テキスト内を検索し指定した単語に置き換える", "置"},
    {kCmdRename, "名前変更R", "R"}, {kCmdNewFolder, "新規フォルダM", "M"}, S,
    {kCmdCopyFiles, "複写C", "C"}, {kCmdMoveFiles, "移動T", "T"}, {kCmdDelete, "消去del", "消"}, S,
    {kCmdZoomOut, "縮小<", "<"}, {kCmdZoomIn, "拡大>", ">"}, {kCmdSaveSourceCompressed, "圧縮保存", "圧"},
    {kCmdSaveSourceCompressedCiphered, "圧縮暗号化保存", "暗"}, {kCmdWrap, "折返しO", "O"}, {kCmdFontToggle, "フォントP", "P"}, S,
    {kCmdNewFile, "新規ファイルctrl+N", "新"}, {kCmdOpen, "開くctrl+O", "開"}, {kCmdPrintMargins, "印刷設定/印刷", "印"},
    {kCmdEditCopy, "複写ctrl+C", "写"}, S,
    {kCmdHelp, "ヘルプ?", "?"}, {kCmdAppExit, "終了", "終"},
};

}  // namespace

// Points at static storage, so callers may keep the span.
std::span<const platform::ToolbarButton> frameToolbar() { return kFrameToolbar; }

}  // namespace res
