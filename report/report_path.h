// Where a report goes when the user did not choose: next to the left path,
// named after the local time, never over an existing file.
#ifndef VANTREL_REPORT_REPORT_PATH_H_
#define VANTREL_REPORT_REPORT_PATH_H_

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "report/failure_notice.h"
#include "report/report.h"

namespace vantrel {

// "%y%m%d%H%M%S_vantrel_result.xlsx" at `time`.
std::string default_report_name(TimePoint time);

// The folder part of `left_path`, "/" and the default name; "./" and the
// name when the left path has no folder part.
std::string default_report_path(std::string_view left_path, TimePoint time);

// A default path claimed for this process: `path` itself, or with "_2", "_3",
// ... before ".xlsx" when taken, created empty and exclusively so that no
// other process picks the same name. `claimed` is false when no file could be
// created (the save will then fail and say so).
struct ClaimedPath {
    std::string path;
    bool claimed = false;
};
ClaimedPath claim_report_path(const std::string& path);

// Removes a claimed file that the report did not fill.
void release_report_path(const ClaimedPath& claim);

// Reports `left` against `right` into a freshly claimed default path next to
// `left`, named after `now`, compared as `options` say, the marks of
// `carry_from` carried as write_report does; an unused claim is released
// again.
ReportOutcome report_next_to_left(const std::string& left, const std::string& right, TimePoint now,
                                  const ComparisonOptions& options = {},
                                  const std::string& carry_from = {});

}  // namespace vantrel

#endif  // VANTREL_REPORT_REPORT_PATH_H_
