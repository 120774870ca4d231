// UTF-8 and the UTF-16 of the Windows API, and the system's words for an
// error code: what every -win32 file needs at its calls.
#ifndef VANTREL_PLATFORM_WIDE_TEXT_WIN32_H_
#define VANTREL_PLATFORM_WIDE_TEXT_WIN32_H_

#include <string>
#include <string_view>

#include "platform/error.h"

namespace vantrel {

// `text` as UTF-16; ill-formed bytes become U+FFFD.
std::wstring widen(std::string_view text);

// `text` as UTF-8; unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view text);

// The system's message for the error code `code` (a DWORD), in UTF-8,
// without the line end that the system adds.
std::string system_error_text(unsigned long code);

// True for the codes that say a file or a folder on its way does not exist.
bool is_not_found_code(unsigned long code);

// Fills `error` (when given) from the code.
void set_system_error(Error* error, unsigned long code);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_WIDE_TEXT_WIN32_H_
