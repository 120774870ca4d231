// The platform's text on Windows: the system's ANSI code page (GetACP) with
// CR LF line ends. A character the code page lacks is never replaced by a
// look-alike or "?": the text is refused instead.
#include <windows.h>

#include "platform/system_text.h"
#include "text/utf8.h"
#include "platform/wide_text-win32.h"

namespace vantrel {

std::optional<std::string> to_system_text(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    if (text.empty()) return std::string();
    std::wstring wide = widen(text);
    UINT code_page = GetACP();
    // Code pages that take no flags (UTF-7, UTF-8, a few others) are asked plainly.
    DWORD flags = code_page == CP_UTF8 || code_page == CP_UTF7 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL* used_default = flags != 0 ? &defaulted : nullptr;
    int n = WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()),
                                nullptr, 0, nullptr, used_default);
    if (n <= 0 || defaulted) return std::nullopt;
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, used_default);
    if (defaulted) return std::nullopt;
    return out;
}

bool is_system_text(std::string_view bytes) {
    if (bytes.empty()) return true;
    return MultiByteToWideChar(GetACP(), MB_ERR_INVALID_CHARS, bytes.data(),
                               static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

std::string_view system_line_end() { return "\r\n"; }

}  // namespace vantrel
