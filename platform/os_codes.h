#pragma once

// The Win32 numbers that the engine speaks: virtual-key codes, message kinds and call flags.
// Named in namespaces, not as VK_* macros, so that this header and <windows.h> can meet in one
// translation unit.

#include <cstdint>

namespace vk {
inline constexpr int Tab = 0x09;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;     // either Alt key
inline constexpr int Capital = 0x14;  // Caps Lock
inline constexpr int Digit0 = 0x30;
inline constexpr int Digit1 = 0x31;
inline constexpr int Digit9 = 0x39;
inline constexpr int F1 = 0x70;
inline constexpr int F12 = 0x7B;
inline constexpr int NumLock = 0x90;
inline constexpr int Scroll = 0x91;  // Scroll Lock
inline constexpr int LShift = 0xA0;
inline constexpr int RShift = 0xA1;
inline constexpr int LControl = 0xA2;
inline constexpr int RControl = 0xA3;
inline constexpr int LMenu = 0xA4;
inline constexpr int RMenu = 0xA5;
}  // namespace vk

namespace wm {
inline constexpr std::uintptr_t KeyDown = 0x0100;
inline constexpr std::uintptr_t KeyUp = 0x0101;
inline constexpr std::uintptr_t SysKeyDown = 0x0104;
inline constexpr std::uintptr_t SysKeyUp = 0x0105;
inline constexpr std::uintptr_t MouseMove = 0x0200;
inline constexpr std::uintptr_t LButtonDown = 0x0201;
inline constexpr std::uintptr_t LButtonUp = 0x0202;
inline constexpr std::uintptr_t RButtonDown = 0x0204;
inline constexpr std::uintptr_t RButtonUp = 0x0205;
inline constexpr std::uintptr_t MButtonDown = 0x0207;
inline constexpr std::uintptr_t MButtonUp = 0x0208;
inline constexpr std::uintptr_t MouseWheel = 0x020A;
inline constexpr std::uintptr_t XButtonDown = 0x020B;
inline constexpr std::uintptr_t XButtonUp = 0x020C;
inline constexpr std::uintptr_t MouseHWheel = 0x020E;
inline constexpr std::uint32_t PowerBroadcast = 0x0218;    // WM_POWERBROADCAST
inline constexpr std::uint32_t WtsSessionChange = 0x02B1;  // WM_WTSSESSION_CHANGE
}  // namespace wm

// Raw input device types, and the wParam codes of the session and power notices.
namespace notice {
inline constexpr std::uint32_t RawMouse = 0;             // RIM_TYPEMOUSE
inline constexpr std::uint32_t RawKeyboard = 1;          // RIM_TYPEKEYBOARD
inline constexpr std::uintptr_t ConsoleConnect = 0x1;    // WTS_CONSOLE_CONNECT
inline constexpr std::uintptr_t RemoteConnect = 0x3;     // WTS_REMOTE_CONNECT
inline constexpr std::uintptr_t SessionLock = 0x7;       // WTS_SESSION_LOCK
inline constexpr std::uintptr_t SessionUnlock = 0x8;     // WTS_SESSION_UNLOCK
inline constexpr std::uintptr_t ResumeSuspend = 0x7;     // PBT_APMRESUMESUSPEND
inline constexpr std::uintptr_t ResumeAutomatic = 0x12;  // PBT_APMRESUMEAUTOMATIC
}  // namespace notice

