// A failure told to a person who may not read standard error: what failed,
// the path it concerns and why, one to a line in a message box.
#ifndef VANTREL_REPORT_FAILURE_NOTICE_H_
#define VANTREL_REPORT_FAILURE_NOTICE_H_

#include <functional>
#include <string>

#include "report/report.h"

namespace vantrel {

struct FailureNotice {
    std::string what;    // the first line, e.g. report.h's not_saved_text
    std::string path;    // the report, or the store, it concerns
    std::string reason;  // why, in English; "" when not known
};

// A failed report's notice: its error text, its path and its reason.
FailureNotice failure_notice(const ReportOutcome& outcome);

// The lines of a message box: what, path and reason, each that is not empty.
std::string box_text(const FailureNotice& notice);

// Where a launch without the window tells of a failure besides standard
// error; empty when standard error is enough.
using FailureSink = std::function<void(const FailureNotice&)>;

}  // namespace vantrel

#endif  // VANTREL_REPORT_FAILURE_NOTICE_H_
