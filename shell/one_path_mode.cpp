// The one-path mode over the pairing exchange.
#include "shell/one_path_mode.h"

#include "base/constants.h"
#include "base/dlog.h"
#include "base/printable_text.h"
#include "pairing/pairing.h"
#include "platform/console_output.h"
#include "platform/file_io.h"
#include "platform/user_store.h"
#include "report/report_path.h"
#include "shell/exit_status.h"
#include "shell/input_warnings.h"
#include "shell/progress_line.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

// Says that the store cannot be used, where it is and why; the exit status.
int store_failure(const Error& error, const FailureSink& tell, const StandardError& err) {
    const std::string where = escape_invalid_utf8(user_store_location());
    dlog("e, Cannot use the pairing store " + where + ": " + error.text);
    err.stream << toolname << ": cannot use the pairing store " << printable_text(where) << ": "
               << printable_text(error.text) << std::endl;
    if (tell) tell({"The pairing store cannot be used", where, error.text});
    return 1;
}

}  // namespace

int run_one_path_mode(const std::string& path1, const Clock& clock, const FailureSink& tell,
                      const ComparisonOptions& options, const StandardError& err) {
    // Stored absolute: the launch that reads it may run in another folder.
    const std::string waiting = absolute_path(path1);
    Error error;
    std::optional<std::string> earlier = exchange_waiting_path(waiting, clock, &error);
    if (!earlier) return store_failure(error, tell, err);
    if (earlier->empty()) {
        if (err.terminal) {
            err.stream << toolname << ": waiting up to " << pairing_window_seconds
                       << " s for the second path (" << printable_text(waiting) << ")"
                       << std::endl;
        }
        return 0;
    }
    dlog("-, --- start");
    TimePoint now = clock.now();
    // Before the report, which is written next to the waiting path.
    const std::vector<std::string> warnings = input_warnings(*earlier, path1);
    ReportOutcome outcome;
    {
        // Erased before anything else is printed.
        StandardErrorWriter terminal;
        ProgressLine line([&](std::string_view text) { terminal.write(text); }, err.terminal);
        outcome = report_next_to_left(*earlier, path1, now, options);
    }
    if (outcome.saved) tell_input_warnings(warnings, err);
    int status = exit_status_for(outcome, err, tell);
    // The pair is used up: the next launch starts a new one. A pair that
    // stays would pair again with the next launch.
    if (!exchange_waiting_path("", clock, &error)) status = store_failure(error, tell, err);
    return status;
}

}  // namespace vantrel
