// Start-up: the mode chosen by the number of command-line words, and the
// two-path mode.
#ifndef VANTREL_SHELL_DISPATCH_H_
#define VANTREL_SHELL_DISPATCH_H_

#include <string>
#include <vector>

namespace vantrel {

// Runs the program on the words after its name; returns the exit status.
int run_program(const std::vector<std::string>& words);

// The two-path mode: compares two paths into the default or given report.
int run_two_path_mode(const std::vector<std::string>& words);

}  // namespace vantrel

#endif  // VANTREL_SHELL_DISPATCH_H_
