// The progress line of a long run on a terminal: one line on standard error,
// rewritten in place and erased when the run ends, so that a saved run leaves
// nothing printed. Elsewhere (a pipe, a file, no console) nothing at all.
#ifndef VANTREL_SHELL_PROGRESS_LINE_H_
#define VANTREL_SHELL_PROGRESS_LINE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/report_progress.h"

namespace vantrel {

class ProgressLine {
  public:
    // Shows the report's progress through `write` while this lives, when
    // `terminal`.
    ProgressLine(std::function<void(std::string_view)> write, bool terminal);
    // Erases the line, if it was shown, and stops listening.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

  private:
    void show(const ReportProgress& progress);
    void erase();

    std::function<void(std::string_view)> write_;
    bool listening_;
    size_t shown_ = 0;  // the length of the line now shown
};

}  // namespace vantrel

#endif  // VANTREL_SHELL_PROGRESS_LINE_H_
