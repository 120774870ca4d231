// The one listener to the report's progress and what it has heard so far.
#include "base/report_progress.h"

#include <mutex>
#include <utility>

#include "base/constants.h"

namespace vantrel {
namespace {

// State shared by all the steps and the listener's registration; `mutex` guards every other field.
struct Listening {
    std::mutex mutex;
    ProgressListener listener;
    std::chrono::milliseconds interval{0};
    std::chrono::steady_clock::time_point last_told;
    ReportProgress progress;
};

Listening& listening() {
    static Listening state;
    return state;
}

// Updates the progress with `change`; tells the listener when `always` or
// when the interval has passed since it was last told.
template <typename Change>
void step(bool always, Change&& change) {
    Listening& l = listening();
    std::lock_guard<std::mutex> lock(l.mutex);
    // The change is recorded before any early return, so a step that is not told still shows in
    // the next one that is. With an interval of 100 ms, a step 60 ms after the last telling is
    // only recorded, and one at 120 ms reports both.
    change(l.progress);
    if (!l.listener) return;
    const auto now = std::chrono::steady_clock::now();
    if (!always && now - l.last_told < l.interval) return;
    l.last_told = now;
    // Called with the mutex held: a listener that announced a step or registered a listener from
    // here would lock the same mutex again.
    l.listener(l.progress);
}

}  // namespace

std::string progress_text(const ReportProgress& progress) {
    std::string text = std::string(toolname) + ": ";
    // Saving takes precedence over the entry count and the sheet.
    if (progress.saving) return text + "saving the report";
    text += std::to_string(progress.entries) + (progress.entries == 1 ? " entry" : " entries") +
            " compared";
    if (!progress.sheet.empty()) text += ", writing sheet " + progress.sheet;
    return text;
}

void listen_to_report_progress(ProgressListener listener, std::chrono::milliseconds interval) {
    Listening& l = listening();
    std::lock_guard<std::mutex> lock(l.mutex);
    l.listener = std::move(listener);
    l.interval = interval;
    // The interval counts from registration, so an ordinary step right after it is not told.
    l.last_told = std::chrono::steady_clock::now();
}

void progress_started() {
    // Clears the `done` and the counts left by an earlier report.
    step(false, [](ReportProgress& p) { p = ReportProgress{}; });
}

void progress_entry_done() {
    step(false, [](ReportProgress& p) {
        ++p.entries;
        p.sheet.clear();
    });
}

void progress_sheet_started(std::string_view title) {
    step(false, [&](ReportProgress& p) { p.sheet = title; });
}

void progress_saving() {
    step(true, [](ReportProgress& p) {
        p.sheet.clear();
        p.saving = true;
    });
}

void progress_done() {
    step(true, [](ReportProgress& p) {
        p.saving = false;
        p.done = true;
    });
}

}  // namespace vantrel
