// The detail sheet: one sheet row per line pair of a compared text pair.
#include "report/detail_sheet.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/constants.h"
#include "base/dlog.h"
#include "compare/moved_lines.h"
#include "platform/path_display.h"
#include "report/carried_review.h"
#include "report/folded_runs.h"
#include "report/summary_rows.h"
#include "text/changed_chars.h"
#include "text/line_rules.h"
#include "xlsx/cell_text.h"

namespace vantrel {
namespace {

namespace col = detail_col;
constexpr uint32_t kFirstDataRow = kFirstDetailRow;

// Dark red: stands out from black text on the purple fill of a differing line.
constexpr uint32_t kChangedCharColor = 0xC00000;

// Dark green: the text of a line of a moved block, on the purple fill of a
// differing line, unlike the dark red of changed characters.
constexpr uint32_t kMovedColor = 0x00602A;

// A reviewer's cell carried from an earlier review: dark blue italics on
// pale blue, unlike anything the sheet or a reviewer's typing gives a cell.
constexpr uint32_t kCarriedColor = 0x1F4E79;
constexpr uint32_t kCarriedFill = 0xDDEBF7;

// The looks of a detail sheet's cells, made once per sheet.
struct DetailStyles {
    Style band;          // grey band
    Style label;         // label row: grey text on the grey band
    Style running;       // column A
    Style number[2];     // H and J: [equal row, difference row], banded
    Style text_fill[2];  // I and K on a difference row: [present side, missing side]
    Style moved;         // I and K on a difference row, the line of a moved block
    Style link;
    Style changed;  // the changed characters of a line
    Style carried;  // a reviewer's cell carried from an earlier review

    DetailStyles() {
        band.fill = kBandGrey;
        label = band;
        label.font_color = kBandGrey;
        running.num_format = "0000";
        for (int diff = 0; diff < 2; ++diff) {
            number[diff].num_format = "0";
            number[diff].halign = HAlign::kRight;
            number[diff].bold = diff == 1;
            number[diff].fill = kBandGrey;
        }
        text_fill[0].fill = kDifferenceFill;
        text_fill[1].fill = kDarkGrey;
        moved = text_fill[0];
        moved.font_color = kMovedColor;
        link.hyperlink = true;
        changed.font_color = kChangedCharColor;
        changed.bold = true;
        changed.underline = true;
        carried.italic = true;
        carried.font_color = kCarriedColor;
        carried.fill = kCarriedFill;
    }
};

// Room for a line as shown, reused from row to row.
struct LineScratch {
    std::string shown;
    std::vector<TextRun> runs;
};

// The count of a sheet's moved blocks and their lines, e.g.
// "移動したブロック：2 (45 行)" with "：" after the words.
std::string moved_count(std::string_view after_words, uint64_t blocks, uint64_t lines) {
    return "移動したブロック" + std::string(after_words) + std::to_string(blocks) + " (" +
           std::to_string(lines) + " 行)";
}

// A side's path in the header, or that the side is not there.
std::string header_path(std::optional<std::string_view> path) {
    return path ? display_full_path(*path) : std::string(kAbsentSide);
}

// How a side is stored, or that it is not there.
std::string header_storage(std::string_view side, std::optional<std::string_view> path,
                           const TextStorage& storage) {
    return std::string(side).append(path ? describe_storage(storage) : std::string(kAbsentSide));
}

void write_header(Sheet& sheet, std::optional<std::string_view> left_path,
                  std::optional<std::string_view> right_path, const TextComparison& comparison, const MovedLines& moved,
                  const DetailStyles& s) {
    static constexpr std::pair<uint16_t, double> kWidths[] = {
        {col::A, 6},   {col::D, 3}, {col::E, 15},  {col::F, 10}, {col::G, 1}, {col::H, 6},
        {col::I, 100}, {col::J, 6}, {col::K, 100}, {col::L, 1},  {col::M, 48}};
    for (auto [column, width] : kWidths) sheet.set_column_width(column, width);
    if (moved.blocks > 0) sheet.set_column_width(col::N, 28);

    sheet.internal_link(1, col::A, "'" + std::string(toolname) + "'!A1", "#", s.link);
    for (auto [column, text] : kDetailHeader) sheet.text(1, column, text);
    sheet.blank(1, col::G, s.band);
    sheet.text(1, col::H, "L", s.band);
    sheet.text(1, col::I, header_path(left_path));
    sheet.text(1, col::J, "R", s.band);
    sheet.text(1, col::K, header_path(right_path));
    sheet.blank(1, col::L, s.band);
    // How each file is stored, which its lines do not show, beside the table.
    sheet.text(1, col::M, header_storage("L: ", left_path, comparison.left.storage));
    if (moved.blocks > 0) {
        sheet.text(1, col::N, moved_count("：", moved.blocks, moved.lines));
    }

    for (uint16_t c = col::A; c <= col::K; ++c) {
        sheet.text(2, c, "label" + std::to_string(c), s.label);
    }
    sheet.blank(2, col::L, s.band);
    sheet.text(2, col::M, header_storage("R: ", right_path, comparison.right.storage));
}

// The line as a cell shows it, every TAB as two blanks, into `shown`; with
// `changed`, the runs that mark the changed characters (a changed TAB is two
// marked blanks) into `runs`.
void show_line(std::string_view text, const std::vector<ByteSpan>* changed, std::string* shown,
               std::vector<TextRun>* runs) {
    shown->clear();
    runs->clear();
    size_t at = 0;
    auto copy_to = [&](size_t end) {
        for (; at < end; ++at) {
            if (text[at] == '\t') {
                shown->append("  ");
            } else {
                shown->push_back(text[at]);
            }
        }
    };
    if (changed != nullptr) {
        for (const ByteSpan& span : *changed) {
            copy_to(span.begin);
            runs->push_back({shown->size(), false});
            copy_to(span.end);
            runs->push_back({shown->size(), true});
        }
    }
    copy_to(text.size());
    runs->push_back({shown->size(), false});
}

// One side of a comparison row: the line (if the side has one) and where
// it goes.
struct RowSide {
    uint16_t number_col;  // H or J; the text goes right of it
    bool present;         // the side has a line in this row
    size_t line_index;    // the line's index in its file, when present
    std::string_view text;
    std::string_view fname;                // for the log
    const std::vector<ByteSpan>* changed;  // the line's changed characters, if marked
    bool moved = false;                    // a line of a moved block
};

// Writes the comparison rows' sides, with the looks and the room for a line
// that every row shares.
class SideWriter {
  public:
    SideWriter(Sheet& sheet, const DetailStyles& styles) : sheet_(sheet), s_(styles) {}

