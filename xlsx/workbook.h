// The workbook writer: sheets, cells and styles over libxlsxwriter, with a
// safe save. Report code talks to this, never to the library.
#ifndef VANTREL_XLSX_WORKBOOK_H_
#define VANTREL_XLSX_WORKBOOK_H_

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interrupt_cleanup.h"
#include "platform/quiet_stderr.h"
#include "platform/spill_folder.h"
#include "xlsx/cell_limits.h"
#include "xlsx/row_writer.h"
#include "xlsx/rows_deflater.h"
#include "xlsx/sheet_part_writer.h"
#include "xlsx/style.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vantrel {

// How a sheet takes its cells. A streamed sheet is written to the library at
// once and must be written row by row, top to bottom, with its auto-filter set
// before its rows; a buffered sheet keeps its cells until the save, so cells
// can be written in any order and framed afterwards.
enum class SheetMode { kStreamed, kBuffered };

// A piece of a text cell's text, from where the run before it ends (or the
// start) to byte `end`, shown in the cell's own font or, marked, in the font
// of the look given with the runs.
struct TextRun {
    size_t end;
    bool marked;
};

// The paper a sheet prints on.
enum class Paper { kA4, kA3 };

// How a sheet prints.
struct PageLayout {
    Paper paper = Paper::kA4;
    bool landscape = false;
    // Left and right margins of 0.25" (the spreadsheet's "Narrow"); else 0.7".
    bool narrow_margins = false;
    // Scaled to fit this many pages across, as many down as needed; 0: not scaled.
    uint16_t pages_wide = 0;
    // Only columns 1 to this one print, every row of them; 0: all columns.
    uint16_t last_printed_col = 0;
    // Only rows 1 to this one print (of the columns above); 0: all rows.
    uint32_t last_printed_row = 0;
    uint32_t repeat_first_row = 0;  // rows printed atop every page; 0: none
    uint32_t repeat_last_row = 0;
    bool numbered_footer = false;  // the sheet's title and "page / pages" at the foot of each page
    bool print_gridlines = false;
};

// A row's place in its sheet's outline: the row groups that a click on the
// outline's +/- hides or shows.
struct RowOutline {
    uint8_t level = 0;       // 0: in no group; 1 to 7: in that many nested groups
    bool hidden = false;     // hidden, as the rows of a collapsed group are
    bool collapsed = false;  // the summary row of a collapsed group: its button shows "+"
};

// Where the summary row of a row group, and so its +/- button, stands.
enum class OutlineSummary { kBelow, kAbove };

class Workbook;

class Sheet {
  public:
    const std::string& title() const { return title_; }

    WriteStatus text(uint32_t row, uint16_t col, std::string_view text, const Style& style = {});
    // A text cell whose marked runs show in the font of `marked` (its size,
    // bold, underline and colour). The runs cover the text in order. The cell
    // holds the same value, in the same style, as text() would write; where
    // runs cannot be kept (a text cut to what a cell holds, fewer than two
    // runs, text that is not UTF-8) it is written as text() writes it.
    WriteStatus marked_text(uint32_t row, uint16_t col, std::string_view text,
                            const std::vector<TextRun>& runs, const Style& style,
                            const Style& marked);
    WriteStatus number(uint32_t row, uint16_t col, double value, const Style& style = {});
    // A formula ("=..." as typed in a cell) stored with the value it has
    // when written, a number or a text, which readers that do not
    // recalculate (previews, data-only readers) show; spreadsheet programs
    // recalculate it.
    WriteStatus formula_number(uint32_t row, uint16_t col, std::string_view formula, double value,
                               const Style& style = {});
    WriteStatus formula_text(uint32_t row, uint16_t col, std::string_view formula,
                             std::string_view value, const Style& style = {});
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
    void set_page_layout(const PageLayout& layout);
    // The row's outline; its height and look stay the default. A streamed
    // sheet takes it, like a cell, for the row being written or one below.
    WriteStatus set_row_outline(uint32_t row, const RowOutline& outline);
    // Where the summary rows of the sheet's row groups stand; below unless set.
    void set_outline_summary(OutlineSummary where);
    // Shows the cells of the range whose value, typed or computed, is `value`
    // in the font colour and fill of `look`; the cells themselves stay as
    // they are.
    void highlight_value(uint32_t first_row, uint16_t first_col, uint32_t last_row,
                         uint16_t last_col, std::string_view value, const Style& look);

