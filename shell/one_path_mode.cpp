// The one-path mode over the pairing exchange.
#include "shell/one_path_mode.h"

#include <iostream>

#include "base/constants.h"
#include "base/dlog.h"
#include "pairing/pairing.h"
#include "platform/console_output.h"
#include "platform/file_io.h"
#include "platform/user_store.h"
#include "report/report_path.h"
#include "shell/exit_status.h"
#include "shell/progress_line.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

// Says that the store cannot be used, where it is and why; the exit status.
int store_failure(const Error& error, const FailureSink& tell) {
    const std::string where = escape_invalid_utf8(user_store_location());
    dlog("e, Cannot use the pairing store " + where + ": " + error.text);
    std::cerr << toolname << ": cannot use the pairing store " << where << ": " << error.text
              << std::endl;
    if (tell) tell({"The pairing store cannot be used", where, error.text});
    return 1;
}

}  // namespace

int run_one_path_mode(const std::string& path1, const Clock& clock, const FailureSink& tell,
                      const ComparisonOptions& options) {
    // Stored absolute: the launch that reads it may run in another folder.
    Error error;
    std::optional<std::string> earlier = exchange_waiting_path(absolute_path(path1), clock, &error);
    if (!earlier) return store_failure(error, tell);
    if (earlier->empty()) return 0;
    dlog("-, --- start");
    TimePoint now = clock.now();
    ReportOutcome outcome;
    {
        // Erased before anything else is printed.
        StandardErrorWriter terminal;
        ProgressLine line([&](std::string_view text) { terminal.write(text); },
                          standard_error_is_terminal());
        outcome = report_next_to_left(*earlier, path1, now, options);
    }
    int status = exit_status_for(outcome, tell);
    // The pair is used up: the next launch starts a new one. A pair that
    // stays would pair again with the next launch.
    if (!exchange_waiting_path("", clock, &error)) status = store_failure(error, tell);
    return status;
}

}  // namespace vantrel
