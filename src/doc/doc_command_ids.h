#pragma once
// Command ids of the document's option toggles, as the menus, the toolbar
// and the accelerators send them.

namespace doc {

enum ToggleCommandId : int {
    kCmdWrap = 32782,
    kCmdZoomIn = 32777,
    kCmdZoomOut = 32778,
    kCmdVerticalRules = 32784,
    kCmdFontToggle = 32786,
    kCmdViewRichText = 32872,
    kCmdViewNoContent = 32873,
    kCmdTextSjisFixed = 32878,
    kCmdSpacesToTabs = 32890,
    kCmdShowWideSpaces = 32892,
    kCmdLineSpacingByTallest = 32896,
    kCmdTabsToSpaces = 32911,
    kCmdKeepFileDate = 32951,
    kCmdAutoColumnWidth = 32953,
    kCmdHeadOnly = 32956,
    kCmdLineSpacingByIndent = 32961,
    kCmdTextLatinFixed = 32968,
    kCmdRuleDrawKeys = 32982,
    kCmdKeyNotSaved = 33008,
    kCmdCipherFileNames = 33010,
    kCmdTextUtf8 = 33080,
    kCmdTextBase64 = 33081,
    kCmdTextEuc = 33082,
    kCmdTextBinHex = 33083,
    kCmdTextUnicode = 33095,
    kCmdConfirmOverwrite = 33170,
    kCmdAccountControl = 33177,
};

// "設定の確定": re-reads the three settings files (CPkdDoc::LoadSettings).
inline constexpr int kCmdLoadSettings = 32852;

}  // namespace doc
