// The cells of the sheets of a saved workbook, read back as texts: shared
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
#include <vector>

namespace vantrel {

class SheetCells {
  public:
    // The text of the cell at 1-based `row` and `col`; "" for an empty cell.
    const std::string& at(uint32_t row, uint16_t col) const;
    // Whether that cell holds a number (its text is then the number as
    // written in the file).
    bool is_number(uint32_t row, uint16_t col) const;
    uint32_t last_row() const { return last_row_; }
    void set(uint32_t row, uint16_t col, std::string text, bool number = false);

  private:
    struct Cell {
        std::string text;
        bool number = false;
    };
    std::map<std::pair<uint32_t, uint16_t>, Cell> cells_;
    uint32_t last_row_ = 0;
};

enum class SheetReadFailure { kNotAWorkbook, kNoSuchSheet };

struct SheetReadResult {
    std::optional<SheetCells> cells;
    SheetReadFailure failure = SheetReadFailure::kNotAWorkbook;  // when there are no cells
};

// A saved workbook opened for reading its sheets one by one: the package,
// its sheet list and its shared strings read once.
class SavedWorkbook {
  public:
    // Opens the workbook file at `path`; see is_open().
    explicit SavedWorkbook(const std::string& path);
    ~SavedWorkbook();
    SavedWorkbook(const SavedWorkbook&) = delete;
    SavedWorkbook& operator=(const SavedWorkbook&) = delete;

    // Whether the file is a workbook whose sheet list and shared strings
    // could be read.
    bool is_open() const { return open_; }
    bool has_sheet(std::string_view title) const;
    // The sheets' titles, in the workbook's order.
    std::vector<std::string> sheet_titles() const;
    // The cells of the sheet titled `title`; nothing when there is no such
    // sheet or its part is missing, damaged or not well-formed.
    std::optional<SheetCells> sheet(std::string_view title);

  private:
    void* zip_ = nullptr;  // minizip's unzFile
    bool open_ = false;
    std::vector<std::pair<std::string, std::string>> sheets_;  // title, relationship id
    std::vector<std::string> shared_;
};

// The cells of the sheet titled `title` in the workbook file at `path`.
// Nothing when the file is no workbook that can be read (not a zip, a part
// missing or not well-formed XML) or has no such sheet.
SheetReadResult read_sheet_cells(const std::string& path, std::string_view title);

}  // namespace vantrel

#endif  // VANTREL_XLSX_SHEET_CELLS_H_
