// The choice of mode, and what a failure outside the window is shown in.
#include "shell/dispatch.h"

#include <iostream>
#include <new>

#include "base/constants.h"
#include "base/dlog.h"
#include "platform/clock.h"
#include "platform/interrupt_cleanup.h"
#include "report/report.h"
#include "shell/command_line.h"
#include "shell/git_mode.h"
#include "shell/one_path_mode.h"
#include "shell/two_path_mode.h"
#include "shell/verify_mode.h"
#include "ui/window_mode.h"

namespace vantrel {
namespace {

// Picks how the program runs: no words open the window, and other words are parsed and handed to
// one mode, whose return value becomes the exit status. run_program makes the failure sink first,
// passes it down to the modes that take one, and catches memory running out anywhere below. The
// thread limit from the launch enters the options on both routes.
int run_mode(const std::vector<std::string>& words, const FailureSink& tell,
             unsigned parallelism) {
    if (words.empty()) {
        dlog("-, --- start");
        // Called for each report the window asks for; `options` is a copy, so setting the limit
        // does not reach the caller's.
        return run_window([parallelism](const std::string& report_path,
                                        const std::string& left_path,
                                        const std::string& right_path, ComparisonOptions options,
                                        const std::string& carry_from) {
            options.parallelism = parallelism;
            return write_report(report_path, left_path, right_path, options, carry_from);
        });
    }
    ParseResult parsed = parse_words(words, std::cout, std::cerr);
    // Help, version or a usage error: the parser has already printed its text, so only the status
    // is left to pass on.
    if (!parsed.args) return parsed.exit_status;
    parsed.args->options.parallelism = parallelism;
    const CommandLine& args = *parsed.args;
    // The order matters. A verify command may also name two paths, so it is tested before
    // two_paths; one path is what remains.
    if (args.verify) return run_verify_mode(args, std::cout, std::cerr);
    if (!args.git_revisions.empty()) return run_git_mode(args, tell);
    if (args.two_paths) return run_two_path_mode(args, tell);
    return run_one_path_mode(args.path1, system_clock(), tell, args.options);
}

}  // namespace

FailureSink failure_sink(const Launch& launch) {
    if (!launch.from_desktop || !launch.show_error_box) return {};
    // The box function is copied into the sink, which therefore does not depend on `launch`
    // staying alive.
    return [show = launch.show_error_box](const FailureNotice& notice) {
        show(toolname, box_text(notice));
    };
}

int run_program(const std::vector<std::string>& words, const Launch& launch) {
    // Made outside the try block so that the handler can still use it.
    FailureSink tell = failure_sink(launch);
    try {
        return run_mode(words, tell, launch.parallelism);
    } catch (const std::bad_alloc&) {
        // A report catches its own; this is for the rest of a launch.
        remove_files_left_behind();
        // Files are removed before this, as logging and printing may need memory themselves.
        dlog("e, Out of memory");
        std::cerr << toolname << ": out of memory" << std::endl;
        if (tell) tell({"Out of memory", "", ""});
        return 1;
    }
}

}  // namespace vantrel
