// The workbook writer over libxlsxwriter (constant-memory mode, so that a sheet
// of a million rows is streamed to disk instead of held in memory).
#include "xlsx/workbook.h"

#include <expat.h>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/dlog.h"
#include "platform/file_io.h"
#include "platform/open_file_limit.h"
#include "platform/path_display.h"
#include "platform/quiet_stderr.h"
#include "platform/save_target.h"
#include "platform/temp_folder.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when text[i] starts "_xHHHH_", which a spreadsheet reads as an escape.
bool starts_escape(std::string_view text, size_t i) {
    return i + 7 <= text.size() && text[i + 1] == 'x' && is_hex(text[i + 2]) &&
           is_hex(text[i + 3]) && is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_';
}

// ASCII without "_" and NUL: passed to the library as it is.
bool is_plain_ascii(std::string_view text) {
    unsigned char bad = 0;
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        bad |= static_cast<unsigned char>((b & 0x80) | (b == '_') | (b == 0));
    }
    return bad == 0;
}

// The character of valid UTF-8 `in` that starts at byte `i`, as the library
// must be given it: a literal "_xHHHH_" kept literal, NUL kept as an escape
// (the library stops at a NUL byte), U+FFFE and U+FFFF as escapes too (XML
// forbids them; the library escapes only the other C0 controls, and
// surrogates cannot occur in valid UTF-8). `length` gets the character's
// length in `in`, `escaped` whether the piece is an escape.
[[gnu::always_inline]] inline std::string_view library_piece(std::string_view in, size_t i,
                                                             size_t* length, bool* escaped) {
    unsigned char b0 = static_cast<unsigned char>(in[i]);
    size_t n = utf8_sequence_length(in, i);  // never 0: `in` is valid
    std::string_view piece = in.substr(i, n);
    *length = n;
    *escaped = true;
    if (b0 == '_' && starts_escape(in, i)) return "_x005F_";
    if (b0 == 0) return "_x0000_";
    if (piece == "\xEF\xBF\xBE") return "_xFFFE_";  // U+FFFE and U+FFFF: XML has no room for them
    if (piece == "\xEF\xBF\xBF") return "_xFFFF_";
    *escaped = false;
    return piece;
}

// Makes `in` ready for the library: valid UTF-8, each character as
// library_piece() gives it, and cut to what a cell holds (counted in UTF-16
// units, as the spreadsheet counts, and within the library's own limit on
// the escaped text).
WriteStatus prepare_text(std::string_view in, std::string* out) {
    if (in.size() <= kMaxCellUnits && is_plain_ascii(in)) {
        out->assign(in);
        return WriteStatus::kOk;
    }
    std::string repaired;
    if (!is_valid_utf8(in)) {
        repaired = escape_invalid_utf8(in);
        in = repaired;
    }
    out->clear();
    size_t units = 0, code_points = 0;
    for (size_t i = 0; i < in.size();) {
        size_t n;
        bool escaped;
        std::string_view piece = library_piece(in, i, &n, &escaped);
        size_t piece_points = escaped ? piece.size() : 1;
        size_t piece_units = utf16_units(static_cast<unsigned char>(in[i]));
        if (units + piece_units > kMaxCellUnits || code_points + piece_points > kMaxCellUnits) {
            return WriteStatus::kTruncated;
        }
        out->append(piece);
        units += piece_units;
        code_points += piece_points;
        i += n;
    }
    return WriteStatus::kOk;
}

// Bytes [begin, end) of valid UTF-8 `in` ready for the library, escapes
// decided on the whole of `in`: an escape-like text that runs across two
// pieces is kept literal just the same.
void prepare_piece(std::string_view in, size_t begin, size_t end, std::string* out) {
    out->clear();
    for (size_t i = begin; i < end;) {
        size_t n;
        bool escaped;
        out->append(library_piece(in, i, &n, &escaped));
        i += n;
    }
}