    void write(uint32_t row, bool diff, const RowSide& side) {
        const uint16_t text_col = side.number_col + 1;
        if (side.present) {
            sheet_.number(row, side.number_col, static_cast<double>(side.line_index + 1),
                          s_.number[diff]);
        } else {
            sheet_.blank(row, side.number_col, s_.number[diff]);
        }
        const Style none;
        const Style& fill = !diff           ? none
                            : !side.present ? s_.text_fill[1]
                            : side.moved    ? s_.moved
                                            : s_.text_fill[0];
        if (!side.present) {
            sheet_.blank(row, text_col, fill);
            return;
        }
        WriteStatus status;
        if (side.changed == nullptr && side.text.find('\t') == std::string_view::npos) {
            status = sheet_.text(row, text_col, side.text, fill);
        } else {
            show_line(side.text, side.changed, &scratch_.shown, &scratch_.runs);
            status = side.changed == nullptr ? sheet_.text(row, text_col, scratch_.shown, fill)
                                             : sheet_.marked_text(row, text_col, scratch_.shown,
                                                                  scratch_.runs, fill, s_.changed);
        }
        if (status == WriteStatus::kTruncated) {
            dlog("w, Line " + std::to_string(side.line_index + 1) + " of " +
                 std::string(side.fname) + " is longer than a cell holds and was cut.");
        }
    }

