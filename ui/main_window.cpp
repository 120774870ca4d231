// The main window's logic over the Toolkit interface.
#include "ui/main_window.h"

#include "compare/rename_pairs.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/constants.h"
#include "base/dlog.h"
#include "base/report_progress.h"
#include "compare/chosen_encodings.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path_display.h"
#include "platform/program_folder.h"
#include "report/failure_notice.h"
#include "report/report_path.h"

namespace vantrel {
namespace {

// Runs one comparison at a time behind the window. A click claims thread_running, disables the
// controls and starts long_running_task on a worker. The worker reaches the toolkit only through
// run_on_toolkit_thread: to read the controls, report a bad option, ask for the save path, show
// progress and tell the outcome. Whatever happened, it then tries to enable the controls again and
// clears thread_running last.
constexpr std::string_view kBusyMessage = "処理中です";
constexpr std::string_view kSavedSuffix = " に保存しました";
constexpr auto kTitleInterval = std::chrono::milliseconds(250);

// The error_code form returns false for a folder that is missing or cannot be examined, where the
// other form may throw.
bool folder_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

// Takes the first resource folder that exists: a program in /usr/bin looks in /usr/share/vantrel,
// then in /usr/bin/resources. Without either it falls back to the current folder. `relative` must
// not be an absolute path, which would replace the folder when joined. The file itself is not
// checked for.
std::string get_resource_path(std::string_view relative) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder;
    if (std::optional<std::string> program = program_folder()) {
        const fs::path bin = *program;
        // Installed: bin/vantrel and share/vantrel/; built: resources/ is
        // copied beside the program.
        for (const fs::path& candidate :
             {bin.parent_path() / "share" / "vantrel", bin / "resources"}) {
            if (folder_exists(candidate)) {
                folder = candidate;
                break;
            }
        }
    }
    if (folder.empty()) {
        folder = fs::current_path(error);
        if (error) folder = ".";
    }
    return (folder / fs::path(relative)).string();
}

std::string drop_text(std::string_view data) {
    // Data such as "{/d/my file.txt}" loses its outer braces; other text passes unchanged. The
    // length test also guards front() and back(), which are undefined on empty data.
    if (data.size() >= 2 && data.front() == '{' && data.back() == '}') {
        data = data.substr(1, data.size() - 2);
    }
    return std::string(data);
}

ComparisonOptions options_from_controls(bool ignore_space_change, bool ignore_all_space,
                                        bool ignore_blank_lines, bool ignore_case, bool show_moves,
                                        std::string_view patterns, bool show_new_files,
                                        bool find_renames) {
    ComparisonOptions options;
    options.new_files = show_new_files;
    // Without the checkbox the threshold keeps the default of ComparisonOptions.
    if (find_renames) options.rename_threshold = kDefaultRenameThreshold;
    // As on the command line, -w over -b.
    if (ignore_space_change) options.lines.space = SpaceRule::kIgnoreChange;
    if (ignore_all_space) options.lines.space = SpaceRule::kIgnoreAll;
    options.lines.ignore_blank_lines = ignore_blank_lines;
    options.lines.ignore_case = ignore_case;
    options.moves = show_moves;
    size_t at = 0;
    while (at < patterns.size()) {
        // Splits at runs of blanks and tabs: " *.o  tmp " gives "*.o" and "tmp", and the trailing
        // blank ends the loop. There is no quoting, so a pattern cannot contain a blank.
        at = patterns.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        // find_first_of gives npos for the last pattern when nothing follows it; min turns that
        // into the end of the text.
        size_t end = std::min(patterns.find_first_of(" \t", at), patterns.size());
        options.excluded_patterns.emplace_back(patterns.substr(at, end - at));
        at = end;
    }
    return options;
}

MainWindow::MainWindow(Toolkit& toolkit, const Clock& clock, ReportFunction report)
    : toolkit_(toolkit), clock_(clock), report_(std::move(report)) {}

void MainWindow::drop_file(std::string_view data, Control field) {
    toolkit_.set_field_text(field, drop_text(data));
}

void MainWindow::select_file(Control field) {
    std::string chosen = toolkit_.option_value() == "folder" ? toolkit_.choose_folder()
                                                             : toolkit_.choose_open_file();
    // An empty choice is written as well and clears the field, whereas select_earlier_report keeps
    // the old text then.
    toolkit_.set_field_text(field, chosen);
}

void MainWindow::select_earlier_report() {
    std::string chosen = toolkit_.choose_open_file();
    if (!chosen.empty()) toolkit_.set_field_text(Control::kCarryFrom, chosen);
}

void MainWindow::on_button_click() {
    // Tests and sets in one step, so of two clicks only one can start a worker. The other just
    // gets the message.
    if (thread_running.exchange(true)) {
        toolkit_.show_info(toolname, kBusyMessage);
        return;
    }
    // Done before the worker starts, so that its own enabling at the end cannot be overtaken by
    // this.
    set_controls_enabled(false);
    toolkit_.set_busy_pointer(true);
    toolkit_.start_worker([this] { long_running_task(); });
}

void MainWindow::long_running_task() {
    // The callers use what `work` stored through references right after this call, so
    // run_on_toolkit_thread has to return only once `work` has finished.
    auto on_toolkit = [this](const std::function<void()>& work) {
        toolkit_.run_on_toolkit_thread(work);
    };
    try {
        std::string left_path, right_path, carry_from, ignored_lines, encodings;
        ComparisonOptions options;
        // All inputs are read in a single visit to the toolkit thread, before anything is checked
        // or asked.
        on_toolkit([&] {
            left_path = toolkit_.field_text(Control::kLeftPath);
            right_path = toolkit_.field_text(Control::kRightPath);
            // One after the other, in the order of the controls.
            const bool space_change = toolkit_.is_checked(Control::kIgnoreSpaceChange);
            // C++ leaves the order in which arguments are evaluated open, so reading these inside
            // the call below would not keep their order.
            const bool all_space = toolkit_.is_checked(Control::kIgnoreAllSpace);
            const bool blank_lines = toolkit_.is_checked(Control::kIgnoreBlankLines);
            const bool letter_case = toolkit_.is_checked(Control::kIgnoreCase);
            const bool moves = toolkit_.is_checked(Control::kShowMoves);
            ignored_lines = toolkit_.field_text(Control::kIgnoredLines);
            options = options_from_controls(space_change, all_space, blank_lines, letter_case,
                                            moves, toolkit_.field_text(Control::kExcludedPatterns));
            encodings = toolkit_.field_text(Control::kEncodings);
            carry_from = toolkit_.field_text(Control::kCarryFrom);
            // The call above leaves out its last two arguments, so new files and renames are set
            // here, after it has filled `options`.
            options.new_files = toolkit_.is_checked(Control::kShowNewFiles);
            if (toolkit_.is_checked(Control::kFindRenames)) {
                options.rename_threshold = kDefaultRenameThreshold;
            }
        });
        // A pattern that does not compile, or an encoding list that names
        // no known encoding, is told before anything runs, in the command
        // line's words. A field of blanks only is no list.
        std::string problem;
        std::vector<std::string> encoding_lists;
        if (encodings.find_first_not_of(" \t") != std::string::npos) {
            encoding_lists.push_back(encodings);
        }
        // Stops at the first problem: when the ignored lines are bad, the encodings are not looked
        // at and one message is shown. set_encodings is called for an empty list too.
        if ((!ignored_lines.empty() && !set_ignored_lines({ignored_lines}, &options, &problem)) ||
            !set_encodings(encoding_lists, &options, &problem)) {
            on_toolkit([&] { toolkit_.show_error(toolname, problem); });
        } else if (!left_path.empty() && !right_path.empty()) {
            // In the folder where the command line would write it.
            std::string folder = folder_part(left_path);
            if (folder.empty()) folder = ".";
            SaveRequest request{folder,
                                default_report_name(clock_.now()),
                                ".xlsx",
                                {{"Excel files", "*.xlsx"}, {"All files", "*.*"}}};
            std::string report_path;
            on_toolkit([&] { report_path = toolkit_.choose_save_file(request); });
            // With either path empty, or no file chosen here, the run ends without a message and
            // the controls come back.
            if (!report_path.empty()) {
                // The title says how far the report has got, the taskbar too.
                listen_to_report_progress(
                    [&](const ReportProgress& progress) {
                        // The final progress call is dropped; the title is put back below.
                        if (progress.done) return;
                        on_toolkit([&] { toolkit_.set_title(progress_text(progress)); });
                    },
                    kTitleInterval);
                ReportOutcome outcome =
                    build_report(report_path, left_path, right_path, options, carry_from);
                // The listener holds references to locals of this function, so it must be removed
                // before they go. build_report catches what the report function throws, so a
                // failed report gets here too.
                listen_to_report_progress(nullptr, kTitleInterval);
                on_toolkit([&] { toolkit_.set_title(toolname); });
                on_toolkit([&] {
                    if (outcome.saved) {
                        toolkit_.show_info(toolname, outcome.path + std::string(kSavedSuffix));
                    } else {
                        toolkit_.show_error(toolname, box_text(failure_notice(outcome)));
                    }
                });
            }
        }
    } catch (const std::exception& e) {
        dlog(std::string("e, window: ") + e.what());
    } catch (...) {
        dlog("e, window: unknown failure");
    }
    // A separate try, so the controls are restored after any failure above, and a failure in
    // restoring them still gets to the line that clears the flag.
    try {
        on_toolkit([&] {
            toolkit_.set_busy_pointer(false);
            set_controls_enabled(true);
        });
    } catch (const std::exception& e) {
        dlog(std::string("e, window: ") + e.what());
    } catch (...) {
        dlog("e, window: unknown failure");
    }
    // Last of all: until here a further click is answered with the busy message.
    thread_running = false;
}

ReportOutcome MainWindow::build_report(const std::string& report_path, const std::string& left_path,
                                       const std::string& right_path,
                                       const ComparisonOptions& options,
                                       const std::string& carry_from) {
    // `why` fills both of the last two fields of the outcome.
    auto failed = [&](std::string why) {
        return ReportOutcome{false, report_path, std::string(not_saved_text), why, why};
    };
    try {
        // An outcome with `saved` false is passed on as it is; only exceptions are turned into one
        // here.
        return report_(report_path, left_path, right_path, options, carry_from);
    } catch (const std::exception& e) {
        // Something other than the save went wrong: still a report not saved,
        // with the fault's own words as the reason.
        dlog(std::string("e, report failed: ") + e.what());
        return failed(e.what());
    } catch (...) {
        dlog("e, report failed");
        // What was thrown is not a std::exception and has no text to show, so a fixed reason
        // stands in.
        return failed("report failed");
    }
}

void MainWindow::on_close() {
    toolkit_.destroy_window();
    // A worker may still be in a dialog or in the report: end at once, without
    // running exit handlers or static destructors under it. The log closes its
    // file after every line, so nothing is left to flush. An unfinished
    // report's temporary file goes with it.
    remove_files_left_behind();
    std::_Exit(0);
}

void MainWindow::set_controls_enabled(bool enabled) {
    // Disabling and enabling go through the same list, so a control left out of window_controls
    // stays usable during a run.
    for (Control control : window_controls) toolkit_.set_enabled(control, enabled);
}

}  // namespace vantrel