    // Buffered sheets: gives every cell of the range `side` on all four
    // sides; values, links and other style attributes stay.
    void frame(uint32_t first_row, uint16_t first_col, uint32_t last_row, uint16_t last_col,
               BorderSide side);

  private:
    friend class Workbook;
    enum class Kind : uint8_t {
        kText,
        kMarkedText,
        kNumber,
        kFormulaNumber,  // the value in number
        kFormulaText,    // the value in shown
        kInternalLink,
        kWebLink,
        kBlank
    };
    struct Marks {
        std::vector<TextRun> runs;
        Style look;
    };
    struct Cell {
        Kind kind = Kind::kBlank;
        std::string value;  // text, formula or link target
        std::string shown;  // a link's shown text, a formula's text value
        double number = 0;
        Style style;
        std::unique_ptr<Marks> marks;  // a marked text's runs
    };

    // A cell on its way to the library, borrowing its texts.
    struct CellView {
        Kind kind;
        std::string_view value;
        std::string_view shown;
        double number;
        const Style& style;
        const std::vector<TextRun>* runs = nullptr;  // a marked text's
        const Style* marked = nullptr;
    };

    Sheet(Workbook* book, lxw_worksheet* sheet, std::string title, SheetMode mode);
    WriteStatus put(uint32_t row, uint16_t col, const CellView& cell);
    WriteStatus emit(uint32_t row, uint16_t col, const CellView& cell);
    // Writes a marked text as a string of runs, through the library or,
    // with `to_writer`, the row writer; false when it must be written as a plain
    // text instead.
    bool emit_runs(uint32_t row, uint16_t col, const CellView& cell, bool to_writer);
    WriteStatus emit_outline(uint32_t row, const RowOutline& outline);
    void flush();

    // The sheet's rows are written by the program (row_writer.h) while it
    // is the sheet being written (a buffered one as it is flushed), except
    // the rows that the library holds (one with a link). The workbook starts
    // and stops it.
    void start_writing_rows();
    void stop_writing_rows();
    WriteStatus emit_own(uint32_t row, uint16_t col, const CellView& cell);
    // Makes `row` the row writer's: the row it held before is written, the
    // library's row goes to the sheet's file.
    void own_row(uint32_t row);
    // Before the library takes a cell of `row`: the row writer hands that
    // row over, or writes the row it holds.
    void leave_row_to_library(uint32_t row);
    // The rows written so far go to the sheet's file (the library's or the
    // stream to the worker), ahead of anything the library writes there.
    void write_out_rows();

    Workbook* book_;
    lxw_worksheet* sheet_;
    std::string title_;
    SheetMode mode_;
    uint32_t last_row_ = 0;
    uint32_t last_emitted_row_ = 0;
    uint64_t rows_emitted_ = 0;  // row elements in the library: rows with a cell or an outline
    std::map<std::pair<uint32_t, uint16_t>, Cell> pending_;
    std::map<uint32_t, RowOutline> pending_outlines_;
    struct Filter {
        uint32_t first_row, last_row;
        uint16_t first_col, last_col;
    };
    std::vector<Filter> filters_;
    std::string scratch_;
    std::vector<std::string> fragments_;
    // Whether the sheet was given a stream to the worker (rows_deflater.h):
    // tried once, at its first row; and the library's own spill file, set
    // aside while the rows stream.
    bool rows_stream_tried_ = false;
    FILE* library_spill_ = nullptr;
    std::unique_ptr<RowWriter> row_writer_;
    bool writing_rows_ = false;
    uint32_t library_row_ = 0;  // the row the library holds with cells or an outline; 0: none
    std::string rows_out_;
};

