// The exit status of a way in that made a report without the window.
#ifndef VANTREL_SHELL_EXIT_STATUS_H_
#define VANTREL_SHELL_EXIT_STATUS_H_

#include "report/failure_notice.h"
#include "report/report.h"

namespace vantrel {

// 0 when the report was saved; else 1, after a line on standard error with
// the outcome's text and the report path, and the failure handed to `tell`
// when it is set.
int exit_status_for(const ReportOutcome& outcome, const FailureSink& tell = {});

}  // namespace vantrel

#endif  // VANTREL_SHELL_EXIT_STATUS_H_
