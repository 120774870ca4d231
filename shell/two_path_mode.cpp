// The two-path mode over the command line's words.
#include "shell/two_path_mode.h"

#include "base/dlog.h"
#include "platform/clock.h"
#include "platform/console_output.h"
#include "report/report.h"
#include "report/report_path.h"
#include "shell/exit_status.h"
#include "shell/progress_line.h"

namespace vantrel {

int run_two_path_mode(const CommandLine& args, const FailureSink& tell) {
    dlog("-, --- start");
    TimePoint now = system_clock().now();
    ReportOutcome outcome;
    {
        // Erased before anything else is printed.
        StandardErrorWriter terminal;
        ProgressLine line([&](std::string_view text) { terminal.write(text); },
                          standard_error_is_terminal());
        outcome =
            args.output.empty()
                ? report_next_to_left(args.path1, args.path2, now, args.options, args.carry_from)
                : write_report(args.output, args.path1, args.path2, args.options, args.carry_from);
    }
    return exit_status_for(outcome, tell);
}

}  // namespace vantrel
