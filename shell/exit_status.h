// The exit status of a way in that made a report without the window.
#ifndef VANTREL_SHELL_EXIT_STATUS_H_
#define VANTREL_SHELL_EXIT_STATUS_H_

#include "report/failure_notice.h"
#include "report/report.h"
#include "shell/standard_error.h"

namespace vantrel {

// 0 when the report was saved, after the line "vantrel: report saved to
// PATH" when a terminal shows standard error (nothing for a file or a pipe);
// else 1, after a line on standard error with the outcome's text, the report
// path and, in parentheses, why (the outcome's `why`, else its `reason`, when
// known), and the failure handed to `tell` when it is set. Paths and reasons
// are printed with their control characters escaped (printable_text).
int exit_status_for(const ReportOutcome& outcome, const StandardError& err,
                    const FailureSink& tell = {});

}  // namespace vantrel

#endif  // VANTREL_SHELL_EXIT_STATUS_H_
