/*
 * Keeps the frame's key table as constant static data and lends it out as a span, which stays
 * valid for the whole run.
 */
#include "res/accelerator_table.h"

#include "res/command_ids.h"

#include "platform/vk_codes.h"

namespace res {
namespace {

using namespace platform;

// Two keys may share a command, as Ctrl+Z and Alt+Backspace do. Ctrl+O sends kCmdOpen (32871), not
// the framework's kCmdFileOpen.
constexpr Accelerator kFrameAccelerators[] = {
    {'F', kAccelCtrl, kCmdEditFind},        {'H', kAccelCtrl, kCmdEditReplace},
    {'N', kAccelCtrl, kCmdFileNew},        {'O', kAccelCtrl, kCmdOpen},
    {'P', kAccelCtrl, kCmdFilePrint},        {'S', kAccelCtrl, kCmdSaveAs},
    {'Z', kAccelCtrl, kCmdEditUndo},        {VK_BACK, kAccelAlt, kCmdEditUndo},
    {VK_DELETE, kAccelShift, kCmdEditCut}, {VK_INSERT, kAccelCtrl, kCmdEditCopy},
    {VK_INSERT, kAccelShift, kCmdEditPaste}, {VK_F3, 0, kCmdEditRepeat},
    {VK_F6, 0, kCmdNextPane},               {VK_F6, kAccelShift, kCmdPrevPane},
    {VK_RETURN, kAccelAlt, kCmdObjectProperties},   {VK_ESCAPE, 0, kCmdCancelEditing},
};

}  // namespace

std::span<const platform::Accelerator> frameAccelerators() { return kFrameAccelerators; }

}  // namespace res
