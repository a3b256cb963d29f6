#pragma once

// The hidden window that receives raw input, session and power notices and the timer for the
// portable procedures registered through the seam. A hidden top-level window rather than a
// message-only one: those do not receive the broadcast WM_POWERBROADCAST.
//
// Threading model: created by, and used on, the thread that first asks for it (the GUI thread),
// whose message loop then runs the procedures.

#include <windows.h>

#include "platform/platform.h"

namespace win32 {

struct NoticeProcedures {
    platform::RawInputProcedure rawInput = nullptr;
    platform::SystemNoticeProcedure session = nullptr;
    platform::SystemNoticeProcedure power = nullptr;
    platform::TimerProcedure timer = nullptr;
};

inline constexpr UINT_PTR kNoticeTimer = 1;
// GUID_CONSOLE_DISPLAY_STATE, spelled out: mingw-w64 declares it without a definition to link.
inline constexpr GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

// Created on first use; null when the system refused it.
HWND NoticeWindow();
NoticeProcedures& Notices();

}  // namespace win32
