// A sheet's cells on their way to the library: buffered or streamed, text
// prepared, marked runs, filters, frames, row outlines and print settings.
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "text/utf8.h"
#include "xlsx/cell_text.h"
#include "xlsx/workbook.h"

namespace vantrel {

Sheet::Sheet(Workbook* book, lxw_worksheet* sheet, std::string title, SheetMode mode)
    : book_(book), sheet_(sheet), title_(std::move(title)), mode_(mode) {}

WriteStatus Sheet::put(uint32_t row, uint16_t col, const CellView& cell) {
    if (row < 1 || row > kMaxRows || col < 1 || col > LXW_COL_MAX) return WriteStatus::kOutOfRange;
    if (mode_ == SheetMode::kBuffered) {
        Cell& kept = pending_[{row, col}];
        kept = Cell{
            cell.kind, std::string(cell.value), std::string(cell.shown), cell.number, cell.style,
            nullptr};
        if (cell.runs != nullptr) {
            kept.marks.reset(new Marks{*cell.runs, *cell.marked});
        }
        return WriteStatus::kOk;
    }
    if (row < last_row_) return WriteStatus::kOutOfRange;
    last_row_ = row;
    return emit(row, col, cell);
}

WriteStatus Sheet::emit(uint32_t row, uint16_t col, const CellView& cell) {
    if (sheet_ == nullptr) return WriteStatus::kOk;
    book_->rows_from(*this);
    const bool link = cell.kind == Kind::kInternalLink || cell.kind == Kind::kWebLink;
    // A link is the library's to write: it keeps the sheet's links.
    if (writing_rows_ && !link && row != library_row_) return emit_own(row, col, cell);
    if (writing_rows_) leave_row_to_library(row);
    lxw_row_t r = row - 1;
    lxw_col_t c = col - 1;
    WriteStatus status = WriteStatus::kOk;
    lxw_error error = LXW_NO_ERROR;
    bool wrote = true;  // whether the library now holds a cell here
    const Style& style = cell.style;
    switch (cell.kind) {
        case Kind::kMarkedText:
            if (emit_runs(row, col, cell, false)) break;
            [[fallthrough]];
        case Kind::kText: {
            status = prepare_text(cell.value, &scratch_);
            lxw_format* format = book_->format_for(style);
            // The library leaves out an empty text without a format.
            wrote = !scratch_.empty() || format != nullptr;
            error = worksheet_write_string(sheet_, r, c, scratch_.c_str(), format);
            break;
        }
        case Kind::kNumber:
            error = worksheet_write_number(sheet_, r, c, cell.number, book_->format_for(style));
            break;
        case Kind::kFormulaNumber:
            scratch_.assign(cell.value);
            error = worksheet_write_formula_num(sheet_, r, c, scratch_.c_str(),
                                                book_->format_for(style), cell.number);
            break;
        case Kind::kFormulaText: {
            scratch_.assign(cell.value);
            const std::string value(cell.shown);
            error = worksheet_write_formula_str(sheet_, r, c, scratch_.c_str(),
                                                book_->format_for(style), value.c_str());
            break;
        }
        case Kind::kInternalLink:
        case Kind::kWebLink: {
            status = prepare_text(cell.shown, &scratch_);
            std::string url =
                (cell.kind == Kind::kInternalLink ? "internal:" : "") + std::string(cell.value);
            Style plain_link;
            plain_link.hyperlink = true;
            lxw_format* format = style == plain_link ? nullptr : book_->format_for(style);
            error = worksheet_write_url_opt(sheet_, r, c, url.c_str(), format, scratch_.c_str(),
                                            nullptr);
            break;
        }
        case Kind::kBlank:
            wrote = !style.is_plain();
            if (wrote) error = worksheet_write_blank(sheet_, r, c, book_->format_for(style));
            break;
    }
    if (error != LXW_NO_ERROR) return WriteStatus::kOutOfRange;
    if (wrote) library_row_ = row;
    // Cells reach the library row by row, top to bottom, so a new row number
    // is a new row element in the sheet's part.
    if (wrote && row != last_emitted_row_) {
        // The library has just written the row before to its spill file.
        book_->after_row_written(sheet_->file);
        ++rows_emitted_;
        last_emitted_row_ = row;
    }
    return status;
}

bool Sheet::emit_runs(uint32_t row, uint16_t col, const CellView& cell, bool to_writer) {
    std::string_view text = cell.value;
    if (!is_valid_utf8(text) || prepare_text(text, &scratch_) != WriteStatus::kOk) return false;
    // Neighbouring runs of one kind are one piece; the library takes no empty
    // piece and no string of fewer than two.
    struct Piece {
        size_t begin, end;
        bool marked;
    };
    std::vector<Piece> pieces;
    size_t at = 0;
    for (const TextRun& run : *cell.runs) {
        size_t end = std::min(run.end, text.size());
        if (end <= at) continue;
        if (!pieces.empty() && pieces.back().marked == run.marked) {
            pieces.back().end = end;
        } else {
            pieces.push_back({at, end, run.marked});
        }
        at = end;
    }
    if (at != text.size() || pieces.size() < 2) return false;
    // A run that ends inside a character cannot be marked: the cell is
    // written plain rather than with a character split in two.
    for (const Piece& piece : pieces) {
        if (piece.end < text.size() && utf8_sequence_length(text, piece.end) == 0) return false;
    }

    // Unmarked pieces keep the cell's own font: the first piece takes it from
    // the cell; later ones name it, or the default font when the cell has
    // none of its own.
    Style own;
    own.font_size = cell.style.font_size;
    own.bold = cell.style.bold;
    own.underline = cell.style.underline;
    own.font_color = cell.style.font_color;
    Style marked;
    marked.font_size = cell.marked->font_size;
    marked.bold = cell.marked->bold;
    marked.underline = cell.marked->underline;
    marked.font_color = cell.marked->font_color;
    lxw_format* own_font = book_->format_for(own);
    lxw_format* marked_font = book_->format_for(marked);

    fragments_.resize(pieces.size());
    if (to_writer) {
        std::vector<RichPiece> rich(pieces.size());
        for (size_t k = 0; k < pieces.size(); ++k) {
            prepare_piece(text, pieces[k].begin, pieces[k].end, &fragments_[k]);
            rich[k] = {pieces[k].marked ? marked_font : own_font, fragments_[k]};
        }
        lxw_format* format = book_->format_for(cell.style);
        own_row(row);
        return row_writer_->rich_string(col - 1, rich, format);
    }
    std::vector<lxw_rich_string_tuple> tuples(pieces.size());
    std::vector<lxw_rich_string_tuple*> list;
    for (size_t k = 0; k < pieces.size(); ++k) {
        prepare_piece(text, pieces[k].begin, pieces[k].end, &fragments_[k]);
        tuples[k].format = pieces[k].marked ? marked_font : own_font;
        tuples[k].string = fragments_[k].data();
        list.push_back(&tuples[k]);
    }
    list.push_back(nullptr);
    // Too long a string of runs for the library (its limit counts their
    // markup too) is written as a plain text.
    return worksheet_write_rich_string(sheet_, row - 1, col - 1, list.data(),
                                       book_->format_for(cell.style)) == LXW_NO_ERROR;
}

WriteStatus Sheet::emit_own(uint32_t row, uint16_t col, const CellView& cell) {
    // As emit() does through the library: the same formats asked for in the
    // same order, the same cells left out.
    const Style& style = cell.style;
    WriteStatus status = WriteStatus::kOk;
    switch (cell.kind) {
        case Kind::kMarkedText:
            if (emit_runs(row, col, cell, true)) break;
            [[fallthrough]];
        case Kind::kText: {
            status = prepare_text(cell.value, &scratch_);
            lxw_format* format = book_->format_for(style);
            if (scratch_.empty() && format == nullptr) break;
            own_row(row);
            if (!row_writer_->string(col - 1, scratch_, format)) return WriteStatus::kOutOfRange;
            break;
        }
        case Kind::kNumber: {
            lxw_format* format = book_->format_for(style);
            own_row(row);
            row_writer_->number(col - 1, cell.number, format);
            break;
        }
        case Kind::kFormulaNumber: {
            lxw_format* format = book_->format_for(style);
            own_row(row);
            row_writer_->formula_number(col - 1, cell.value, format, cell.number);
            break;
        }
        case Kind::kFormulaText: {
            lxw_format* format = book_->format_for(style);
            own_row(row);
            row_writer_->formula_string(col - 1, cell.value, format, cell.shown);
            break;
        }
        case Kind::kBlank:
            if (style.is_plain()) break;
            {
                lxw_format* format = book_->format_for(style);
                own_row(row);
                row_writer_->blank(col - 1, format);
            }
            break;
        case Kind::kInternalLink:
        case Kind::kWebLink:
            break;  // emit() gives links to the library
    }
    return status;
}

void Sheet::own_row(uint32_t row) {
    if (row_writer_->holding() && row_writer_->row() == row - 1) return;
    row_writer_->write(&rows_out_);
    if (library_row_ != 0) {
        // The row the library holds ends here, as the library ends it when
        // a later row begins.
        write_out_rows();
        lxw_worksheet_write_single_row(sheet_);
        library_row_ = 0;
    }
    row_writer_->start(row - 1);
    constexpr size_t kRowsOutChunk = 1 << 16;
    if (rows_out_.size() >= kRowsOutChunk) write_out_rows();
    if (row != last_emitted_row_) {
        book_->after_row_written(sheet_->file);
        ++rows_emitted_;
        last_emitted_row_ = row;
    }
}

void Sheet::leave_row_to_library(uint32_t row) {
    if (row_writer_->holding() && row_writer_->row() == row - 1) {
        row_writer_->hand_over();
        library_row_ = row;
    } else {
        row_writer_->write(&rows_out_);
    }
    write_out_rows();
}

void Sheet::write_out_rows() {
    if (rows_out_.empty()) return;
    // A failed write shows in the file's error flag, which the workbook reads.
    (void)std::fwrite(rows_out_.data(), 1, rows_out_.size(), sheet_->file);
    rows_out_.clear();
}

void Sheet::start_writing_rows() {
    if (!RowWriter::fits(sheet_)) return;
    if (!row_writer_) row_writer_ = std::make_unique<RowWriter>(sheet_);
    writing_rows_ = true;
}

void Sheet::stop_writing_rows() {
    if (!writing_rows_) return;
    writing_rows_ = false;
    // The row held goes to the library, which writes it when the sheet's
    // next row begins or, at the latest, as the workbook is saved.
    if (row_writer_->holding()) {
        library_row_ = row_writer_->row() + 1;
        row_writer_->hand_over();
    }
    write_out_rows();
    // Most sheets are done with by now; a workbook may have thousands.
    row_writer_->release();
    rows_out_ = {};
}

WriteStatus Sheet::text(uint32_t row, uint16_t col, std::string_view text, const Style& style) {
    return put(row, col, {Kind::kText, text, {}, 0, style});
}

WriteStatus Sheet::marked_text(uint32_t row, uint16_t col, std::string_view text,
                               const std::vector<TextRun>& runs, const Style& style,
                               const Style& marked) {
    return put(row, col, {Kind::kMarkedText, text, {}, 0, style, &runs, &marked});
}

WriteStatus Sheet::number(uint32_t row, uint16_t col, double value, const Style& style) {
    return put(row, col, {Kind::kNumber, {}, {}, value, style});
}

WriteStatus Sheet::formula_number(uint32_t row, uint16_t col, std::string_view formula,
                                  double value, const Style& style) {
    return put(row, col, {Kind::kFormulaNumber, formula, {}, value, style});
}

WriteStatus Sheet::formula_text(uint32_t row, uint16_t col, std::string_view formula,
                                std::string_view value, const Style& style) {
    return put(row, col, {Kind::kFormulaText, formula, value, 0, style});
}

WriteStatus Sheet::internal_link(uint32_t row, uint16_t col, std::string_view location,
                                 std::string_view shown, const Style& style) {
    return put(row, col, {Kind::kInternalLink, location, shown, 0, style});
}

WriteStatus Sheet::web_link(uint32_t row, uint16_t col, std::string_view url,
                            std::string_view shown, const Style& style) {
    return put(row, col, {Kind::kWebLink, url, shown, 0, style});
}

WriteStatus Sheet::blank(uint32_t row, uint16_t col, const Style& style) {
    return put(row, col, {Kind::kBlank, {}, {}, 0, style});
}

void Sheet::set_column_width(uint16_t col, double width) {
    if (sheet_ != nullptr) worksheet_set_column(sheet_, col - 1, col - 1, width, nullptr);
}

void Sheet::set_autofilter(uint32_t first_row, uint16_t first_col, uint32_t last_row,
                           uint16_t last_col) {
    if (mode_ == SheetMode::kBuffered) {
        filters_.push_back({first_row, last_row, first_col, last_col});
    } else if (sheet_ != nullptr) {
        worksheet_autofilter(sheet_, first_row - 1, first_col - 1, last_row - 1, last_col - 1);
    }
}

void Sheet::freeze_panes(uint32_t row, uint16_t col) {
    if (sheet_ != nullptr) worksheet_freeze_panes(sheet_, row - 1, col - 1);
}

void Sheet::hide_gridlines() {
    if (sheet_ != nullptr) worksheet_gridlines(sheet_, LXW_HIDE_ALL_GRIDLINES);
}

void Sheet::set_page_layout(const PageLayout& layout) {
    if (sheet_ == nullptr) return;
    constexpr uint8_t kA3 = 8, kA4 = 9;
    worksheet_set_paper(sheet_, layout.paper == Paper::kA3 ? kA3 : kA4);
    if (layout.landscape) worksheet_set_landscape(sheet_);
    // Negative: the top and bottom margins stay.
    if (layout.narrow_margins) worksheet_set_margins(sheet_, 0.25, 0.25, -1, -1);
    if (layout.pages_wide > 0) worksheet_fit_to_pages(sheet_, layout.pages_wide, 0);
    if (layout.last_printed_col > 0 || layout.last_printed_row > 0) {
        // Every row or every column: the library then names the area by the
        // other alone ($A:$L, $1:$5).
        const lxw_row_t last_row =
            layout.last_printed_row > 0 ? layout.last_printed_row - 1 : LXW_ROW_MAX - 1;
        const lxw_col_t last_col =
            layout.last_printed_col > 0 ? layout.last_printed_col - 1 : LXW_COL_MAX - 1;
        worksheet_print_area(sheet_, 0, 0, last_row, last_col);
    }
    if (layout.repeat_first_row > 0) {
        worksheet_repeat_rows(sheet_, layout.repeat_first_row - 1, layout.repeat_last_row - 1);
    }
    // &A: the sheet's title, &P: the page, &N: the pages; left and right.
    if (layout.numbered_footer) worksheet_set_footer(sheet_, "&L&A&R&P / &N");
    if (layout.print_gridlines) worksheet_gridlines(sheet_, LXW_SHOW_ALL_GRIDLINES);
}

WriteStatus Sheet::set_row_outline(uint32_t row, const RowOutline& outline) {
    if (row < 1 || row > kMaxRows) return WriteStatus::kOutOfRange;
    if (mode_ == SheetMode::kBuffered) {
        pending_outlines_[row] = outline;
        return WriteStatus::kOk;
    }
    if (row < last_row_) return WriteStatus::kOutOfRange;
    last_row_ = row;
    return emit_outline(row, outline);
}

WriteStatus Sheet::emit_outline(uint32_t row, const RowOutline& outline) {
    if (sheet_ == nullptr) return WriteStatus::kOk;
    book_->rows_from(*this);
    if (writing_rows_ && row != library_row_) {
        own_row(row);
        row_writer_->outline(outline.level, outline.hidden, outline.collapsed);
        return WriteStatus::kOk;
    }
    if (writing_rows_) leave_row_to_library(row);
    lxw_row_col_options options{outline.hidden, outline.level, outline.collapsed};
    if (worksheet_set_row_opt(sheet_, row - 1, LXW_DEF_ROW_HEIGHT, nullptr, &options) !=
        LXW_NO_ERROR) {
        return WriteStatus::kOutOfRange;
    }
    library_row_ = row;
    // The library now writes a row element here, with or without cells.
    if (row != last_emitted_row_) {
        book_->after_row_written(sheet_->file);
        ++rows_emitted_;
        last_emitted_row_ = row;
    }
    return WriteStatus::kOk;
}

void Sheet::set_outline_summary(OutlineSummary where) {
    if (sheet_ == nullptr) return;
    // Outline symbols shown, summary columns right of their groups, and no
    // outline styles that would change the cells' looks.
    worksheet_outline_settings(sheet_, LXW_TRUE, where == OutlineSummary::kBelow, LXW_TRUE,
                               LXW_FALSE);
}

void Sheet::highlight_value(uint32_t first_row, uint16_t first_col, uint32_t last_row,
                            uint16_t last_col, std::string_view value, const Style& look) {
    if (sheet_ == nullptr || last_row < first_row || last_col < first_col) return;
    // A text compared as a formula does it: in double quotes, each one inside doubled.
    std::string quoted = "\"";
    for (char ch : value) quoted.append(ch == '"' ? 2 : 1, ch);
    quoted += '"';
    lxw_conditional_format rule{};
    rule.type = LXW_CONDITIONAL_TYPE_CELL;
    rule.criteria = LXW_CONDITIONAL_CRITERIA_EQUAL_TO;
    rule.value_string = quoted.data();
    rule.format = book_->format_for(look);
    worksheet_conditional_format_range(sheet_, first_row - 1, first_col - 1, last_row - 1,
                                       last_col - 1, &rule);
}

void Sheet::frame(uint32_t first_row, uint16_t first_col, uint32_t last_row, uint16_t last_col,
                  BorderSide side) {
    if (mode_ != SheetMode::kBuffered) return;
    for (uint32_t r = first_row; r <= last_row; ++r) {
        for (uint16_t c = first_col; c <= last_col; ++c) {
            Style& style = pending_[{r, c}].style;
            style.left = style.right = style.top = style.bottom = side;
        }
    }
}

void Sheet::flush() {
    if (mode_ != SheetMode::kBuffered || sheet_ == nullptr) return;
    for (const Filter& f : filters_) {
        worksheet_autofilter(sheet_, f.first_row - 1, f.first_col - 1, f.last_row - 1,
                             f.last_col - 1);
    }
    // Rows reach the library top to bottom, each row's outline before its cells.
    auto outline = pending_outlines_.begin();
    for (const auto& [position, cell] : pending_) {
        for (; outline != pending_outlines_.end() && outline->first <= position.first; ++outline) {
            emit_outline(outline->first, outline->second);
        }
        emit(position.first, position.second,
             CellView{cell.kind, cell.value, cell.shown, cell.number, cell.style,
                      cell.marks ? &cell.marks->runs : nullptr,
                      cell.marks ? &cell.marks->look : nullptr});
    }
    for (; outline != pending_outlines_.end(); ++outline) {
        emit_outline(outline->first, outline->second);
    }
    pending_.clear();
    pending_outlines_.clear();
}

}  // namespace vantrel
