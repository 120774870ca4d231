// The two-path mode over the command line's words.
#include "shell/two_path_mode.h"

#include "base/dlog.h"
#include "platform/clock.h"
#include "report/report.h"
#include "report/report_path.h"
#include "shell/exit_status.h"

namespace vantrel {

int run_two_path_mode(const CommandLine& args, const FailureSink& tell) {
    dlog("-, --- start");
    TimePoint now = system_clock().now();
    if (!args.output.empty()) {
        return exit_status_for(
            write_report(args.output, args.path1, args.path2, args.options, args.carry_from), tell);
    }
    return exit_status_for(
        report_next_to_left(args.path1, args.path2, now, args.options, args.carry_from), tell);
}

}  // namespace vantrel
