// Console output on Windows: standard streams that lead nowhere (a GUI program
// started from a console) are pointed at the parent's console, in UTF-8.
// Streams redirected to a file or a pipe are left as they are. With neither
// a redirected standard error nor a console, the start was the desktop's.
#include <windows.h>

#include <cstdio>

#include "platform/console_output.h"

namespace vantrel {
namespace {

bool desktop = false;

bool leads_somewhere(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void connect_console_output() {
    bool out = leads_somewhere(STD_OUTPUT_HANDLE), err = leads_somewhere(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        desktop = !err;
        return;
    }
    SetConsoleOutputCP(CP_UTF8);
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
}

bool started_from_desktop() { return desktop; }

}  // namespace vantrel
