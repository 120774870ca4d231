// Exit statuses of the ways in without the window.
#include "shell/exit_status.h"

#include "base/constants.h"
#include "base/printable_text.h"

namespace vantrel {

// Turns a report's outcome into an exit status, printing the matching line and passing a failure
// on to `tell`.
int exit_status_for(const ReportOutcome& outcome, const StandardError& err,
                    const FailureSink& tell) {
    if (outcome.saved) {
        if (err.terminal) {
            err.stream << toolname << ": report saved to " << printable_text(outcome.path)
                       << std::endl;
        }
        return 0;
    }
    err.stream << outcome.error << ": " << printable_text(outcome.path);
    // `why` is preferred and `reason` is the fallback; with both empty the parentheses are left
    // out.
    const std::string& why = outcome.why.empty() ? outcome.reason : outcome.why;
    if (!why.empty()) err.stream << " (" << printable_text(why) << ")";
    err.stream << std::endl;
    if (tell) tell(failure_notice(outcome));
    return 1;
}

}  // namespace vantrel