  private:
    Sheet& sheet_;
    const DetailStyles& s_;
    LineScratch scratch_;
};

// What the cell of a line holds when the report is read back: TABs as two
// blanks, repaired as the cell is; false when the cell would cut it (a cut
// text cannot tell two lines apart).
bool cell_text_of(std::string_view line, LineScratch& scratch, std::string* out) {
    show_line(line, nullptr, &scratch.shown, &scratch.runs);
    return text_read_back(scratch.shown, out) != WriteStatus::kTruncated;
}

// Gives differing row `row` the reviewers' cells of an earlier row with the
// same sides, in the carried look; true when any cell was carried, and then
// counts the row in `outcome` for each check column it filled.
bool carry_marks(Sheet& sheet, uint32_t row, SheetReview& earlier,
                 std::optional<std::string_view> left, std::optional<std::string_view> right,
                 const Style& carried, DetailSheetOutcome& outcome) {
    LineScratch scratch;
    std::string left_cell, right_cell;
    if ((left && !cell_text_of(*left, scratch, &left_cell)) ||
        (right && !cell_text_of(*right, scratch, &right_cell))) {
        return false;
    }
    std::optional<ReviewerCells> marks =
        earlier.take(left ? std::optional<std::string_view>(left_cell) : std::nullopt,
                     right ? std::optional<std::string_view>(right_cell) : std::nullopt);
    if (!marks) return false;
    const uint16_t columns[] = {col::B, col::C, col::E, col::F};
    bool any = false;
    for (size_t i = 0; i < marks->size(); ++i) {
        const ReviewerCell& mark = (*marks)[i];
        if (mark.text.empty()) continue;
        any = true;
        if (columns[i] == col::B) ++outcome.rows_with_check1;
        if (columns[i] == col::C) ++outcome.rows_with_check2;
        if (mark.number) {
            sheet.number(row, columns[i], std::strtod(mark.text.c_str(), nullptr), carried);
        } else {
            sheet.text(row, columns[i], mark.text, carried);
        }
    }
    return any;
}

}  // namespace

std::string moved_blocks_note(const DetailSheetOutcome& outcome) {
    if (outcome.moved_blocks == 0) return "";
    return moved_count(" ", outcome.moved_blocks, outcome.moved_lines);
}

DetailSheetOutcome write_detail_sheet(Sheet& sheet, std::optional<std::string_view> left_given,
                                      std::optional<std::string_view> right_given,
                                      const TextComparison& comparison, SheetReview* earlier,
                                      bool moves) {
    // A side that is not there has no lines, so no line of it is named.
    const std::string_view left_path = left_given.value_or(kAbsentSide);
    const std::string_view right_path = right_given.value_or(kAbsentSide);
    const DetailStyles s;
    const MovedLines moved = moves ? find_moved_lines(comparison) : MovedLines{};
    // The rows follow from the opcodes one for one; they are counted first so
    // that the filter range is known before the rows stream out.
    uint64_t rows = 0;
    bool lines_equal = true;
    for (const Opcode& op : comparison.opcodes) {
        rows += std::max(op.i2 - op.i1, op.j2 - op.j1);
        lines_equal = lines_equal && op.tag == OpTag::kEqual;
    }
    // Lines equal under rules that ignore something may still differ.
    if (lines_equal && !comparison.rules.keys_are_lines()) {
        lines_equal = comparison.left.lines == comparison.right.lines;
    }
    DetailSheetOutcome outcome;
    outcome.moved_blocks = moved.blocks;
    outcome.moved_lines = moved.lines;
    // A file against nothing differs in its lines alone.
    if (left_given && right_given) {
        outcome.note =
            storage_differences(comparison.left.storage, comparison.right.storage,
                                lines_equal && *comparison.left.text != *comparison.right.text);
    }
    // A sheet too short for all rows ends with a row that says so.
    const uint64_t all_rows = rows;
    const uint64_t room = kMaxRows - kFirstDataRow;
    if (rows > room) {
        dlog("w, The comparison of " + std::string(left_path) + " and " + std::string(right_path) +
             " has more rows than a sheet holds; the sheet ends after " + std::to_string(room) +
             " rows.");
        rows = room;
        if (!outcome.note.empty()) outcome.note += "。";
        outcome.note += "詳細シートは " + with_thousands(rows) + " 行で打ち切り (全 " +
                        with_thousands(all_rows) + " 行)";
    }
    const uint32_t last_row = static_cast<uint32_t>(kFirstDataRow - 1 + rows);
    outcome.last_row = last_row;

    sheet.set_autofilter(2, col::A, last_row, col::L);
    sheet.freeze_panes(kFirstDataRow, col::H);
    // On paper both sides of a line stand on one page, under the header rows:
    // columns A to L (M, how the files are stored, stays off paper) on A3
    // landscape with narrow side margins print their text at 8 pt or more.
    PageLayout layout;
    layout.paper = Paper::kA3;
    layout.landscape = true;
    layout.narrow_margins = true;
    layout.pages_wide = 1;
    layout.last_printed_col = col::L;
    layout.repeat_first_row = 1;
    layout.repeat_last_row = 2;
    layout.numbered_footer = true;
    layout.print_gridlines = true;
    sheet.set_page_layout(layout);
    write_header(sheet, left_given, right_given, comparison, moved, s);

    // Unchanged lines away from the differences fold into collapsed row
    // groups, which stay folded on paper. Each group's +/- stands on the row
    // above it, the last row in view before the fold (the label row for a
    // fold at the top), so that a reader going down the sheet meets it where
    // the hidden lines begin, and a fold at the bottom needs no row below.
    const std::vector<RowSpan> folds = folded_runs(comparison.opcodes, rows);
    auto fold = folds.begin();
    constexpr RowOutline kFolded{1, true, false};
    constexpr RowOutline kAboveFold{0, false, true};
    if (fold != folds.end()) {
        sheet.set_outline_summary(OutlineSummary::kAbove);
        if (fold->begin == 0) sheet.set_row_outline(kFirstDataRow - 1, kAboveFold);
    }

    const auto& left = comparison.left.lines;
    const auto& right = comparison.right.lines;
    SideWriter sides(sheet, s);
    // The moved lines come in line order, as the rows do.
    auto left_moved = moved.left.begin();
    auto right_moved = moved.right.begin();
    std::string move_note;
    uint64_t counter = 0;
    for (const Opcode& op : comparison.opcodes) {
        size_t n = std::max(op.i2 - op.i1, op.j2 - op.j1);
        for (size_t k = 0; k < n && counter < rows; ++k) {
            const bool diff = is_difference_row(comparison, op, k);
            ++counter;
            uint32_t row = static_cast<uint32_t>(kFirstDataRow - 1 + counter);
            const uint64_t index = counter - 1;
            if (fold != folds.end() && index >= fold->end) ++fold;
            if (fold != folds.end() && index >= fold->begin) {
                sheet.set_row_outline(row, kFolded);
            } else if (fold != folds.end() && index + 1 == fold->begin) {
                sheet.set_row_outline(row, kAboveFold);
            }
            bool has_left = op.i1 + k < op.i2;
            bool has_right = op.j1 + k < op.j2;
            sheet.number(row, col::A, static_cast<double>(counter), s.running);
            if (diff) {
                sheet.text(row, col::D, kDifferenceMark);
                ++outcome.differing_rows;
            }
            sheet.blank(row, col::G, s.band);
            std::string_view left_text = has_left ? left[op.i1 + k] : "";
            std::string_view right_text = has_right ? right[op.j1 + k] : "";
            std::optional<ChangedChars> changed;
            if (has_left && has_right && diff) {
                changed = changed_chars_under(left_text, right_text, comparison.rules);
            }
            auto marked = [](const std::vector<ByteSpan>& spans) {
                return spans.empty() ? nullptr : &spans;
            };
            const bool left_is_moved =
                has_left && left_moved != moved.left.end() && left_moved->line == op.i1 + k;
            const bool right_is_moved =
                has_right && right_moved != moved.right.end() && right_moved->line == op.j1 + k;
            sides.write(row, diff,
                        {col::H, has_left, op.i1 + k, left_text, left_path,
                         changed ? marked(changed->left) : nullptr, left_is_moved});
            sides.write(row, diff,
                        {col::J, has_right, op.j1 + k, right_text, right_path,
                         changed ? marked(changed->right) : nullptr, right_is_moved});
            sheet.blank(row, col::L, s.band);
            if (left_is_moved || right_is_moved) {
                move_note.clear();
                if (left_is_moved) {
                    move_note +=
                        "移動 → 右 " + std::to_string(left_moved->other_first + 1) + " 行目から";
                    ++left_moved;
                }
                if (right_is_moved) {
                    if (!move_note.empty()) move_note += "、";
                    move_note +=
                        "移動 ← 左 " + std::to_string(right_moved->other_first + 1) + " 行目から";
                    ++right_moved;
                }
                sheet.text(row, col::M, move_note);
            }
            if (diff && earlier != nullptr &&
                carry_marks(sheet, row, *earlier,
                            has_left ? std::optional<std::string_view>(left_text) : std::nullopt,
                            has_right ? std::optional<std::string_view>(right_text) : std::nullopt,
                            s.carried, outcome)) {
                ++outcome.carried_rows;
            }
        }
    }
    if (rows < all_rows) {
        sheet.text(last_row + 1, col::I,
                   "※ シートの行数の上限のため、ここで打ち切りました。全 " +
                       with_thousands(all_rows) + " 行のうち " + with_thousands(rows) +
                       " 行を表示しています。");
    }
    return outcome;
}

}  // namespace vantrel
