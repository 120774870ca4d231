// The library's row and cell markup, written by hand: the library's own
// writers print straight into its file, so no function of it gives these
// bytes for a buffer. What it does make apart (the font of a piece of a
// string of runs, style indices, a number other than a small integer) is
// asked of it.
#include "xlsx/row_writer.h"

#include <xlsxwriter.h>
#include <xlsxwriter/xmlwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vantrel {
namespace {

// The library's limit on a cell's text, in code points (worksheet.c keeps
// it to itself).
constexpr size_t kLibraryTextMax = 32767;

// What the library does to a byte of a cell's text: XML's escapes for
// "&", "<" and ">" (lxw_escape_data) and "_xHHHH_" for the C0 controls but
// TAB and LF (lxw_escape_control_characters). 0: kept as it is.
enum : uint8_t { kKeep, kAmp, kLt, kGt, kControl };
struct ByteClasses {
    uint8_t of[256] = {};
    constexpr ByteClasses() {
        for (int b = 1; b < 0x20; ++b) of[b] = (b == '\t' || b == '\n') ? kKeep : kControl;
        of[static_cast<uint8_t>('&')] = kAmp;
        of[static_cast<uint8_t>('<')] = kLt;
        of[static_cast<uint8_t>('>')] = kGt;
    }
};
constexpr ByteClasses kClasses;

// Appends `text` escaped as above; returns how many controls it escaped.
size_t append_escaped(std::string_view text, std::string* out) {
    size_t controls = 0;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t cls = kClasses.of[static_cast<uint8_t>(text[i])];
        if (cls == kKeep) continue;
        out->append(text.data() + from, i - from);
        from = i + 1;
        switch (cls) {
            case kAmp:
                out->append("&amp;");
                break;
            case kLt:
                out->append("&lt;");
                break;
            case kGt:
                out->append("&gt;");
                break;
            default: {
                static constexpr char kHex[] = "0123456789ABCDEF";
                const uint8_t b = static_cast<uint8_t>(text[i]);
                const char escape[] = {'_', 'x', '0', '0', kHex[b >> 4], kHex[b & 15], '_'};
                out->append(escape, sizeof escape);
                ++controls;
            }
        }
    }
    out->append(text.data() + from, text.size() - from);
    return controls;
}

// XML's escapes alone, as the library writes a formula and its text value.
void append_xml_escaped(std::string_view text, std::string* out) {
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* escape = text[i] == '&'   ? "&amp;"
                             : text[i] == '<' ? "&lt;"
                             : text[i] == '>' ? "&gt;"
                                              : nullptr;
        if (escape == nullptr) continue;
        out->append(text.data() + from, i - from);
        out->append(escape);
        from = i + 1;
    }
    out->append(text.data() + from, text.size() - from);
}

void append_uint(uint64_t value, std::string* out) {
    char digits[20];
    size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) out->push_back(digits[--n]);
}

// A number as the library prints it, "%.16G": an integer below 10^15 is its
// digits; any other as the library's own C code prints it, which may differ
// from this file's C library (on Windows, the exponent's digits).
void append_number(double value, std::string* out) {
    if (value == std::floor(value) && std::fabs(value) < 1e15 &&
        !(value == 0 && std::signbit(value))) {
        if (value < 0) out->push_back('-');
        append_uint(static_cast<uint64_t>(std::fabs(value)), out);
        return;
    }
    xml_attribute* printed = lxw_new_attribute_dbl("v", value);
    if (printed == nullptr) throw std::bad_alloc();
    out->append(printed->value);
    std::free(printed);
}

// The cell's name, as lxw_rowcol_to_cell gives it: "A1".
void append_cell_name(uint32_t row, uint16_t col, std::string* out) {
    char letters[4];
    size_t n = 0;
    for (uint32_t c = col + 1u; c != 0; c = (c - 1) / 26)
        letters[n++] = static_cast<char>('A' + (c - 1) % 26);
    while (n > 0) out->push_back(letters[--n]);
    append_uint(uint64_t{row} + 1, out);
}

