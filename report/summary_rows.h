// Pieces of the report shared by the summary sheet, the folder walk and the
// detail sheets: the two table-row writers, the text test, sheet titles and
// the elapsed-time text.
#ifndef VANTREL_REPORT_SUMMARY_ROWS_H_
#define VANTREL_REPORT_SUMMARY_ROWS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "report/workbook.h"

namespace vantrel {

// Columns of the summary table.
namespace summary_col {
constexpr uint16_t C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9, J = 10, K = 11;
}

// Detail sheets made so far in the running report; only the report's thread touches it.
extern int tno;

// Writes the linked row `idx` of summary sheet `tws` for detail sheet `ws`.
// `flg` true shows base names in D and E, false full paths.
void cr_ws_aft(Sheet& tws, uint32_t idx, const Sheet& ws, std::string_view fname1,
               std::string_view fname2, bool flg);

// Writes the plain row `idx`: `title` in C, `text` in G.
void cr_ws_aft2(Sheet& tws, uint32_t idx, std::string_view title, std::string_view fname1,
                std::string_view fname2, bool flg, std::string_view text);

// A file is text when its first `blocksize` bytes hold no NUL; a file that
// cannot be read is not text.
bool is_text_file(const std::string& path, size_t blocksize = 512);

// The next detail sheet's title: repchar_old(text) and tno, three digits at least.
std::string repchar(std::string_view text);

// `text` with * : \ / ? [ ] " - ( ) space and U+FF65 each replaced by "_".
std::string repchar_old(std::string_view text);

// Seconds as "H:MM:SS.ss", e.g. 3725.5 -> "1:02:05.50".
std::string format_time(double seconds);

}  // namespace vantrel

#endif  // VANTREL_REPORT_SUMMARY_ROWS_H_
