// Exit statuses of the ways in without the window.
#include "shell/exit_status.h"

#include <iostream>

namespace vantrel {

int exit_status_for(const ReportOutcome& outcome, const FailureSink& tell) {
    if (outcome.saved) return 0;
    std::cerr << outcome.error << ": " << outcome.path;
    if (!outcome.why.empty()) std::cerr << " (" << outcome.why << ")";
    std::cerr << std::endl;
    if (tell) tell(failure_notice(outcome));
    return 1;
}

}  // namespace vantrel