// isspace in the C locale, where the library tests a text's ends.
bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text up to its first NUL: what the library reads of a C string.
std::string_view c_string(std::string_view text) {
    const void* nul = std::memchr(text.data(), 0, text.size());
    return nul == nullptr ? text : text.substr(0, static_cast<const char*>(nul) - text.data());
}

size_t code_points(std::string_view text) {
    size_t n = 0;
    for (char ch : text) n += (static_cast<uint8_t>(ch) & 0xC0) != 0x80;
    return n;
}

}  // namespace

RowWriter::RowWriter(lxw_worksheet* sheet) : sheet_(sheet) {}

RowWriter::~RowWriter() = default;

bool RowWriter::fits(const lxw_worksheet* sheet) {
    return sheet != nullptr && sheet->optimize && sheet->default_row_height == LXW_DEF_ROW_HEIGHT &&
           sheet->excel_version != 2010;
}

void RowWriter::start(uint32_t row) {
    holding_ = true;
    row_ = row;
    outlined_ = hidden_ = collapsed_ = false;
    level_ = 0;
    count_ = 0;
    piece_count_ = 0;
}

void RowWriter::note_bounds(uint16_t col) {
    // _check_dimensions: the sheet's bounds grow to take the cell.
    sheet_->dim_rowmin = std::min<lxw_row_t>(sheet_->dim_rowmin, row_);
    sheet_->dim_rowmax = std::max<lxw_row_t>(sheet_->dim_rowmax, row_);
    sheet_->dim_colmin = std::min<lxw_col_t>(sheet_->dim_colmin, col);
    sheet_->dim_colmax = std::max<lxw_col_t>(sheet_->dim_colmax, col);
}

RowWriter::Held& RowWriter::add(uint16_t col, Kind kind, lxw_format* format) {
    if (count_ == cells_.size()) cells_.emplace_back();
    Held& cell = cells_[count_++];
    cell.col = col;
    cell.kind = kind;
    cell.format = format;
    cell.number = 0;
    return cell;
}

void RowWriter::outline(uint8_t level, bool hidden, bool collapsed) {
    // worksheet_set_row_opt: the bounds take the row at the first column
    // written so far (or A), the level is at most 7, and the sheet's
    // outline is as deep as its deepest row.
    note_bounds(sheet_->dim_colmin != LXW_COL_MAX ? sheet_->dim_colmin : 0);
    level = std::min<uint8_t>(level, 7);
    sheet_->outline_row_level = std::max(sheet_->outline_row_level, level);
    outlined_ = true;
    level_ = level;
    hidden_ = hidden;
    collapsed_ = collapsed;
}

void RowWriter::number(uint16_t col, double value, lxw_format* format) {
    note_bounds(col);
    add(col, Kind::kNumber, format).number = value;
}

bool RowWriter::string(uint16_t col, std::string_view text, lxw_format* format) {
    text = c_string(text);
    if (text.empty()) {
        if (format != nullptr) blank(col, format);
        return true;
    }
    note_bounds(col);
    if (code_points(text) > kLibraryTextMax) return false;
    add(col, Kind::kString, format).text.assign(text);
    return true;
}

const std::string* RowWriter::rich_font(lxw_format* font) {
    auto found = fonts_.find(font);
    if (found != fonts_.end()) return &found->second;
    std::string bytes;
    // The library writes a font's markup only to a file.
    lxw_styles* styles = lxw_styles_new();
    FILE* file = lxw_tmpfile(sheet_->tmpdir);
    lxw_format* plain = font == nullptr ? lxw_format_new() : nullptr;
    if (styles != nullptr && file != nullptr && (font != nullptr || plain != nullptr)) {
        styles->file = file;
        lxw_styles_write_rich_font(styles, font != nullptr ? font : plain);
        std::fflush(file);
        long size = std::ftell(file);
        std::rewind(file);
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
        styles->file = nullptr;
    }
    if (plain != nullptr) lxw_format_free(plain);
    if (styles != nullptr) lxw_styles_free(styles);
    if (file != nullptr) std::fclose(file);
    // Where it could not (no file to be had), the library would refuse the
    // string of runs too.
    if (bytes.empty()) return nullptr;
    return &fonts_.emplace(font, std::move(bytes)).first->second;
}

