// Failure notices of reports, and their text in a message box.
#include "report/failure_notice.h"

#include "text/utf8.h"

namespace vantrel {

FailureNotice failure_notice(const ReportOutcome& outcome) {
    return {outcome.error, outcome.path, outcome.reason};
}

std::string box_text(const FailureNotice& notice) {
    std::string text;
    for (const std::string* line : {&notice.what, &notice.path, &notice.reason}) {
        if (line->empty()) continue;
        if (!text.empty()) text += '\n';
        text += escape_invalid_utf8(*line);
    }
    return text;
}

}  // namespace vantrel
