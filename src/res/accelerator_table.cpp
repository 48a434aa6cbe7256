#include "res/accelerator_table.h"

#include "platform/vk_codes.h"

namespace res {
namespace {

using namespace platform;

constexpr Accelerator kFrameAccelerators[] = {
    {'F', kAccelCtrl, 57636},        {'H', kAccelCtrl, 57641},
    {'N', kAccelCtrl, 57600},        {'O', kAccelCtrl, 32871},
    {'P', kAccelCtrl, 57607},        {'S', kAccelCtrl, 32869},
    {'Z', kAccelCtrl, 57643},        {VK_BACK, kAccelAlt, 57643},
    {VK_DELETE, kAccelShift, 57635}, {VK_INSERT, kAccelCtrl, 57634},
    {VK_INSERT, kAccelShift, 57637}, {VK_F3, 0, 57640},
    {VK_F6, 0, 57680},               {VK_F6, kAccelShift, 57681},
    {VK_RETURN, kAccelAlt, 57860},   {VK_ESCAPE, 0, 32768},
};

}  // namespace

std::span<const Accelerator> FrameAccelerators() { return kFrameAccelerators; }

}  // namespace res
