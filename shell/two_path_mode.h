// The two-path mode: `vantrel [OPTIONS] LEFT RIGHT [-o REPORT]` compares the
// two paths into the given report, or into a new one next to the left path.
#ifndef VANTREL_SHELL_TWO_PATH_MODE_H_
#define VANTREL_SHELL_TWO_PATH_MODE_H_

#include "report/failure_notice.h"
#include "shell/command_line.h"
#include "shell/standard_error.h"

namespace vantrel {

// Runs the mode on the parsed words; returns the exit status
// (exit_status_for the report). A saved report whose row for the two paths
// says "比較失敗" because one is missing or of the other's kind is told of
// first (input_warnings).
int run_two_path_mode(const CommandLine& args, const FailureSink& tell = {},
                      const StandardError& err = process_standard_error());

}  // namespace vantrel

#endif  // VANTREL_SHELL_TWO_PATH_MODE_H_
