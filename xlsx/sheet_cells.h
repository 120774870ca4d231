// The cells of the sheets of a saved workbook, read back as texts: shared
// strings, inline strings, formula strings and numbers (as written in the
// file), whichever program saved it. A workbook may come from anyone, so it
// is read within bounds: what it would take beyond them makes it damaged,
// with the reason.
#ifndef VANTREL_XLSX_SHEET_CELLS_H_
#define VANTREL_XLSX_SHEET_CELLS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Texts one after another in one buffer: what they take is their bytes and
// one offset each.
class TextList {
  public:
    void add(std::string_view text);
    std::string_view operator[](size_t index) const;
    size_t size() const { return ends_.size(); }

  private:
    std::string bytes_;
    std::vector<uint64_t> ends_;
};

class SheetCells {
  public:
    // The text of the cell at 1-based `row` and `col`; "" for an empty cell.
    std::string_view at(uint32_t row, uint16_t col) const;
    // Whether that cell holds a number (its text is then the number as
    // written in the file).
    bool is_number(uint32_t row, uint16_t col) const;
    // The rows that hold a cell, in ascending order.
    std::vector<uint32_t> rows() const;
    // The last of rows(); 0 when there is none.
    uint32_t last_row() const;

  private:
    friend class SavedWorkbook;
    enum class Kind : uint8_t { kText, kNumber, kShared };
    struct Cell {
        uint32_t row;
        uint16_t col;
        Kind kind;
        uint32_t index;  // into texts_, or into shared_ for kShared
    };
    const Cell* find(uint32_t row, uint16_t col) const;
    // Sorts the cells by place, the last one written at a place kept.
    void settle();

    std::vector<Cell> cells_;
    TextList texts_;
    std::shared_ptr<const TextList> shared_;
};

enum class SheetReadFailure { kNotAWorkbook, kNoSuchSheet, kDamaged };

struct SheetReadResult {
    std::optional<SheetCells> cells;
    SheetReadFailure failure = SheetReadFailure::kNotAWorkbook;  // when there are no cells
    std::string damage;                                          // the reason, for kDamaged
};

// A saved workbook opened for reading its sheets one by one: the package's
// directory, its sheet list and its shared strings read once.
//
// The bounds: no two entries of one name (readers differ on which counts)
// and none sharing bytes of the file with another; each part inflated to at
// most its recorded size and 2 GiB, with no XML token over 1 MiB; rows and
// columns within a sheet's 1,048,576 x 16,384; a cell's text within 32,767
// characters; no more shared strings than the sheets' parts have room for
// cells that use them; each sheet a part of its own. Memory follows what is
// read: a cell takes its place, its own text and an offset.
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
    // Why the workbook, or the last sheet read, is damaged; "" when it is
    // not (a file that is no zip or has no workbook part is not damaged,
    // only no workbook).
    const std::string& damage() const { return damage_; }
    bool has_sheet(std::string_view title) const;
    // The sheets' titles, in the workbook's order.
    std::vector<std::string> sheet_titles() const;
    // The cells of the sheet titled `title`; nothing when there is no such
    // sheet or its part is missing, damaged (see damage()) or not
    // well-formed.
    std::optional<SheetCells> sheet(std::string_view title);

  private:
    struct SheetPart {
        std::string title;
        std::string part;   // the zip entry's name; "" when the relationships name none
        uint64_t size = 0;  // as the zip records it
    };
    bool read_directory();
    bool find_sheet_parts();
    bool read_shared_strings();

    void* zip_ = nullptr;  // minizip's unzFile
    bool open_ = false;
    std::string damage_;
    std::vector<SheetPart> sheets_;
    std::vector<std::pair<std::string, uint64_t>> entries_;  // name, recorded size; by name
    std::shared_ptr<TextList> shared_;
};

// The cells of the sheet titled `title` in the workbook file at `path`.
// Nothing when the file is no workbook that can be read (not a zip, a part
// missing or not well-formed XML), is damaged or has no such sheet.
SheetReadResult read_sheet_cells(const std::string& path, std::string_view title);

}  // namespace vantrel

#endif  // VANTREL_XLSX_SHEET_CELLS_H_
