// The platform's default text encoding and line end, in which the diagnostic
// log is written and read: UTF-8 and LF on POSIX, the system's ANSI code page
// (932 on a Japanese system) and CR LF on Windows.
#ifndef VANTREL_PLATFORM_SYSTEM_TEXT_H_
#define VANTREL_PLATFORM_SYSTEM_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// `text` (UTF-8) in the platform's encoding; nothing when the encoding cannot
// hold all of it. Bytes that are not UTF-8: on POSIX written as "\xHH", on
// Windows nothing.
std::optional<std::string> to_system_text(std::string_view text);

// True when `bytes` read whole in the platform's encoding.
bool is_system_text(std::string_view bytes);

// What ends a line of text: "\n" or "\r\n".
std::string_view system_line_end();

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_SYSTEM_TEXT_H_
