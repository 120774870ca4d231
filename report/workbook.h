// The workbook writer: sheets, cells and styles over libxlsxwriter, with a
// safe save. Report code talks to this, never to the library.
#ifndef VANTREL_REPORT_WORKBOOK_H_
#define VANTREL_REPORT_WORKBOOK_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/style.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vantrel {

// Rows and columns count from 1 (column A is 1).
constexpr uint32_t kMaxRows = 1048576;
constexpr size_t kMaxCellUnits = 32767;  // UTF-16 code units in one cell

enum class WriteStatus {
    kOk,
    kTruncated,   // the text was cut to what one cell holds
    kOutOfRange,  // beyond the sheet's last row, or before a row already written
};

// How a sheet takes its cells. A streamed sheet is written to the library at
// once and must be written row by row, top to bottom, with its auto-filter set
// before its rows; a buffered sheet keeps its cells until the save, so cells
// can be written in any order and framed afterwards.
enum class SheetMode { kStreamed, kBuffered };

class Workbook;

class Sheet {
  public:
    const std::string& title() const { return title_; }

    WriteStatus text(uint32_t row, uint16_t col, std::string_view text, const Style& style = {});
    WriteStatus number(uint32_t row, uint16_t col, double value, const Style& style = {});
    // A formula stored without a computed value ("=..." as typed in a cell).
    WriteStatus formula(uint32_t row, uint16_t col, std::string_view formula,
                        const Style& style = {});
    // A link to `location` (e.g. "'sh001'!A1") in this workbook, showing `shown`.
    WriteStatus internal_link(uint32_t row, uint16_t col, std::string_view location,
                              std::string_view shown, const Style& style);
    WriteStatus web_link(uint32_t row, uint16_t col, std::string_view url, std::string_view shown,
                         const Style& style);
    WriteStatus blank(uint32_t row, uint16_t col, const Style& style);

    void set_column_width(uint16_t col, double width);
    void set_autofilter(uint32_t first_row, uint16_t first_col, uint32_t last_row,
                        uint16_t last_col);
    // Rows above `row` and columns left of `col` stay in view.
    void freeze_panes(uint32_t row, uint16_t col);
    void hide_gridlines();

    // Buffered sheets: gives every cell of the range `side` on all four
    // sides; values, links and other style attributes stay.
    void frame(uint32_t first_row, uint16_t first_col, uint32_t last_row, uint16_t last_col,
               BorderSide side);

  private:
    friend class Workbook;
    enum class Kind : uint8_t { kText, kNumber, kFormula, kInternalLink, kWebLink, kBlank };
    struct Cell {
        Kind kind = Kind::kBlank;
        std::string value;  // text, formula or link target
        std::string shown;  // a link's shown text
        double number = 0;
        Style style;
    };

    // A cell on its way to the library, borrowing its texts.
    struct CellView {
        Kind kind;
        std::string_view value;
        std::string_view shown;
        double number;
        const Style& style;
    };

    Sheet(Workbook* book, lxw_worksheet* sheet, std::string title, SheetMode mode);
    WriteStatus put(uint32_t row, uint16_t col, const CellView& cell);
    WriteStatus emit(uint32_t row, uint16_t col, const CellView& cell);
    void flush();

    Workbook* book_;
    lxw_worksheet* sheet_;
    std::string title_;
    SheetMode mode_;
    uint32_t last_row_ = 0;
    uint32_t last_emitted_row_ = 0;
    uint64_t rows_emitted_ = 0;  // rows that hold a cell in the library
    std::map<std::pair<uint32_t, uint16_t>, Cell> pending_;
    struct Filter {
        uint32_t first_row, last_row;
        uint16_t first_col, last_col;
    };
    std::vector<Filter> filters_;
    std::string scratch_;
};

class Workbook {
  public:
    // Starts a workbook that save() will write to `target_path`. Nothing
    // appears at that path before then.
    explicit Workbook(std::string target_path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    Sheet& add_sheet(std::string_view title, SheetMode mode);
    void set_creator(std::string_view creator);

    // The files this workbook writes to while it exists: the target and the
    // temporary file beside it.
    std::vector<std::string> own_paths() const;

    // Writes the workbook to a temporary file beside the target, checks that
    // the file is whole, and renames it over the target. On any failure the
    // target is left as it was and no temporary file stays behind.
    bool save();

  private:
    friend class Sheet;
    lxw_format* format_for(const Style& style);

    std::string target_;
    std::string temp_path_;
    bool temp_created_ = false;
    lxw_workbook* book_ = nullptr;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::map<Style, lxw_format*> formats_;
    std::string creator_;
};

// True when the file at `path` is a complete zip whose entries all pass their
// checksums, whose XML parts are all well-formed, and which holds one
// worksheet part per sheet with exactly `sheet_rows[n]` rows in the part of
// sheet n.
bool verify_workbook_file(const std::string& path, const std::vector<uint64_t>& sheet_rows);

}  // namespace vantrel

#endif  // VANTREL_REPORT_WORKBOOK_H_
