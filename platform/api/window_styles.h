// Window styles, show commands, placement flags and message-box flags. Styles are kept
// as data on each window (a test can read them back); the back ends act on the few that
// change what the user sees.
#pragma once

#include <cstdint>

namespace platform {

namespace style {
constexpr uint32_t Popup = 0x80000000u;
constexpr uint32_t Child = 0x40000000u;
constexpr uint32_t Minimise = 0x20000000u;
constexpr uint32_t Visible = 0x10000000u;
constexpr uint32_t ClipChildren = 0x02000000u;
constexpr uint32_t Caption = 0x00C00000u;
constexpr uint32_t SysMenu = 0x00080000u;
constexpr uint32_t ThickFrame = 0x00040000u;
constexpr uint32_t MinimiseBox = 0x00020000u;
constexpr uint32_t MaximiseBox = 0x00010000u;
}  // namespace style

namespace ex_style {
constexpr uint32_t Topmost = 0x00000008u;
constexpr uint32_t AppWindow = 0x00040000u;  // the window gets a task-bar button
}  // namespace ex_style

// ShowWindow commands.
namespace show {
constexpr int Hide = 0;
constexpr int Normal = 1;
constexpr int ShowMinimised = 2;
constexpr int Maximise = 3;
constexpr int NoActivate = 4;
constexpr int Show = 5;
constexpr int Minimise = 6;
constexpr int ShowMinNoActive = 7;
constexpr int ShowNA = 8;
constexpr int Restore = 9;
}  // namespace show

// SetWindowPos: the place in the Z order, and flags.
namespace z_order {
constexpr uintptr_t Top = 0;
constexpr uintptr_t Bottom = 1;
constexpr uintptr_t Topmost = uintptr_t(-1);
constexpr uintptr_t NotTopmost = uintptr_t(-2);
}  // namespace z_order

namespace swp {
constexpr uint32_t NoSize = 0x0001;
constexpr uint32_t NoMove = 0x0002;
constexpr uint32_t NoZOrder = 0x0004;
constexpr uint32_t NoActivate = 0x0010;
constexpr uint32_t ShowWindow = 0x0040;
constexpr uint32_t HideWindow = 0x0080;
}  // namespace swp

// Message boxes: buttons and icon in the type, the pressed button as the answer.
namespace message_box {
constexpr uint32_t Ok = 0x0;
constexpr uint32_t OkCancel = 0x1;
constexpr uint32_t YesNoCancel = 0x3;
constexpr uint32_t YesNo = 0x4;
constexpr uint32_t ButtonsMask = 0xF;
constexpr uint32_t IconError = 0x10;
constexpr uint32_t IconQuestion = 0x20;
constexpr uint32_t IconWarning = 0x30;
constexpr uint32_t IconInformation = 0x40;
constexpr uint32_t IconMask = 0xF0;

constexpr int AnswerOk = 1;
constexpr int AnswerCancel = 2;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;
}  // namespace message_box

// TrackMouse flags.
namespace track {
constexpr uint32_t Hover = 0x1;
constexpr uint32_t Leave = 0x2;
constexpr uint32_t Cancel = 0x80000000u;
}  // namespace track

// The system's hover time: how long the pointer must rest before a hover message, and the
// square it may wander in meanwhile.
constexpr uint32_t kDefaultHoverMs = 400;
constexpr int kHoverSquare = 4;

}  // namespace platform
