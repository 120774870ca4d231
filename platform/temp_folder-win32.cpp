// The temporary folder on Windows: what GetTempPathW says (%TMP%, %TEMP%,
// %USERPROFILE% or the Windows folder), without its closing backslash.
#include <windows.h>

#include "platform/temp_folder.h"
#include "platform/wide_text-win32.h"

namespace vantrel {
namespace {

std::wstring wide_temp_folder() {
    wchar_t buffer[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 2, buffer);
    if (n == 0 || n > MAX_PATH + 1) return L".";
    std::wstring path(buffer, n);
    if (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// `path` in the ANSI code page, or "" when the code page cannot hold it.
std::string in_ansi_code_page(const std::wstring& path) {
    BOOL defaulted = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(),
                                static_cast<int>(path.size()), nullptr, 0, nullptr, &defaulted);
    if (n <= 0 || defaulted) return "";
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), static_cast<int>(path.size()),
                        out.data(), n, nullptr, &defaulted);
    return out;
}

}  // namespace

std::string temp_folder() { return narrow(wide_temp_folder()); }

std::string temp_folder_for_narrow_calls() {
    std::wstring path = wide_temp_folder();
    std::string ansi = in_ansi_code_page(path);
    if (!ansi.empty()) return ansi;
    wchar_t buffer[MAX_PATH];
    DWORD n = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) ansi = in_ansi_code_page(std::wstring(buffer, n));
    return ansi.empty() ? narrow(path) : ansi;
}

}  // namespace vantrel
