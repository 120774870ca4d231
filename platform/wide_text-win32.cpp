// UTF-8 and UTF-16 conversions and error texts through the Windows API.
#include "platform/wide_text-win32.h"

#include <windows.h>

namespace vantrel {

std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    // The first call only measures. The length is passed, so no terminator is counted, and empty
    // text has returned above because the API treats a length of 0 as an error.
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string narrow(std::wstring_view text) {
    if (text.empty()) return {};
    // Measured, then converted, as in widen().
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n,
                        nullptr, nullptr);
    return utf8;
}

std::string system_error_text(unsigned long code) {
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, so the address of the pointer is passed where a buffer is
    // expected. Inserts such as %1 stay as they are, since no arguments are given.
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Copied out before LocalFree() releases the system's buffer.
    std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    // A code without a message still gets a text that carries its number.
    if (text.empty()) return "Windows error " + std::to_string(code);
    return narrow(text);
}

bool is_not_found_code(unsigned long code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
           code == ERROR_INVALID_NAME || code == ERROR_BAD_NETPATH || code == ERROR_DIRECTORY;
}

void set_system_error(Error* error, unsigned long code) {
    // Callers that want no details pass null.
    if (error == nullptr) return;
    error->not_found = is_not_found_code(code);
    error->text = system_error_text(code);
}

}  // namespace vantrel