// Parses one XML part as it is read from the zip, counting its "row"
// elements. A streaming parse keeps the cost near that of inflating.
class PartParser {
  public:
    PartParser() : parser_(XML_ParserCreate(nullptr)) {
        XML_SetUserData(parser_, this);
        XML_SetStartElementHandler(parser_, [](void* self, const XML_Char* name, const XML_Char**) {
            if (std::strcmp(name, "row") == 0) ++static_cast<PartParser*>(self)->rows_;
        });
    }
    ~PartParser() { XML_ParserFree(parser_); }
    PartParser(const PartParser&) = delete;
    PartParser& operator=(const PartParser&) = delete;

    bool feed(const char* data, int size, bool last) {
        return parser_ != nullptr && XML_Parse(parser_, data, size, last) == XML_STATUS_OK;
    }
    uint64_t rows() const { return rows_; }

  private:
    XML_Parser parser_;
    uint64_t rows_ = 0;
};

// Reads the current zip entry whole; false on a bad checksum or, for an XML
// part, on anything that is not well-formed XML. `rows` gets the number of
// "row" elements.
bool check_entry(unzFile zip, bool is_xml, uint64_t* rows) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    PartParser parser;
    static thread_local char buffer[1 << 16];
    bool well_formed = true;
    int n;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        if (is_xml && well_formed) well_formed = parser.feed(buffer, n, false);
    }
    if (is_xml && well_formed) well_formed = parser.feed(buffer, 0, true);
    *rows = parser.rows();
    return unzCloseCurrentFile(zip) == UNZ_OK && n == 0 && well_formed;
}

}  // namespace

bool verify_workbook_file(const std::string& path, const std::vector<uint64_t>& sheet_rows) {
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    std::vector<bool> seen(sheet_rows.size(), false);
    bool have_workbook = false;
    while (ok) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            ok = false;
            break;
        }
        std::string entry = name;
        bool is_xml = entry.ends_with(".xml") || entry.ends_with(".rels");
        uint64_t rows = 0;
        if (!check_entry(zip, is_xml, &rows)) {
            ok = false;
            break;
        }
        // xl/worksheets/sheetN.xml is the Nth sheet added.
        constexpr std::string_view kSheet = "xl/worksheets/sheet";
        if (entry.starts_with(kSheet) && entry.ends_with(".xml")) {
            size_t number = std::strtoul(entry.c_str() + kSheet.size(), nullptr, 10);
            if (number < 1 || number > sheet_rows.size() || seen[number - 1] ||
                sheet_rows[number - 1] != rows) {
                ok = false;
                break;
            }
            seen[number - 1] = true;
        }
        if (entry == "xl/workbook.xml") have_workbook = true;
        int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok && have_workbook && std::find(seen.begin(), seen.end(), false) == seen.end();
}

// ---- Sheet ----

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
    lxw_row_t r = row - 1;
    lxw_col_t c = col - 1;
    WriteStatus status = WriteStatus::kOk;
    lxw_error error = LXW_NO_ERROR;
    bool wrote = true;  // whether the library now holds a cell here
    const Style& style = cell.style;
    switch (cell.kind) {
        case Kind::kMarkedText:
            if (emit_runs(row, col, cell)) break;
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
        case Kind::kFormula:
            scratch_.assign(cell.value);
            error = worksheet_write_formula_str(sheet_, r, c, scratch_.c_str(),
                                                book_->format_for(style), "");
            break;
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
    // Cells reach the library row by row, top to bottom, so a new row number
    // is a new row element in the sheet's part.
    if (wrote && row != last_emitted_row_) {
        ++rows_emitted_;
        last_emitted_row_ = row;
    }
    return status;
}

