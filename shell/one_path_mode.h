// The one-path mode: a launch with one path pairs with another such launch
// through the pairing exchange and reports the two paths.
#ifndef VANTREL_SHELL_ONE_PATH_MODE_H_
#define VANTREL_SHELL_ONE_PATH_MODE_H_

#include <string>

#include "compare/comparison_options.h"
#include "platform/clock.h"
#include "report/failure_notice.h"
#include "shell/standard_error.h"

namespace vantrel {

// The one-path mode for the launch's one path: leaves it waiting (saying so
// on standard error when a terminal shows it), or compares the path that
// waits with it. Returns the exit status: 1 also when the store cannot be
// used, after a line on standard error and in the log that names the store
// and why; failures go to `tell` too. The report compares as this launch's
// `options` say; a saved one whose row says "比較失敗" because a path is
// missing or of the other's kind is told of first (input_warnings).
int run_one_path_mode(const std::string& path1, const Clock& clock = system_clock(),
                      const FailureSink& tell = {}, const ComparisonOptions& options = {},
                      const StandardError& err = process_standard_error());

}  // namespace vantrel

#endif  // VANTREL_SHELL_ONE_PATH_MODE_H_
