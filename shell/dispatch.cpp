// The choice of mode and the two-path mode.
#include "shell/dispatch.h"

#include <iostream>

#include "base/dlog.h"
#include "pairing/pairing.h"
#include "platform/clock.h"
#include "report/report.h"
#include "report/report_path.h"
#include "shell/command_line.h"
#include "ui/main_window.h"

namespace vantrel {

int run_two_path_mode(const std::vector<std::string>& words) {
    ParseResult parsed = parse_two_path_words(words, std::cout, std::cerr);
    if (!parsed.args) return parsed.exit_status;
    const CommandLine& args = *parsed.args;
    dlog("-, --- start");
    TimePoint now = system_clock().now();
    if (!args.output.empty()) {
        return exit_status_for(kv_text_diff(args.output, args.path1, args.path2));
    }
    return exit_status_for(report_next_to_left(args.path1, args.path2, now));
}

int run_program(const std::vector<std::string>& words) {
    switch (words.size()) {
        case 0:
            dlog("-, --- start");
            return kv_text_diff_gui(kv_text_diff);
        case 1: {
            ParseResult parsed = parse_one_path_words(words, std::cout, std::cerr);
            if (!parsed.args) return parsed.exit_status;
            return run_one_path_mode(parsed.args->path1);
        }
        default:
            return run_two_path_mode(words);
    }
}

}  // namespace vantrel
