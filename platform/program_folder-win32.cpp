// The program's folder on Windows, from the module file name of the process.
#include <windows.h>

#include "platform/path_display.h"
#include "platform/program_folder.h"
#include "platform/wide_text-win32.h"

namespace vantrel {

std::optional<std::string> program_folder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::nullopt;
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return folder_part(narrow(buffer));
}

}  // namespace vantrel
