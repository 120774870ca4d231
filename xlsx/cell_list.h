// A list written into one cell: whole when it fits, else cut after the last
// item that fits and saying how many items it left out.
#ifndef VANTREL_XLSX_CELL_LIST_H_
#define VANTREL_XLSX_CELL_LIST_H_

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// `opening`, then `items` with `separator` between two, then `closing`, as
// one cell's text. When that does not fit a cell (prepare_text), the items
// after the last one that fits give way to "… and N more" (N: how many were
// left out; after a separator when an item stands before it), so that the
// text fits and no item or character is cut. Only an opening and closing
// that do not fit even without items are left to the cell's own cut.
std::string list_in_cell(std::string_view opening, const std::vector<std::string>& items,
                         std::string_view separator, std::string_view closing = "");

}  // namespace vantrel

#endif  // VANTREL_XLSX_CELL_LIST_H_