bool Sheet::emit_runs(uint32_t row, uint16_t col, const CellView& cell) {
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

WriteStatus Sheet::formula(uint32_t row, uint16_t col, std::string_view formula,
                           const Style& style) {
    return put(row, col, {Kind::kFormula, formula, {}, 0, style});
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
    constexpr uint8_t kA4 = 9;
    worksheet_set_paper(sheet_, kA4);
    if (layout.landscape) worksheet_set_landscape(sheet_);
    if (layout.pages_wide > 0) worksheet_fit_to_pages(sheet_, layout.pages_wide, 0);
    if (layout.repeat_first_row > 0) {
        worksheet_repeat_rows(sheet_, layout.repeat_first_row - 1, layout.repeat_last_row - 1);
    }
    // &A: the sheet's title, &P: the page, &N: the pages; left and right.
    if (layout.numbered_footer) worksheet_set_footer(sheet_, "&L&A&R&P / &N");
    if (layout.print_gridlines) worksheet_gridlines(sheet_, LXW_SHOW_ALL_GRIDLINES);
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
    for (const auto& [position, cell] : pending_) {
        emit(position.first, position.second,
             CellView{cell.kind, cell.value, cell.shown, cell.number, cell.style,
                      cell.marks ? &cell.marks->runs : nullptr,
                      cell.marks ? &cell.marks->look : nullptr});
    }
    pending_.clear();
}

// ---- Workbook ----

Workbook::Workbook(std::string target_path)
    : given_target_(std::move(target_path)),
      target_(examine_save_target(given_target_).path) {
    // A target that is a link is written through to the file it leads to,
    // so the temporary file goes beside that file, on its file system.
    std::string folder = folder_part(target_);
    if (folder.empty()) folder = ".";
    // A short name of fixed length: the target's own name may already use
    // all that a name can hold.
    Error error;
    std::optional<std::string> temp = create_unique_file(folder, ".vantrel.tmp-", &error);
    if (temp) {
        temp_path_ = *temp;
        temp_created_ = true;
        temp_guard_ = RemoveOnInterrupt(temp_path_, false);
    } else {
        failure_ = "cannot create a file in " + escape_invalid_utf8(folder) + ": " + error.text;
    }
    std::string spill = temp_folder_for_narrow_calls();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = spill.data();
    options.use_zip64 = LXW_TRUE;
    if (temp_created_) {
        book_ = workbook_new_opt(temp_path_.c_str(), &options);
        if (book_ == nullptr) failure_ = "the workbook could not be started";
    }
}

Workbook::~Workbook() {
    if (book_ != nullptr) lxw_workbook_free(book_);
    if (temp_created_) remove_file(temp_path_);
}

Sheet& Workbook::add_sheet(std::string_view title, SheetMode mode) {
    std::string name(title);
    lxw_worksheet* sheet = nullptr;
    // Each sheet holds a spill file open until the save; the log, the
    // inputs and the save itself need files too.
    constexpr size_t kFilesKeptFree = 64;
    if (book_ != nullptr && !broken_ && sheets_.size() + kFilesKeptFree >= open_file_limit()) {
        dlog("e, Could not add the sheet " + name + " to the workbook: no more than " +
             std::to_string(open_file_limit()) + " files may be open at once");
    } else if (book_ != nullptr && !broken_) {
        sheet = workbook_add_worksheet(book_, name.c_str());
        // Most often the temporary folder refused the sheet's spill file.
        if (sheet == nullptr) {
            dlog("e, Could not add the sheet " + name + " to the workbook (no room for its " +
                 "temporary file in " + escape_invalid_utf8(temp_folder()) + "?)");
        }
    }
    if (sheet == nullptr && !broken_ && failure_.empty()) {
        failure_ = "the sheet " + name + " could not be added to the workbook";
    }
    if (sheet == nullptr) broken_ = true;
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(this, sheet, name, mode)));
    return *sheets_.back();
}

void Workbook::set_creator(std::string_view creator) { creator_ = creator; }

std::vector<std::string> Workbook::own_paths() const {
    std::vector<std::string> paths{given_target_, target_};
    if (temp_created_) paths.push_back(temp_path_);
    return paths;
}

