#pragma once
// The framework's standard command and indicator ids: the commands every
// frame window and edit control knows (new, open, print, the edit
// commands, next pane, the toolbar and status-bar toggles) and the
// status-bar indicators. The program's own ids (res/command_ids.h) take
// these under their names.

namespace platform {

enum FrameworkId : int {
    kIdFileNew = 57600,
    kIdFileOpen = 57601,
    kIdFilePrintSetup = 57606,
    kIdFilePrint = 57607,
    kIdFilePrintPreview = 57609,
    kIdFileMruFirst = 57616,
    kIdEditCopy = 57634,
    kIdEditCut = 57635,
    kIdEditFind = 57636,
    kIdEditPaste = 57637,
    kIdEditRepeat = 57640,
    kIdEditReplace = 57641,
    kIdEditSelectAll = 57642,
    kIdEditUndo = 57643,
    kIdEditRedo = 57644,
    kIdAppAbout = 57664,
    kIdAppExit = 57665,
    kIdNextPane = 57680,
    kIdPrevPane = 57681,
    kIdOleEditProperties = 57860,
    kIdViewToolbar = 59392,
    kIdViewStatusBar = 59393,
    kIdIndicatorCaps = 59137,
    kIdIndicatorNum = 59138,
    kIdIndicatorOvr = 59140,
};

}  // namespace platform