bool RowWriter::rich_string(uint16_t col, const std::vector<RichPiece>& pieces,
                            lxw_format* format) {
    note_bounds(col);
    Held& cell = add(col, Kind::kRich, format);
    // Each piece as the library marks it up: <r>, its font (none for the
    // first piece in the cell's own), <t> kept with its blanks where it
    // begins or ends with one, the text; controls escaped last, over the
    // whole, and the limit counted before.
    std::string& markup = cell.text;
    markup.clear();
    size_t controls = 0;
    cell.first_piece = piece_count_;
    cell.piece_count = pieces.size();
    for (size_t k = 0; k < pieces.size(); ++k) {
        const std::string_view text = c_string(pieces[k].text);
        markup.append("<r>");
        if (pieces[k].font != nullptr || k > 0) {
            const std::string* font = rich_font(pieces[k].font);
            if (font == nullptr) {
                --count_;
                piece_count_ = cell.first_piece;
                return false;
            }
            markup.append(*font);
        }
        const bool keep_blanks =
            !text.empty() && (is_c_space(text.front()) || is_c_space(text.back()));
        markup.append(keep_blanks ? "<t xml:space=\"preserve\">" : "<t>");
        controls += append_escaped(text, &markup);
        markup.append("</t></r>");
        if (piece_count_ == pieces_.size()) pieces_.emplace_back();
        HeldPiece& held = pieces_[piece_count_++];
        held.font = pieces[k].font;
        held.text.assign(text);
    }
    // An escape is seven code points for the control's one.
    if (code_points(markup) - 6 * controls > kLibraryTextMax) {
        --count_;
        piece_count_ = cell.first_piece;
        return false;
    }
    return true;
}

void RowWriter::formula_number(uint16_t col, std::string_view formula, lxw_format* format,
                               double value) {
    note_bounds(col);
    Held& cell = add(col, Kind::kFormulaNumber, format);
    cell.text.assign(c_string(formula));
    cell.number = value;
}

void RowWriter::formula_string(uint16_t col, std::string_view formula, lxw_format* format,
                               std::string_view value) {
    note_bounds(col);
    Held& cell = add(col, Kind::kFormulaString, format);
    cell.text.assign(c_string(formula));
    cell.value.assign(c_string(value));
}

void RowWriter::blank(uint16_t col, lxw_format* format) {
    if (format == nullptr) return;  // the library ignores it
    note_bounds(col);
    add(col, Kind::kBlank, format);
}

void RowWriter::append_cell(const Held& cell, std::string* out) {
    // _write_cell: the cell's format, else its column's, gives the style.
    lxw_format* format = cell.format;
    if (format == nullptr && cell.col < sheet_->col_formats_max)
        format = sheet_->col_formats[cell.col];
    const int32_t style = format != nullptr ? lxw_format_get_xf_index(format) : 0;
    out->append("<c r=\"");
    append_cell_name(row_, cell.col, out);
    out->push_back('"');
    if (style != 0) {
        out->append(" s=\"");
        append_uint(static_cast<uint32_t>(style), out);
        out->push_back('"');
    }
    switch (cell.kind) {
        case Kind::kNumber:
            out->append("><v>");
            append_number(cell.number, out);
            out->append("</v></c>");
            break;
        case Kind::kString: {
            // The blanks test looks at the escaped text, where a control
            // at either end is already "_".
            const char first = cell.text.front(), last = cell.text.back();
            const bool keep_blanks = first == ' ' || first == '\t' || first == '\n' ||
                                     last == ' ' || last == '\t' || last == '\n';
            out->append(keep_blanks ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                    : " t=\"inlineStr\"><is><t>");
            append_escaped(cell.text, out);
            out->append("</t></is></c>");
            break;
        }
        case Kind::kRich:
            out->append(" t=\"inlineStr\"><is>");
            out->append(cell.text);
            out->append("</is></c>");
            break;
        case Kind::kFormulaNumber:
        case Kind::kFormulaString: {
            const bool text = cell.kind == Kind::kFormulaString;
            out->append(text ? " t=\"str\"><f>" : "><f>");
            std::string_view formula = cell.text;
            if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
            append_xml_escaped(formula, out);
            out->append("</f><v>");
            if (text) {
                append_xml_escaped(cell.value, out);
            } else {
                append_number(cell.number, out);
            }
            out->append("</v></c>");
            break;
        }
        case Kind::kBlank:
            out->append("/>");
            break;
    }
}

