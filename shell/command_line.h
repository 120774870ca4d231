// The command-line parser of the one-path and two-path modes.
#ifndef VANTREL_SHELL_COMMAND_LINE_H_
#define VANTREL_SHELL_COMMAND_LINE_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "compare/comparison_options.h"

namespace vantrel {

struct CommandLine {
    std::string path1;
    std::string path2;       // two-path mode only
    bool two_paths = false;  // path2 was given (it may be "")
    std::string output;      // "" means the default report path; two-path mode only
    ComparisonOptions options;
    std::string carry_from;  // --carry OLD: "" for none; two-path mode only
    // --verify REPORT: the report whose record is checked, under path1 and
    // path2 instead of the recorded roots when two_paths.
    bool verify = false;
    std::string verify_report;
    // --git REV1 [REV2]: two revisions of the repository around git_folder
    // (-C DIR; "" for the current folder), limited to git_paths (the words
    // after "--").
    std::vector<std::string> git_revisions;
    std::string git_folder;
    std::vector<std::string> git_paths;
    // --untracked: with one revision, the working tree's files that git
    // neither tracks nor ignores are compared too.
    bool git_untracked = false;
};

// The exit status of a usage error.
inline constexpr int kUsageErrorStatus = 2;

// Writes a usage error to `err`: "vantrel: PROBLEM" (its control characters
// escaped) and where the help is; returns kUsageErrorStatus.
int tell_usage_error(std::ostream& err, const std::string& problem);

// Either the parsed words, or the status to end the process with after the
// parser printed its help or the version (0) or a usage error (2).
struct ParseResult {
    std::optional<CommandLine> args;
    int exit_status = 0;
};

// The one help text of every mode: usage, the two-path mode's words and
// options, and what each way in (two paths, one path, none) does.
std::string help_text();

// `words` are the command-line words after the program name, at least one:
// one path or two, the comparison options, and -o and --carry with two
// paths; or
// "--verify REPORT" with no path or two; or "--git REV1 [REV2]" with no
// path, "-C DIR", and the paths to limit it to after "--". "-h" or
// "--help" prints help_text() and "--version" prints "vantrel <version>",
// both to `out`. The patterns of -X files (one per line; empty lines and a
// CR before the LF do not count) follow those of -x; a file that cannot be
// read is a usage error.
ParseResult parse_words(const std::vector<std::string>& words, std::ostream& out,
                        std::ostream& err);

}  // namespace vantrel

#endif  // VANTREL_SHELL_COMMAND_LINE_H_
