// The command-line words on POSIX: main's own, bytes as they came.
#include "platform/command_line_words.h"

namespace vantrel {

bool is_platform_help_word(std::string_view) { return false; }

std::vector<std::string> command_line_words(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace vantrel
