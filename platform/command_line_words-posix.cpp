// The command-line words on POSIX: main's own, bytes as they came.
#include "platform/command_line_words.h"

namespace vantrel {

std::vector<std::string> command_line_words(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace vantrel
