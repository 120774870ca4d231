// A sheet's rows written into its part by the program, byte for byte as
// libxlsxwriter writes them in constant-memory mode, without the library's
// per-cell work (a formatted print per cell, copies, and a temporary file
// per string of runs). The row being filled is held, as the library holds
// it, so that its cells' formats get their style indices when the library
// would give them: when the row is written, in column order. A held row
// can also be handed to the library, which then writes it as its own.
#ifndef VANTREL_XLSX_ROW_WRITER_H_
#define VANTREL_XLSX_ROW_WRITER_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct lxw_worksheet;
struct lxw_format;

namespace vantrel {

// A piece of a string of runs: its text and its font (nullptr: the cell's,
// for the first piece; the default font for the others).
struct RichPiece {
    lxw_format* font;
    std::string_view text;
};

class RowWriter {
  public:
    // For `sheet`, a worksheet in constant-memory mode.
    explicit RowWriter(lxw_worksheet* sheet);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // Whether rows of `sheet` can be written here: every row at the
    // default height, in no older spreadsheet version's markup.
    static bool fits(const lxw_worksheet* sheet);

    // The held row, counted from 0 as the library counts; false when none.
    bool holding() const { return holding_; }
    uint32_t row() const { return row_; }

    // Holds row `row`; a row held before must have been written or handed over.
    void start(uint32_t row);

    // As the library's calls of the same names do to the held row (texts
    // end at a NUL, as the library reads them) and to the sheet's bounds.
    // worksheet_set_row_opt at the default height, without a row format:
    void outline(uint8_t level, bool hidden, bool collapsed);
    void number(uint16_t col, double value, lxw_format* format);
    // worksheet_write_string: false, and nothing held, where the library
    // refuses the text (too long). An empty text is a blank cell.
    bool string(uint16_t col, std::string_view text, lxw_format* format);
    // worksheet_write_rich_string with at least two non-empty pieces: false,
    // and nothing held, where the library refuses it (too long, or no
    // temporary file for its fonts' markup).
    bool rich_string(uint16_t col, const std::vector<RichPiece>& pieces, lxw_format* format);
    void formula_number(uint16_t col, std::string_view formula, lxw_format* format, double value);
    void formula_string(uint16_t col, std::string_view formula, lxw_format* format,
                        std::string_view value);
    void blank(uint16_t col, lxw_format* format);

    // Appends the held row, as the library writes it, to `out`; no row is
    // held afterwards.
    void write(std::string* out);
    // Gives the held row to the library, which holds it as its own from
    // now on; no row is held here afterwards.
    void hand_over();
    // Gives back the room kept for rows to come (no row may be held): for
    // a sheet that is done with, or that waits while others are written.
    void release();

  private:
    enum class Kind : uint8_t { kNumber, kString, kRich, kFormulaNumber, kFormulaString, kBlank };
    struct Held {
        uint16_t col;
        Kind kind;
        lxw_format* format;
        double number;
        std::string text;    // a string's text, a formula, a string of runs' markup
        std::string value;   // a formula's text value
        size_t first_piece;  // a string of runs: its pieces in pieces_
        size_t piece_count;
    };
    struct HeldPiece {
        lxw_format* font;
        std::string text;
    };

    Held& add(uint16_t col, Kind kind, lxw_format* format);
    void note_bounds(uint16_t col);
    // The <rPr> element the library writes for a piece in `font` (nullptr:
    // the default font), made by the library once per font; nullptr when
    // it could not be made.
    const std::string* rich_font(lxw_format* font);
    void append_cell(const Held& cell, std::string* out);

    lxw_worksheet* sheet_;
    bool holding_ = false;
    uint32_t row_ = 0;
    bool outlined_ = false;
    uint8_t level_ = 0;
    bool hidden_ = false;
    bool collapsed_ = false;
    // The held cells, cells_[0, count_), in the order written; the room of
    // those beyond is kept for the rows to come.
    std::vector<Held> cells_;
    size_t count_ = 0;
    std::vector<HeldPiece> pieces_;
    size_t piece_count_ = 0;
    std::vector<size_t> order_;
    std::map<lxw_format*, std::string> fonts_;
    std::string cell_ref_;
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_ROW_WRITER_H_
