// How far the report being built has got, for whoever shows it (the window's
// title, a terminal's progress line): the report announces its steps, one
// listener at a time hears of them, at most so often.
#ifndef VANTREL_BASE_REPORT_PROGRESS_H_
#define VANTREL_BASE_REPORT_PROGRESS_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

struct ReportProgress {
    uint64_t entries = 0;  // rows of the summary table written so far
    std::string sheet;     // the detail sheet being written; "" between sheets
    bool saving = false;   // the workbook is being saved and read back
    bool done = false;     // the report has ended, saved or not
};

// What `progress` says, for a title bar or a terminal line: "vantrel: 1234
// entries compared, writing sheet sh012", "vantrel: saving the report".
std::string progress_text(const ReportProgress& progress);

using ProgressListener = std::function<void(const ReportProgress&)>;

// From now on `listener` hears of the report's steps, on the thread that
// builds the report: of a step at most every `interval` (the steps between
// are left out), of the start of saving and of the end always. An empty
// listener: no one listens.
void listen_to_report_progress(ProgressListener listener, std::chrono::milliseconds interval);

// The report's steps.
void progress_started();
void progress_entry_done();
void progress_sheet_started(std::string_view title);
void progress_saving();
void progress_done();

}  // namespace vantrel

#endif  // VANTREL_BASE_REPORT_PROGRESS_H_
