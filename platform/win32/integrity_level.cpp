/*
 * Compares the integrity level in the token of a window's process with this process's own; a
 * failed step on the way gives false, as equal levels do.
 */
#include "platform/win32/integrity_level.h"

#include <vector>

namespace win32 {
namespace {

// The last sub-authority of the token's mandatory label: SECURITY_MANDATORY_*_RID.
bool ReadIntegrityLevel(HANDLE process, DWORD& level) {
    HANDLE token = nullptr;
    if (OpenProcessToken(process, TOKEN_QUERY, &token) == FALSE) {
        return false;
    }
    DWORD size = 0;
    // With no buffer this call only reports the size needed. If it reports none, size stays 0 and
    // the check below ends the read before the buffer is used.
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    bool read = size >= sizeof(TOKEN_MANDATORY_LABEL) &&
                GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size) != FALSE;
    if (read) {
        const PSID label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
        const UCHAR count = *GetSidSubAuthorityCount(label);
        read = count > 0;
        if (read) {
            // Indexes start at 0: a count of 1 reads index 0, while a count of 0 would wrap
            // around.
            level = *GetSidSubAuthority(label, count - 1u);
        }
    }
    CloseHandle(token);
    return read;
}

}  // namespace

bool RunsWithHigherIntegrity(HWND window) {
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) == 0 || processId == 0) {
        return false;
    }
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return false;
    }
    DWORD theirs = 0;
    DWORD ours = 0;
    const bool known = ReadIntegrityLevel(process, theirs) && ReadIntegrityLevel(GetCurrentProcess(), ours);
    CloseHandle(process);
    return known && theirs > ours;
}

}  // namespace win32
