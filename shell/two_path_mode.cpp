// The two-path mode over the command line's words.
#include "shell/two_path_mode.h"

#include <iostream>

#include "base/dlog.h"
#include "platform/clock.h"
#include "report/report.h"
#include "report/report_path.h"
#include "shell/command_line.h"
#include "shell/exit_status.h"

namespace vantrel {

int run_two_path_mode(const std::vector<std::string>& words, const FailureSink& tell) {
    ParseResult parsed = parse_two_path_words(words, std::cout, std::cerr);
    if (!parsed.args) return parsed.exit_status;
    const CommandLine& args = *parsed.args;
    dlog("-, --- start");
    TimePoint now = system_clock().now();
    if (!args.output.empty()) {
        return exit_status_for(write_report(args.output, args.path1, args.path2), tell);
    }
    return exit_status_for(report_next_to_left(args.path1, args.path2, now), tell);
}

}  // namespace vantrel