void RowWriter::write(std::string* out) {
    if (!holding_) return;
    holding_ = false;
    if (!outlined_ && count_ == 0) return;  // the library skips such a row
    out->append("<row r=\"");
    append_uint(uint64_t{row_} + 1, out);
    out->push_back('"');
    if (hidden_) out->append(" hidden=\"1\"");
    if (level_ != 0) {
        out->append(" outlineLevel=\"");
        append_uint(level_, out);
        out->push_back('"');
    }
    if (collapsed_) out->append(" collapsed=\"1\"");
    if (count_ == 0) {
        out->append("/>");
        return;
    }
    out->push_back('>');
    // The library keeps one cell a column, the last written, and writes
    // them left to right.
    order_.clear();
    bool in_order = true;
    for (size_t i = 0; i < count_; ++i) {
        if (!order_.empty() && cells_[order_.back()].col >= cells_[i].col) in_order = false;
        order_.push_back(i);
    }
    if (!in_order) {
        std::stable_sort(order_.begin(), order_.end(),
                         [&](size_t a, size_t b) { return cells_[a].col < cells_[b].col; });
        size_t kept = 0;
        for (size_t i = 0; i < order_.size(); ++i) {
            if (i + 1 < order_.size() && cells_[order_[i + 1]].col == cells_[order_[i]].col)
                continue;
            order_[kept++] = order_[i];
        }
        order_.resize(kept);
    }
    for (size_t i : order_) append_cell(cells_[i], out);
    out->append("</row>");
}

void RowWriter::hand_over() {
    if (!holding_) return;
    holding_ = false;
    if (outlined_) {
        lxw_row_col_options options{hidden_, level_, collapsed_};
        worksheet_set_row_opt(sheet_, row_, LXW_DEF_ROW_HEIGHT, nullptr, &options);
    }
    std::vector<lxw_rich_string_tuple> tuples;
    std::vector<lxw_rich_string_tuple*> list;
    for (size_t i = 0; i < count_; ++i) {
        const Held& cell = cells_[i];
        switch (cell.kind) {
            case Kind::kNumber:
                worksheet_write_number(sheet_, row_, cell.col, cell.number, cell.format);
                break;
            case Kind::kString:
                worksheet_write_string(sheet_, row_, cell.col, cell.text.c_str(), cell.format);
                break;
            case Kind::kRich:
                tuples.resize(cell.piece_count);
                list.clear();
                for (size_t k = 0; k < cell.piece_count; ++k) {
                    HeldPiece& piece = pieces_[cell.first_piece + k];
                    tuples[k].format = piece.font;
                    tuples[k].string = piece.text.data();
                    list.push_back(&tuples[k]);
                }
                list.push_back(nullptr);
                worksheet_write_rich_string(sheet_, row_, cell.col, list.data(), cell.format);
                break;
            case Kind::kFormulaNumber:
                worksheet_write_formula_num(sheet_, row_, cell.col, cell.text.c_str(), cell.format,
                                            cell.number);
                break;
            case Kind::kFormulaString:
                worksheet_write_formula_str(sheet_, row_, cell.col, cell.text.c_str(), cell.format,
                                            cell.value.c_str());
                break;
            case Kind::kBlank:
                worksheet_write_blank(sheet_, row_, cell.col, cell.format);
                break;
        }
    }
}

void RowWriter::release() {
    cells_ = {};
    count_ = 0;
    pieces_ = {};
    piece_count_ = 0;
    order_ = {};
}

}  // namespace vantrel
