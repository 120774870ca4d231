// Cell text as the workbook library must be given it: valid UTF-8, the
// characters that XML cannot carry and literal "_xHHHH_" escaped, cut to
// what a cell holds; and the stored text read back, its escapes undone.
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

// The text that a cell stored as `stored` (the text of its XML element)
// holds: each "_xHHHH_" (hex digits of either case) is the UTF-16 unit HHHH,
// so "_x005F_" is the "_" that keeps a literal escape-like text literal and
// "_x0007_" a BEL, as this program, the library and spreadsheet programs
// write them. Two escapes of a surrogate pair are the one character; a lone
// surrogate's escape, which no character can be, stays as written.
std::string decode_cell_text(std::string_view stored);

// The text that a cell given `in` holds when the workbook is read back:
// decode_cell_text of prepare_text's result, with its status.
WriteStatus text_read_back(std::string_view in, std::string* out);

// How many UTF-16 units valid UTF-8 `text` takes, as a spreadsheet counts a
// cell's characters.
size_t utf16_length(std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_XLSX_CELL_TEXT_H_
