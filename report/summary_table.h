// The summary table of one report as it is written: the row writers, the
// next row and the detail-sheet counter, owned by the report operation and
// handed to whatever writes rows (the folder walk, the pair of two files).
#ifndef VANTREL_REPORT_SUMMARY_TABLE_H_
#define VANTREL_REPORT_SUMMARY_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report/detail_sheet.h"
#include "xlsx/workbook.h"

namespace vantrel {

class SummaryTable {
  public:
    // Rows go to summary sheet `tws` of `twb` from `first_row` on.
    SummaryTable(Workbook& twb, Sheet& tws, uint32_t first_row);

    Workbook& workbook() { return twb_; }
    // The row that the next writer writes.
    uint32_t idx() const { return idx_; }
    // Detail sheets made so far.
    int tno() const { return tno_; }

    // The next detail sheet's title: repchar_old(text) and the raised tno,
    // three digits at least.
    std::string repchar(std::string_view text);

    // A linked row for detail sheet `ws`, filled as `filled` says. `flg`
    // true shows base names in D and E, false full paths.
    void cr_ws_aft(const Sheet& ws, const DetailSheetOutcome& filled, std::string_view fname1,
                   std::string_view fname2, bool flg);

    // A plain row: `title` in C, `text` in G. A side that does not exist
    // (an entry found on the other side only) is nothing: its cell shows
    // "存在しない".
    void cr_ws_aft2(std::string_view title, std::optional<std::string_view> fname1,
                    std::optional<std::string_view> fname2, bool flg, std::string_view text);

    // Two text files: a new detail sheet and its linked row, or the plain
    // row "比較失敗" when either file cannot be read or decoded (then no
    // sheet is made and no sheet number used).
    void add_text_pair(const std::string& fname1, const std::string& fname2, bool flg);

  private:
    Workbook& twb_;
    Sheet& tws_;
    uint32_t idx_;
    int tno_ = 0;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_SUMMARY_TABLE_H_