lxw_format* Workbook::format_for(const Style& style) {
    if (style.is_plain() || book_ == nullptr) return nullptr;
    auto found = formats_.find(style);
    if (found != formats_.end()) return found->second;
    lxw_format* f = workbook_add_format(book_);
    if (style.hyperlink) format_set_hyperlink(f);
    if (style.font_size > 0) format_set_font_size(f, style.font_size);
    if (style.bold) format_set_bold(f);
    if (style.underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (style.font_color) format_set_font_color(f, *style.font_color);
    if (style.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, *style.fill);
        format_set_fg_color(f, *style.fill);
    }
    auto side = [&](const BorderSide& s, void (*set_line)(lxw_format*, uint8_t),
                    void (*set_color)(lxw_format*, lxw_color_t)) {
        if (s.line == LineStyle::kNone) return;
        set_line(f, LXW_BORDER_THIN);
        if (s.color) set_color(f, *s.color);
    };
    side(style.left, format_set_left, format_set_left_color);
    side(style.right, format_set_right, format_set_right_color);
    side(style.top, format_set_top, format_set_top_color);
    side(style.bottom, format_set_bottom, format_set_bottom_color);
    if (style.halign == HAlign::kCenter) format_set_align(f, LXW_ALIGN_CENTER);
    if (style.halign == HAlign::kRight) format_set_align(f, LXW_ALIGN_RIGHT);
    if (style.valign == VAlign::kCenter) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (!style.num_format.empty()) format_set_num_format(f, style.num_format.c_str());
    formats_.emplace(style, f);
    return f;
}

bool Workbook::save() {
    if (book_ == nullptr) return false;
    for (auto& sheet : sheets_) sheet->flush();
    // The library writes each sheet's rows to a temporary file and never
    // looks at the outcome: a full disk there loses rows silently.
    bool spilled_whole = true;
    for (auto& sheet : sheets_) {
        FILE* spill = sheet->sheet_ != nullptr ? sheet->sheet_->optimize_tmpfile : nullptr;
        if (spill != nullptr && (std::fflush(spill) != 0 || std::ferror(spill))) {
            spilled_whole = false;
        }
    }
    lxw_doc_properties properties{};
    properties.author = creator_.data();
    lxw_error error;
    error = workbook_set_properties(book_, &properties);
    lxw_error closed = workbook_close(book_);  // also frees the spill files
    if (error == LXW_NO_ERROR) error = closed;
    book_ = nullptr;  // closing frees it
    std::vector<uint64_t> rows;
    for (auto& sheet : sheets_) rows.push_back(sheet->rows_emitted_);
    auto fail = [this](std::string why) {
        if (failure_.empty()) failure_ = std::move(why);
        return false;
    };
    bool ok = (spilled_whole || fail("a sheet's temporary file could not be written")) &&
              (error == LXW_NO_ERROR ||
               fail(std::string("the workbook could not be written: ") + lxw_strerror(error))) &&
              (verify_workbook_file(temp_path_, rows) ||
               fail("the written workbook did not read back whole"));
    // The target may have changed while the workbook was built: it must
    // still lead to the same place, past no other user's link or file in a
    // shared folder.
    if (ok) {
        SaveTarget now = examine_save_target(given_target_);
        if (now.standing != TargetStanding::kOpen || now.path != target_) {
            ok = fail("the target changed while the report was built");
        }
    }
    // A report that replaces a file of the user's own keeps its permissions.
    std::optional<unsigned> kept = permissions_to_keep(target_);
    if (ok && kept && !set_permissions(temp_path_, *kept)) {
        ok = fail("the permissions of the file it replaces could not be kept");
    }
    if (ok && !sync_file(temp_path_)) ok = fail("the written workbook could not be flushed to disk");
    Error rename_error;
    if (ok && !rename_replacing(temp_path_, target_, &rename_error))
        ok = fail("it could not replace the target: " + rename_error.text);
    if (ok) {
        temp_created_ = false;
        temp_guard_ = RemoveOnInterrupt();
    }
    return ok;
}

}  // namespace vantrel
