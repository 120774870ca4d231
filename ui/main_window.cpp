// The main window's logic over the Toolkit interface.
#include "ui/main_window.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/constants.h"
#include "base/dlog.h"
#include "platform/interrupt_cleanup.h"
#include "platform/program_folder.h"
#include "report/failure_notice.h"
#include "report/report_path.h"

namespace vantrel {
namespace {

constexpr std::string_view kBusyMessage = "処理中です";
constexpr std::string_view kSavedSuffix = " に保存しました";

bool folder_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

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
    if (data.size() >= 2 && data.front() == '{' && data.back() == '}') {
        data = data.substr(1, data.size() - 2);
    }
    return std::string(data);
}

MainWindow::MainWindow(Toolkit& toolkit, const Clock& clock, ReportFunction report)
    : toolkit_(toolkit), clock_(clock), report_(std::move(report)) {}

void MainWindow::drop_file(std::string_view data, Control field) {
    toolkit_.set_field_text(field, drop_text(data));
}

void MainWindow::select_file(Control field) {
    std::string chosen = toolkit_.option_value() == "folder" ? toolkit_.choose_folder()
                                                             : toolkit_.choose_open_file();
    toolkit_.set_field_text(field, chosen);
}

void MainWindow::on_button_click() {
    if (thread_running.exchange(true)) {
        toolkit_.show_info(toolname, kBusyMessage);
        return;
    }
    set_controls_enabled(false);
    toolkit_.set_busy_pointer(true);
    toolkit_.start_worker([this] { long_running_task(); });
}

void MainWindow::long_running_task() {
    auto on_toolkit = [this](const std::function<void()>& work) {
        toolkit_.run_on_toolkit_thread(work);
    };
    try {
        std::string left_path, right_path;
        on_toolkit([&] {
            left_path = toolkit_.field_text(Control::kLeftPath);
            right_path = toolkit_.field_text(Control::kRightPath);
        });
        if (!left_path.empty() && !right_path.empty()) {
            SaveRequest request{default_report_name(clock_.now()),
                                ".xlsx",
                                {{"Excel files", "*.xlsx"}, {"All files", "*.*"}}};
            std::string report_path;
            on_toolkit([&] { report_path = toolkit_.choose_save_file(request); });
            if (!report_path.empty()) {
                ReportOutcome outcome = build_report(report_path, left_path, right_path);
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
    thread_running = false;
}

ReportOutcome MainWindow::build_report(const std::string& report_path, const std::string& left_path,
                                       const std::string& right_path) {
    auto failed = [&](std::string why) {
        return ReportOutcome{false, report_path, std::string(not_saved_text), why, why};
    };
    try {
        return report_(report_path, left_path, right_path);
    } catch (const std::exception& e) {
        // Something other than the save went wrong: still a report not saved,
        // with the fault's own words as the reason.
        dlog(std::string("e, report failed: ") + e.what());
        return failed(e.what());
    } catch (...) {
        dlog("e, report failed");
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
    for (Control control : window_controls) toolkit_.set_enabled(control, enabled);
}

}  // namespace vantrel
