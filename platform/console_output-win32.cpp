// Console output on Windows: standard streams that lead nowhere (a GUI program
// started from a console) are pointed at the parent's console, in UTF-8.
// Streams redirected to a file or a pipe are left as they are. With neither
// a redirected standard error nor a console, the start was the desktop's.
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/console_output.h"

namespace vantrel {
namespace {

bool desktop = false;
bool error_console = false;

bool leads_somewhere(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void connect_console_output() {
    DWORD mode = 0;
    error_console = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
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

bool standard_error_is_terminal() { return error_console; }

StandardErrorWriter::StandardErrorWriter() : fd_(_dup(2)) {}

StandardErrorWriter::~StandardErrorWriter() {
    if (fd_ >= 0) _close(fd_);
}

void StandardErrorWriter::write(std::string_view text) {
    while (fd_ >= 0 && !text.empty()) {
        const unsigned piece = text.size() > 65536 ? 65536u : static_cast<unsigned>(text.size());
        const int n = _write(fd_, text.data(), piece);
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace vantrel