class Workbook {
  public:
    // Starts a workbook that save() will write to `target_path`. Nothing
    // appears at that path before then. With `parallelism` above 1, rows
    // are deflated and the saved file is checked on workers besides the
    // calling thread; 1 keeps all of it on that thread. The file is the
    // same either way.
    explicit Workbook(std::string target_path, unsigned parallelism = 1);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    Sheet& add_sheet(std::string_view title, SheetMode mode);
    void set_creator(std::string_view creator);

    // The files this workbook writes to while it exists: the target as named
    // and as reached through links, and the temporary file.
    std::vector<std::string> own_paths() const;

    // True once a sheet could not be added: the save will fail, so there is
    // no point in building more.
    bool broken() const { return broken_; }

    // Why the save failed or will fail, in English; "" while nothing has.
    const std::string& failure() const { return failure_; }

    // Writes the workbook to a temporary file beside the target, checks that
    // the file is whole, and renames it over the target (a link as target is
    // followed as examine_save_target() follows it; a replaced file of the
    // user's own keeps its permissions). A target that no longer leads where
    // it led at the start, or past another user's link or file in a shared
    // folder, fails the save. On any failure the target is left as it was and
    // no temporary file stays behind. What a worker threw (memory that could
    // not be had) is rethrown here; the temporary file then goes with the
    // workbook.
    bool save();

  private:
    friend class Sheet;
    lxw_format* format_for(const Style& style);
    // The rows written for `sheet` from now on are the row writer's (see
    // Sheet) and go to the worker, unless that sheet's rows have gone
    // elsewhere before; the rows and stream of another sheet end first.
    void rows_from(Sheet& sheet);
    void end_rows_stream();
    // Writes a sheet's part to the zip when its rows were deflated apart
    // (the library's worksheet part writer).
    static int write_sheet_part_for(void* workbook, lxw_worksheet* sheet, FILE* xml, void* zip,
                                    const char* name, const void* info, uint8_t zip64);
    // The rows of stream number `stream` as the worker deflated them;
    // nullptr when they could not be deflated and spilled whole.
    const DeflatedRows* deflated_rows(size_t stream) const;
    // After the library wrote a row to `spill`: keeps why the write failed,
    // the first time one did (the library never looks at the outcome), and
    // throws std::bad_alloc once one of the library's allocations failed
    // (what it wrote since may be short, and memory is nearly gone).
    void after_row_written(FILE* spill);
    void stop_if_library_ran_out() const;
    // Flushes `spill`: true when every write to it went through, else keeps
    // the first failure's reason.
    bool spilled_whole(FILE* spill);
    // Keeps errno's text as the reason of a spill write, unless one is kept.
    void keep_spill_failure();

    // The library prints some failures on standard error by itself, at any
    // call; the program's modes print nothing of it.
    QuietStderr quiet_;
    std::string given_target_;  // as the caller named it
    std::string target_;        // the file written: links followed (examine_save_target)
    std::string temp_path_;
    bool temp_created_ = false;
    RemoveOnInterrupt temp_guard_;
    bool broken_ = false;
    std::string failure_;
    lxw_workbook* book_ = nullptr;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::map<Style, lxw_format*> formats_;
    std::string creator_;
    const unsigned parallelism_;
    SpillFolder spill_folder_;
    // The library's failed allocations before this workbook (library_memory.h).
    const uint64_t library_failures_before_;
    std::string spill_failure_;  // the first failed spill write's reason
    FILE* rows_spill_ = nullptr;
    std::unique_ptr<RowsDeflater> rows_deflater_;
    Sheet* streaming_ = nullptr;
    Sheet* current_ = nullptr;  // the sheet whose rows were written last
    bool rows_lost_ = false;
    std::map<const lxw_worksheet*, size_t> stream_of_;  // the sheets' stream numbers
    std::vector<std::optional<DeflatedRows>> deflated_;
    std::optional<WholeSheetPartWriter> whole_parts_;  // while the library writes the parts
    bool part_writer_out_of_memory_ = false;
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_WORKBOOK_H_
