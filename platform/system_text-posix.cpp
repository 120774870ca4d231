// The platform's text on POSIX: UTF-8 with LF line ends.
#include "platform/system_text.h"
#include "platform/utf8.h"

namespace vantrel {

std::optional<std::string> to_system_text(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    return std::string(text);
}

bool is_system_text(std::string_view bytes) { return is_valid_utf8(bytes); }

std::string_view system_line_end() { return "\n"; }

}  // namespace vantrel