// WinEvents: the event numbers that tell of a top-level window's changes, and the object ids of the
// window itself (an event of a window's part, the cursor or the caret carries another id).
namespace winevent {
inline constexpr std::uint32_t SystemForeground = 0x0003;      // EVENT_SYSTEM_FOREGROUND
inline constexpr std::uint32_t SystemMinimizeStart = 0x0016;   // EVENT_SYSTEM_MINIMIZESTART
inline constexpr std::uint32_t SystemMinimizeEnd = 0x0017;     // EVENT_SYSTEM_MINIMIZEEND
inline constexpr std::uint32_t ObjectShow = 0x8002;            // EVENT_OBJECT_SHOW
inline constexpr std::uint32_t ObjectHide = 0x8003;            // EVENT_OBJECT_HIDE
inline constexpr std::uint32_t ObjectLocationChange = 0x800B;  // EVENT_OBJECT_LOCATIONCHANGE
inline constexpr std::int32_t ObjectIdWindow = 0;              // OBJID_WINDOW
inline constexpr std::int32_t ChildIdSelf = 0;                 // CHILDID_SELF
}  // namespace winevent

namespace os {
inline constexpr int HookKeyboardLowLevel = 13;              // WH_KEYBOARD_LL
inline constexpr int HookMouseLowLevel = 14;                 // WH_MOUSE_LL
inline constexpr std::uint32_t IconError = 0x10;             // MB_ICONERROR, OK button only
inline constexpr std::uint32_t IconInformation = 0x40;       // MB_ICONINFORMATION, OK button only
inline constexpr std::uint32_t KeyEventKeyUp = 0x2;          // KEYEVENTF_KEYUP
inline constexpr std::uint32_t SwpNoSize = 0x1;              // SWP_NOSIZE
inline constexpr std::uint32_t SwpNoMove = 0x2;              // SWP_NOMOVE
inline constexpr std::uint32_t SwpNoZOrder = 0x4;            // SWP_NOZORDER
inline constexpr std::uint32_t SwpNoActivate = 0x10;         // SWP_NOACTIVATE
// SWP_ASYNCWINDOWPOS: the move is posted to the window's own thread, so a client that does not
// answer never holds up the caller.
inline constexpr std::uint32_t SwpAsyncWindowPos = 0x4000;
inline constexpr int ShowCommandShow = 5;                    // SW_SHOW
inline constexpr int ShowCommandRestore = 9;                 // SW_RESTORE
// SW_SHOWNOACTIVATE: back to its size before it was maximised or minimised, without the focus.
inline constexpr int ShowCommandShowNoActivate = 4;
inline constexpr std::uint64_t WindowTop = 0;                // HWND_TOP
inline constexpr std::uint32_t MonitorDefaultToPrimary = 1;  // MONITOR_DEFAULTTOPRIMARY
inline constexpr std::uint32_t KeyboardInjected = 0x10;      // LLKHF_INJECTED in a hook record
inline constexpr std::uint32_t MouseInjected = 0x01;         // LLMHF_INJECTED in a hook record
inline constexpr int ClassNameBufferSize = 1024;
inline constexpr std::uint32_t GetWindowOwner = 4;            // GW_OWNER
inline constexpr std::uint32_t GetWindowPrevious = 3;         // GW_HWNDPREV: the window above
inline constexpr int WindowLongExStyle = -20;                 // GWL_EXSTYLE
inline constexpr int WindowLongOwner = -8;                    // GWLP_HWNDPARENT of a top-level window
inline constexpr std::intptr_t ExStyleTransparent = 0x20;     // WS_EX_TRANSPARENT
inline constexpr std::intptr_t ExStyleNoActivate = 0x08000000;  // WS_EX_NOACTIVATE
inline constexpr std::intptr_t ExStyleToolWindow = 0x80;      // WS_EX_TOOLWINDOW
inline constexpr std::intptr_t ExStyleAppWindow = 0x40000;    // WS_EX_APPWINDOW
// Room for a program's path (Windows allows 32767 UTF-16 units; three UTF-8 bytes each at most).
inline constexpr int ProgramPathBufferSize = 32767 * 3 + 1;
// The extra information of every input record that this program synthesises (dwExtraInfo), by
// which the hook procedures know the program's own input from anyone else's.
inline constexpr std::uintptr_t OwnInputSignature = 0x7457'6869;
}  // namespace os
