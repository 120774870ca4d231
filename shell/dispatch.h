// Start-up: the way in chosen by the command-line words (none: the window;
// one path: the one-path mode; two paths: the two-path mode).
#ifndef VANTREL_SHELL_DISPATCH_H_
#define VANTREL_SHELL_DISPATCH_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/failure_notice.h"

namespace vantrel {

// How this launch came about, and how it shows a failure in a message box.
struct Launch {
    bool from_desktop = false;  // no one reads standard error
    std::function<void(std::string_view title, std::string_view text)> show_error_box;
    // How many threads a report may keep busy (ComparisonOptions::parallelism).
    unsigned parallelism = 1;
};

// Where a launch without the window tells of a failure besides standard
// error: a message box when it came from the desktop, else nowhere.
FailureSink failure_sink(const Launch& launch);

// Runs the program on the words after its name; returns the exit status.
// Memory running out in a mode without the window ends it with status 1, a
// log line and a line on standard error, and nothing left behind.
int run_program(const std::vector<std::string>& words, const Launch& launch = {});

}  // namespace vantrel

#endif  // VANTREL_SHELL_DISPATCH_H_
