// Small pieces of the report shared by the summary sheet, the folder walk and
// the detail sheets: the text test, the character filter of sheet titles,
// counts with thousands separators and the elapsed-time text (the table's
// place and columns are in report/report_layout.h).
#ifndef VANTREL_REPORT_SUMMARY_ROWS_H_
#define VANTREL_REPORT_SUMMARY_ROWS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "compare/text_pair.h"
#include "report/report_layout.h"

namespace vantrel {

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
