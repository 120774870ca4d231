// Interrupt cleanup on Windows: a console control handler (Ctrl-C, Ctrl-Break,
// the console closing) removes the registered files and ends the process with
// the statuses a POSIX shell reports for SIGINT and SIGTERM (130, 143). The
// system calls the handler on a thread of its own.
#include <windows.h>

#include "platform/interrupt_cleanup.h"
#include "platform/wide_text-win32.h"

namespace vantrel {
namespace {

BOOL WINAPI on_control(DWORD event) {
    remove_files_left_behind();
    ExitProcess(event == CTRL_C_EVENT ? 130 : 143);
    return TRUE;
}

}  // namespace

void remove_for_cleanup(const char* path, bool only_if_empty) {
    const std::wstring wide = widen(path);
    if (only_if_empty) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) ||
            data.nFileSizeLow != 0 || data.nFileSizeHigh != 0) {
            return;
        }
    }
    DeleteFileW(wide.c_str());
}

void install_interrupt_cleanup() { SetConsoleCtrlHandler(on_control, TRUE); }

}  // namespace vantrel
