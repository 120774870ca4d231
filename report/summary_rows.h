// Small pieces of the report shared by the summary sheet, the folder walk and
// the detail sheets: the table's place and columns, the text test, the character filter
// of sheet titles, counts with thousands separators and the elapsed-time text.
#ifndef VANTREL_REPORT_SUMMARY_ROWS_H_
#define VANTREL_REPORT_SUMMARY_ROWS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "compare/text_pair.h"

namespace vantrel {

// The summary table's header row; its rows follow, one per entry in the
// record's order.
inline constexpr uint32_t kTableHeaderRow = 21;

// Columns of the summary table.
namespace summary_col {
constexpr uint16_t C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9, J = 10, K = 11;
// Beside the table: what a row's comparison does not show.
constexpr uint16_t L = 12;
}  // namespace summary_col

// A file is text when its first `blocksize` bytes hold no NUL, or when a
// UTF-16 byte-order mark opens it (is_text_head); a file that cannot be read
// is not text.
bool is_text_file(const std::string& path, size_t blocksize = kTextTestSize);

// `text` with * : \ / ? [ ] " - ( ) space and U+FF65 each replaced by "_".
std::string replace_title_characters(std::string_view text);

// 1048573 as "1,048,573".
std::string with_thousands(uint64_t n);

// Seconds as "H:MM:SS.ss", e.g. 3725.5 -> "1:02:05.50".
std::string format_time(double seconds);

}  // namespace vantrel

#endif  // VANTREL_REPORT_SUMMARY_ROWS_H_
