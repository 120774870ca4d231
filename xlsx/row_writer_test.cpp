// Tests of the row writer against the library itself: the same rows written
// through libxlsxwriter into one workbook and through the writer into
// another come out byte for byte the same, with the same style indices,
// bounds and outline depth; and a row handed over is written by the library
// as it would have written it.
#include "xlsx/row_writer.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// One call on a row; `format` indexes the workbook's formats (0: none).
struct Call {
    enum What { kOutline, kNumber, kString, kRich, kFormulaNumber, kFormulaString, kBlank };
    explicit Call(What w, uint16_t c = 0, int f = 0) : what(w), col(c), format(f) {}
    What what;
    uint16_t col = 0;
    int format = 0;
    std::string text;  // string, formula
    double number = 0;
    std::string value;                                // formula's text value
    std::vector<std::pair<int, std::string>> pieces;  // (font format, text)
    uint8_t level = 0;
    bool hidden = false, collapsed = false;
};

Call outline(uint8_t level, bool hidden, bool collapsed) {
    Call c(Call::kOutline);
    c.level = level;
    c.hidden = hidden;
    c.collapsed = collapsed;
    return c;
}
Call number(uint16_t col, double value, int format = 0) {
    Call c(Call::kNumber, col, format);
    c.number = value;
    return c;
}
Call string(uint16_t col, std::string text, int format = 0) {
    Call c(Call::kString, col, format);
    c.text = std::move(text);
    return c;
}
Call rich(uint16_t col, std::vector<std::pair<int, std::string>> pieces, int format = 0) {
    Call c(Call::kRich, col, format);
    c.pieces = std::move(pieces);
    return c;
}
Call formula(uint16_t col, std::string formula, double value, int format = 0) {
    Call c(Call::kFormulaNumber, col, format);
    c.text = std::move(formula);
    c.number = value;
    return c;
}
Call formula_text(uint16_t col, std::string formula, std::string value, int format = 0) {
    Call c(Call::kFormulaString, col, format);
    c.text = std::move(formula);
    c.value = std::move(value);
    return c;
}
Call blank(uint16_t col, int format) { return Call(Call::kBlank, col, format); }

// A workbook in constant-memory mode with one sheet and the same formats,
// made in the same order, as every other.
struct Book {
    lxw_workbook* book;
    lxw_worksheet* sheet;
    std::vector<lxw_format*> formats{nullptr};
    long read = 0;  // how much of the sheet's file has been taken

