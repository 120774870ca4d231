// The two-path mode over the command line's words.
#include "shell/two_path_mode.h"

#include "base/dlog.h"
#include "platform/clock.h"
#include "platform/console_output.h"
#include "report/report.h"
#include "report/report_path.h"
#include "shell/exit_status.h"
#include "shell/input_warnings.h"
#include "shell/progress_line.h"

namespace vantrel {

int run_two_path_mode(const CommandLine& args, const FailureSink& tell,
                      const StandardError& err) {
    dlog("-, --- start");
    TimePoint now = system_clock().now();
    // Before the report, which may be written to one of the paths (-o).
    const std::vector<std::string> warnings = input_warnings(args.path1, args.path2);
    ReportOutcome outcome;
    {
        // Erased before anything else is printed.
        StandardErrorWriter terminal;
        ProgressLine line([&](std::string_view text) { terminal.write(text); }, err.terminal);
        outcome =
            args.output.empty()
                ? report_next_to_left(args.path1, args.path2, now, args.options, args.carry_from)
                : write_report(args.output, args.path1, args.path2, args.options, args.carry_from);
    }
    if (outcome.saved) tell_input_warnings(warnings, err);
    return exit_status_for(outcome, err, tell);
}

}  // namespace vantrel
