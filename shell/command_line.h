// The command-line parser of the one-path and two-path modes.
#ifndef VANTREL_SHELL_COMMAND_LINE_H_
#define VANTREL_SHELL_COMMAND_LINE_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vantrel {

struct CommandLine {
    std::string path1;
    std::string path2;   // two-path mode only
    std::string output;  // "" means the default report path
};

// Either the parsed words, or the status to end the process with after the
// parser printed its help or the version (0) or a usage error (2).
struct ParseResult {
    std::optional<CommandLine> args;
    int exit_status = 0;
};

// The one help text of every mode: usage, the two-path mode's words and
// options, and what each way in (two paths, one path, none) does.
std::string help_text();

// `words` are the command-line words after the program name. "-h"/"--help"
// prints help_text() and "--version" prints "vantrel <version>", both to `out`.
ParseResult parse_two_path_words(const std::vector<std::string>& words, std::ostream& out,
                                 std::ostream& err);
ParseResult parse_one_path_words(const std::vector<std::string>& words, std::ostream& out,
                                 std::ostream& err);

}  // namespace vantrel

#endif  // VANTREL_SHELL_COMMAND_LINE_H_