    Book() {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        book = workbook_new_opt("never-saved.xlsx", &options);
        sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* f = workbook_add_format(book);  // 1: a fill and bold
        format_set_bold(f);
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, 0xE4DFEC);
        formats.push_back(f);
        f = workbook_add_format(book);  // 2: a number format
        format_set_num_format(f, "0000");
        formats.push_back(f);
        f = workbook_add_format(book);  // 3: the font of marked characters
        format_set_font_color(f, 0xC00000);
        format_set_bold(f);
        format_set_underline(f, LXW_UNDERLINE_SINGLE);
        formats.push_back(f);
        f = workbook_add_format(book);  // 4: the default look, set explicitly
        format_set_font_size(f, 11);
        formats.push_back(f);
        f = workbook_add_format(book);  // 5: a larger font, italic
        format_set_font_size(f, 14);
        format_set_italic(f);
        formats.push_back(f);
    }
    ~Book() { lxw_workbook_free(book); }

    // What the library wrote to the sheet's file since last asked.
    std::string written() {
        std::fflush(sheet->file);
        std::fseek(sheet->file, read, SEEK_SET);
        std::string bytes;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, sheet->file)) > 0) bytes.append(chunk, n);
        read += static_cast<long>(bytes.size());
        std::fseek(sheet->file, 0, SEEK_END);
        return bytes;
    }

    // The calls made to the library; its return values as they come.
    std::vector<lxw_error> call_library(uint32_t row, const std::vector<Call>& calls) {
        std::vector<lxw_error> results;
        for (const Call& c : calls) {
            lxw_format* f = formats[c.format];
            switch (c.what) {
                case Call::kOutline: {
                    lxw_row_col_options o{c.hidden, c.level, c.collapsed};
                    results.push_back(
                        worksheet_set_row_opt(sheet, row, LXW_DEF_ROW_HEIGHT, nullptr, &o));
                    break;
                }
                case Call::kNumber:
                    results.push_back(worksheet_write_number(sheet, row, c.col, c.number, f));
                    break;
                case Call::kString:
                    results.push_back(worksheet_write_string(sheet, row, c.col, c.text.c_str(), f));
                    break;
                case Call::kRich: {
                    std::vector<lxw_rich_string_tuple> tuples(c.pieces.size());
                    std::vector<lxw_rich_string_tuple*> list;
                    for (size_t k = 0; k < c.pieces.size(); ++k) {
                        tuples[k].format = formats[c.pieces[k].first];
                        tuples[k].string = const_cast<char*>(c.pieces[k].second.c_str());
                        list.push_back(&tuples[k]);
                    }
                    list.push_back(nullptr);
                    results.push_back(
                        worksheet_write_rich_string(sheet, row, c.col, list.data(), f));
                    break;
                }
                case Call::kFormulaNumber:
                    results.push_back(worksheet_write_formula_num(sheet, row, c.col, c.text.c_str(),
                                                                  f, c.number));
                    break;
                case Call::kFormulaString:
                    results.push_back(worksheet_write_formula_str(sheet, row, c.col, c.text.c_str(),
                                                                  f, c.value.c_str()));
                    break;
                case Call::kBlank:
                    results.push_back(worksheet_write_blank(sheet, row, c.col, f));
                    break;
            }
        }
        return results;
    }

    // The same calls to the writer; a refusal as the library's error.
    std::vector<lxw_error> call_writer(RowWriter& w, const std::vector<Call>& calls) {
        std::vector<lxw_error> results;
        auto outcome = [](bool ok) {
            return ok ? LXW_NO_ERROR : LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
        };
        for (const Call& c : calls) {
            lxw_format* f = formats[c.format];
            switch (c.what) {
                case Call::kOutline:
                    w.outline(c.level, c.hidden, c.collapsed);
                    results.push_back(LXW_NO_ERROR);
                    break;
                case Call::kNumber:
                    w.number(c.col, c.number, f);
                    results.push_back(LXW_NO_ERROR);
                    break;
                case Call::kString:
                    results.push_back(outcome(w.string(c.col, c.text, f)));
                    break;
                case Call::kRich: {
                    std::vector<RichPiece> pieces;
                    for (const auto& [font, text] : c.pieces)
                        pieces.push_back({formats[font], text});
                    results.push_back(outcome(w.rich_string(c.col, pieces, f)));
                    break;
                }
                case Call::kFormulaNumber:
                    w.formula_number(c.col, c.text, f, c.number);
                    results.push_back(LXW_NO_ERROR);
                    break;
                case Call::kFormulaString:
                    w.formula_string(c.col, c.text, f, c.value);
                    results.push_back(LXW_NO_ERROR);
                    break;
                case Call::kBlank:
                    w.blank(c.col, f);
                    results.push_back(LXW_NO_ERROR);
                    break;
            }
        }
        return results;
    }
};

