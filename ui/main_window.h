// The main window's logic: the path fields, Browse, Submit and the run on a
// worker thread, over the Toolkit interface. Handlers run on the toolkit's
// thread; long_running_task runs on the worker.
#ifndef VANTREL_UI_MAIN_WINDOW_H_
#define VANTREL_UI_MAIN_WINDOW_H_

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "compare/comparison_options.h"
#include "platform/clock.h"
#include "report/report.h"
#include "ui/toolkit.h"

namespace vantrel {

// `relative` joined to the resource folder: the installed program's
// share/vantrel, else the build tree's resources/ beside the program, else
// the current folder.
std::string get_resource_path(std::string_view relative);

// The text that a drop with data text `data` puts into a path field: one
// enclosing pair of braces removed, nothing split.
std::string drop_text(std::string_view data);

// The controls, in the order in which they are disabled and enabled.
inline constexpr std::array<Control, 18> window_controls = {
    Control::kLeftPath,          Control::kRightPath,      Control::kCompareWhat,
    Control::kBrowseLeft,        Control::kBrowseRight,    Control::kSubmit,
    Control::kIgnoreSpaceChange, Control::kIgnoreAllSpace, Control::kIgnoreBlankLines,
    Control::kIgnoreCase,        Control::kShowMoves,      Control::kIgnoredLines,
    Control::kExcludedPatterns,  Control::kEncodings,
    Control::kCarryFrom,         Control::kBrowseCarry,    Control::kShowNewFiles,
    Control::kFindRenames};

// The options that the window's check boxes and pattern field give: the
// patterns are the field's words, split at blanks (a pattern that holds a
// blank matches it with "?"). `find_renames` looks for renames at the
// command line's default share.
ComparisonOptions options_from_controls(bool ignore_space_change, bool ignore_all_space,
                                        bool ignore_blank_lines, bool ignore_case, bool show_moves,
                                        std::string_view patterns, bool show_new_files = false,
                                        bool find_renames = false);

// Writes a report (write_report's words): `carry_from` is the earlier report
// whose marks are carried, "" for none.
using ReportFunction = std::function<ReportOutcome(
    const std::string& report_path, const std::string& left_path, const std::string& right_path,
    const ComparisonOptions& options, const std::string& carry_from)>;

class MainWindow {
  public:
    MainWindow(Toolkit& toolkit, const Clock& clock, ReportFunction report);

    // A drop of `data` onto `field` (kLeftPath or kRightPath).
    void drop_file(std::string_view data, Control field);
    // Browse for `field`: the folder or the file-open chooser, by the option menu.
    void select_file(Control field);
    // Browse for the earlier report to carry marks from: the file-open chooser.
    void select_earlier_report();
    // Submit: starts a run unless one is under way.
    void on_button_click();
    // One run, on the worker: fields, save-as chooser, report, message box,
    // controls back, busy flag cleared.
    void long_running_task();
    // The close request: destroys the window and ends the process with status 0.
    [[noreturn]] void on_close();

    // Set from an accepted Submit until that run's worker has finished.
    std::atomic<bool> thread_running{false};

  private:
    void set_controls_enabled(bool enabled);
    // The report's outcome: saved, or not saved and why.
    ReportOutcome build_report(const std::string& report_path, const std::string& left_path,
                               const std::string& right_path, const ComparisonOptions& options,
                               const std::string& carry_from);

    Toolkit& toolkit_;
    const Clock& clock_;
    ReportFunction report_;
};

}  // namespace vantrel

#endif  // VANTREL_UI_MAIN_WINDOW_H_
