/*
 * Keeps the pointer to the installed platform and gives the optional operations their fallback
 * answers: each ignores its input, registers nothing and returns false or 0, so a derived class
 * overrides only what its system can do.
 */
#include "platform/platform.h"

#include <atomic>

namespace platform {

// Null until InstallPlatform runs; Os() dereferences it unchecked, so installation must come
// first.
std::atomic<Platform*> detail::g_installedPlatform{nullptr};

bool Platform::RegisterRawInputDevices(RawInputProcedure) {
    return false;
}

bool Platform::WTSRegisterSessionNotification(SystemNoticeProcedure) {
    return false;
}

bool Platform::RegisterPowerSettingNotification(SystemNoticeProcedure) {
    return false;
}

bool Platform::SetTimer(std::uint32_t, TimerProcedure) {
    return false;
}

HookHandle Platform::SetWinEventHook(std::uint32_t, std::uint32_t, WinEventProcedure) {
    return 0;
}

bool Platform::UnhookWinEvent(HookHandle) {
    return false;
}

bool Platform::SetWinEventHook(WindowChangeProcedure) {
    return false;
}

bool Platform::RunsWithHigherIntegrity(WindowHandle) {
    return false;
}

bool Platform::SetWindowLongPtrA(WindowHandle, int, std::intptr_t) {
    return false;
}

bool Platform::IsWindowCloaked(WindowHandle) {
    return false;
}

bool Platform::CreateMutexA(const char*, bool& alreadyExists) {
    // Written even on failure, so the caller never reads an unset flag.
    alreadyExists = false;
    return false;
}

bool Platform::SetPropA(WindowHandle, const char*) {
    return false;
}

bool Platform::GetPropA(WindowHandle, const char*) {
    return false;
}

Platform* InstallPlatform(Platform* platform) noexcept {
    // The release half publishes the finished object to threads that load it with acquire in Os();
    // the previous platform is handed back, not deleted.
    return detail::g_installedPlatform.exchange(platform, std::memory_order_acq_rel);
}

}  // namespace platform