const std::vector<std::vector<Call>>& rows_of_every_kind() {
    static const std::vector<std::vector<Call>> rows = {
        // Plain text, a styled number, a styled blank, blanks kept at either end.
        {string(0, "hello"), number(1, 42, 2), blank(2, 1), string(3, " lead"),
         string(4, "trail ")},
        // XML's escapes and the controls the library escapes (CR too, TAB and LF not).
        {string(0, "a<b>&\"c'"), string(1, "\x01x\x1f\x0b\x0c\r"), string(2, "\tTAB"),
         string(3, "\rCR at the start"), string(4, "LF at the end\n"),
         string(5, "_x0041_ as given")},
        // Numbers as "%.16G" prints them.
        {number(0, 0), number(1, -0.0), number(2, 1.5), number(3, 1e20),
         number(4, -123456789012345.0), number(5, 0.1), number(6, 1e-7),
         number(7, 12345678901234567.0), number(8, 999999999999999.0), number(9, 1e15),
         number(10, -2.5e-300), number(11, std::nan("")), number(12, INFINITY)},
        // Formulas with their values: numbers and texts, escaped.
        {formula(0, "=SUM(A1:A3)", 6, 1), formula(1, "A1<B1&C1", 0.25), formula(2, "==1", 1),
         formula_text(3, "=IF(A1>0,\"x&y\",\"\")", "x&y<z>", 2), formula_text(4, "=\"\"", "")},
        // Strings of runs: unmarked pieces in the cell's font, then the default's; blanks
        // kept; controls escaped over the whole; a run of the cell's style and another font.
        {rich(8, {{0, "abc "}, {3, "DEF"}, {0, " ghi"}}, 1),
         rich(9, {{3, "\x01start"}, {0, "end\r"}}),
         rich(10, {{5, "a<b"}, {3, "&c>"}, {5, "\t"}}, 2),
         rich(11, {{0, "plain"}, {3, "\x7f\xe3\x81\x82"}})},
        // Outlines: hidden in a group, the summary row of a collapsed one, a row with
        // nothing but its outline, a level beyond seven.
        {outline(1, true, false), number(0, 7), string(3, "x")},
        {outline(0, false, true), blank(6, 1)},
        {outline(2, true, false)},
        {outline(9, true, true), string(2, "deep")},
        // Columns out of order, one written twice (the last stays), a wide column.
        {string(4, "E"), number(1, 2), string(4, "E again", 1), blank(0, 1), string(16383, "XFD")},
        // An empty text: a blank with a format, nothing without; the default look
        // set explicitly has no style index.
        {string(0, "", 1), string(1, ""), string(2, "default look", 4), blank(3, 4)},
        // Texts at the library's limit and beyond it, a string of runs beyond it.
        {string(0, std::string(32767, 'x')), string(1, std::string(32768, 'y')),
         rich(2, {{0, std::string(20000, 'a')}, {3, std::string(20000, 'b')}}),
         string(3, std::string(16000, '&') + "\xe3\x81\x82")},
    };
    return rows;
}

TEST(RowWriter, WritesEveryKindOfRowAsTheLibraryDoes) {
    Book library, ours;
    RowWriter writer(ours.sheet);
    const auto& rows = rows_of_every_kind();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows apart, as a sheet's folded rows may be.
        const uint32_t row = static_cast<uint32_t>(i * 3 + 1);
        const std::vector<lxw_error> expected = library.call_library(row, rows[i]);
        lxw_worksheet_write_single_row(library.sheet);
        writer.start(row);
        EXPECT_EQ(ours.call_writer(writer, rows[i]), expected) << "row " << row;
        std::string bytes;
        writer.write(&bytes);
        EXPECT_FALSE(bytes.empty()) << "row " << row;
        EXPECT_EQ(bytes, library.written()) << "row " << row;
        EXPECT_FALSE(writer.holding());
    }
    // Style indices given in the same order; the same bounds and outline depth.
    for (size_t f = 1; f < library.formats.size(); ++f) {
        EXPECT_EQ(ours.formats[f]->xf_index, library.formats[f]->xf_index) << "format " << f;
    }
    EXPECT_EQ(ours.sheet->dim_rowmin, library.sheet->dim_rowmin);
    EXPECT_EQ(ours.sheet->dim_rowmax, library.sheet->dim_rowmax);
    EXPECT_EQ(ours.sheet->dim_colmin, library.sheet->dim_colmin);
    EXPECT_EQ(ours.sheet->dim_colmax, library.sheet->dim_colmax);
    EXPECT_EQ(ours.sheet->outline_row_level, library.sheet->outline_row_level);
}

TEST(RowWriter, RowHandedOverIsTheLibrarysOwn) {
    // A row the library held from the start, and the same row held by the
    // writer and handed over, end up as the same bytes and indices.
    const auto& rows = rows_of_every_kind();
    std::vector<Call> row = rows[4];  // strings of runs
    for (const Call& c : rows[0]) row.push_back(c);
    row.insert(row.begin(), outline(1, true, false));
    Book library, ours;
    library.call_library(5, row);
    lxw_worksheet_write_single_row(library.sheet);
    RowWriter writer(ours.sheet);
    writer.start(5);
    ours.call_writer(writer, row);
    writer.hand_over();
    EXPECT_FALSE(writer.holding());
    lxw_worksheet_write_single_row(ours.sheet);
    EXPECT_EQ(ours.written(), library.written());
    for (size_t f = 1; f < library.formats.size(); ++f) {
        EXPECT_EQ(ours.formats[f]->xf_index, library.formats[f]->xf_index) << "format " << f;
    }
}

}  // namespace
}  // namespace vantrel
