// Prints the desktop notice that the program's status line shows on this desktop, or "none":
// for the end-to-end test of the Windows program under Wine, in and out of Wine's virtual desktop.

#include <cstdio>

#include "app/native_input.h"

int main() {
    const QString notice = NativeDesktopNotice();
    std::printf("notice %s\n", notice.isEmpty() ? "none" : qPrintable(notice));
    return 0;
}
