// The words after the program's name on its command line, in UTF-8, as the
// system delivers them (on Windows: the UTF-16 command line, split by the
// system's own rules).
#ifndef VANTREL_PLATFORM_COMMAND_LINE_WORDS_H_
#define VANTREL_PLATFORM_COMMAND_LINE_WORDS_H_

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// `argc` and `argv` are main's; Windows reads its own command line instead.
std::vector<std::string> command_line_words(int argc, char** argv);

// Whether `word` asks for the help as this platform's own programs are asked:
// "/?" on Windows; no word on POSIX, where "/?" is a path.
bool is_platform_help_word(std::string_view word);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_COMMAND_LINE_WORDS_H_
