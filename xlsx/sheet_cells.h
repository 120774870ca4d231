// The cells of one sheet of a saved workbook, read back as texts: shared
// strings, inline strings, formula strings and numbers (as written in the
// file), whichever program saved it.
#ifndef VANTREL_XLSX_SHEET_CELLS_H_
#define VANTREL_XLSX_SHEET_CELLS_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

class SheetCells {
  public:
    // The text of the cell at 1-based `row` and `col`; "" for an empty cell.
    const std::string& at(uint32_t row, uint16_t col) const;
    uint32_t last_row() const { return last_row_; }
    void set(uint32_t row, uint16_t col, std::string text);

  private:
    std::map<std::pair<uint32_t, uint16_t>, std::string> cells_;
    uint32_t last_row_ = 0;
};

enum class SheetReadFailure { kNotAWorkbook, kNoSuchSheet };

struct SheetReadResult {
    std::optional<SheetCells> cells;
    SheetReadFailure failure = SheetReadFailure::kNotAWorkbook;  // when there are no cells
};

// The cells of the sheet titled `title` in the workbook file at `path`.
// Nothing when the file is no workbook that can be read (not a zip, a part
// missing or not well-formed XML) or has no such sheet.
SheetReadResult read_sheet_cells(const std::string& path, std::string_view title);

}  // namespace vantrel

#endif  // VANTREL_XLSX_SHEET_CELLS_H_
