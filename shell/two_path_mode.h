// The two-path mode: `vantrel LEFT RIGHT [-o REPORT]` compares the two paths
// into the given report, or into a new one next to the left path.
#ifndef VANTREL_SHELL_TWO_PATH_MODE_H_
#define VANTREL_SHELL_TWO_PATH_MODE_H_

#include <string>
#include <vector>

#include "report/failure_notice.h"

namespace vantrel {

// Runs the mode on the words after the program's name; returns the exit
// status: that of the parser when the words ask for help or the version or
// do not parse (command_line.h), else exit_status_for the report.
int run_two_path_mode(const std::vector<std::string>& words, const FailureSink& tell = {});

}  // namespace vantrel

#endif  // VANTREL_SHELL_TWO_PATH_MODE_H_
