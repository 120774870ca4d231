// The report operation: builds the whole review workbook for two paths and
// saves it once.
#ifndef VANTREL_REPORT_REPORT_H_
#define VANTREL_REPORT_REPORT_H_

#include <cstdint>
#include <string>

#include "report/workbook.h"

namespace vantrel {

struct ReportOutcome {
    bool saved = false;
    std::string text;  // the report path when saved, else the error text
    std::string path;  // the report path, saved or not
};

// Compares `fname1` (left) with `fname2` (right) and saves the workbook to
// `sname`. Only the save's outcome comes back; everything else is logged.
ReportOutcome kv_text_diff(const std::string& sname, const std::string& fname1,
                           const std::string& fname2);

// For two text files: a detail sheet and its linked row `idx`, or the plain
// row "比較失敗" when either file cannot be read or decoded (then no sheet is
// made and no sheet number is used).
void write_text_pair(Workbook& twb, Sheet& tws, uint32_t idx, const std::string& fname1,
                     const std::string& fname2, bool flg);

}  // namespace vantrel

#endif  // VANTREL_REPORT_REPORT_H_
