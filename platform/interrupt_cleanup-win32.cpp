// Interrupt cleanup on Windows: a console control handler (Ctrl-C, Ctrl-Break,
// the console closing, the user logging off, the system shutting down)
// removes the registered files and ends the process with the status a POSIX
// shell reports for the matching signal. The system calls the handler on a
// thread of its own.
#include <windows.h>

#include "platform/interrupt_cleanup.h"
#include "platform/wide_text-win32.h"

namespace vantrel {
namespace {

// 128 + the number of the POSIX signal that stands for `event`: SIGINT for
// Ctrl-C, SIGHUP for the console closing, SIGTERM for the rest; 0 for an
// event of no known kind.
UINT exit_status_for_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return 130;
        case CTRL_CLOSE_EVENT:
            return 129;
        case CTRL_BREAK_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            return 143;
        default:
            return 0;
    }
}

BOOL WINAPI on_control(DWORD event) {
    UINT status = exit_status_for_event(event);
    if (status == 0) return FALSE;  // the next handler's, or the system's
    remove_files_left_behind();
    ExitProcess(status);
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

void remove_folder_for_cleanup(const char* path) {
    const std::wstring folder = widen(path);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

void install_interrupt_cleanup() { SetConsoleCtrlHandler(on_control, TRUE); }

}  // namespace vantrel
