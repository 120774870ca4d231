// The platform's text on POSIX: UTF-8 with LF line ends.
#include "platform/system_text.h"
#include "text/utf8.h"

namespace vantrel {

// Bytes that are not UTF-8 (a file name's, say) are written as "\xHH".
std::optional<std::string> to_system_text(std::string_view text) {
    return is_valid_utf8(text) ? std::string(text) : escape_invalid_utf8(text);
}

bool is_system_text(std::string_view bytes) { return is_valid_utf8(bytes); }

std::string_view system_line_end() { return "\n"; }

}  // namespace vantrel
