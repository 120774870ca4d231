// The detail sheet: two text files side by side, line by line, with every
// differing line marked "x" and coloured and the unchanged lines away from
// the differences folded.
#ifndef VANTREL_REPORT_DETAIL_SHEET_H_
#define VANTREL_REPORT_DETAIL_SHEET_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "compare/text_pair.h"
#include "xlsx/workbook.h"

namespace vantrel {

// What a filled detail sheet tells its summary row.
struct DetailSheetOutcome {
    uint32_t last_row;  // the last comparison row; 2 when there is none
    // What the rows do not show (storage differences, a cut sheet), for the
    // summary row and the log; empty when nothing.
    std::string note;
};

// Fills the new, empty, streamed sheet `sheet` from a comparison of `left_path`
// (left) and `right_path` (right).
DetailSheetOutcome write_detail_sheet(Sheet& sheet, std::string_view left_path,
                                      std::string_view right_path,
                                      const TextComparison& comparison);

}  // namespace vantrel

#endif  // VANTREL_REPORT_DETAIL_SHEET_H_
