// Cell text as the workbook library must be given it: valid UTF-8, the
// characters that XML cannot carry and literal "_xHHHH_" escaped, cut to
// what a cell holds.
#ifndef VANTREL_XLSX_CELL_TEXT_H_
#define VANTREL_XLSX_CELL_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "xlsx/cell_limits.h"

namespace vantrel {

// Makes `in` ready for the library: valid UTF-8 (bytes that are not UTF-8
// written as "\xHH"), each character escaped where the library or XML needs
// it, and cut to what a cell holds (counted in UTF-16 units, as the
// spreadsheet counts, and within the library's own limit on the escaped
// text).
WriteStatus prepare_text(std::string_view in, std::string* out);

// Bytes [begin, end) of valid UTF-8 `in` ready for the library, escapes
// decided on the whole of `in`: an escape-like text that runs across two
// pieces is kept literal just the same.
void prepare_piece(std::string_view in, size_t begin, size_t end, std::string* out);

}  // namespace vantrel

#endif  // VANTREL_XLSX_CELL_TEXT_H_
