// The summary table's row writers, its next row and its sheet counter.
#include "report/summary_table.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "base/dlog.h"
#include "base/report_progress.h"
#include "platform/path_display.h"
#include "report/detail_sheet.h"
#include "report/plain_verdict.h"
#include "report/summary_rows.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

// A side without a value shows the absent text; an empty path is still a path and goes through the
// chosen form.
std::string shown_path(std::optional<std::string_view> path, PathsShown shown) {
    if (!path) return std::string(kAbsentSide);
    return shown == PathsShown::kBaseNames ? base_name(*path) : display_full_path(*path);
}

// The note of a row whose files changed while they were compared, naming
// the sides, e.g. "比較中に変更されました (L)"; "" when neither did. Each
// such file also gets a log line.
std::string changed_note(std::optional<std::string_view> left_path,
                         std::optional<std::string_view> right_path, const FileDigests& known) {
    std::string sides;
    // Left comes before right, so two changed files read "(L, R)".
    for (auto [changed, path, side] : {std::tuple{known.left_changed, left_path, "L"},
                                       std::tuple{known.right_changed, right_path, "R"}}) {
        if (!changed) continue;
        if (path) dlog("w, Changed while it was compared: " + escape_invalid_utf8(*path));
        sides += (sides.empty() ? "" : ", ") + std::string(side);
    }
    return sides.empty() ? "" : std::string(kRecordChanged) + " (" + sides + ")";
}

// Two notes in one cell.
std::string joined_notes(std::string first, std::string_view second) {
    // The separator goes in only between two notes that both have text, so an empty one leaves no
    // stray mark and calls can be nested.
    if (!first.empty() && !second.empty()) first += "。";
    first += second;
    return first;
}

}  // namespace

// `first_row` is where the first entry goes; each row added afterwards moves the position down by
// one. `earlier` may be null, and then no marks are looked up.
SummaryTable::SummaryTable(Workbook& book, Sheet& sheet, uint32_t first_row,
                           const ComparisonOptions& options, ComparedRecord& record,
                           CarriedReview* earlier)
    : book_(book),
      summary_(sheet),
      options_(options),
      record_(record),
      earlier_(earlier),
      idx_(first_row) {}

std::string SummaryTable::next_sheet_title(std::string_view text) {
    // Counting up before formatting makes the first title end in 001. The number is appended after
    // the filter, which therefore sees only the text.
    ++sheets_made_;
    char number[32];
    std::snprintf(number, sizeof number, "%03d", sheets_made_);
    return replace_title_characters(text) + number;
}

// The detail sheet must be filled before this call, since its counts are stored here as the
// formulas' values. At least one path must be present: the file name is taken from the right one
// when there is no left.
void SummaryTable::add_linked_row(const Sheet& ws, const DetailSheetOutcome& filled,
                                  std::optional<std::string_view> left_path,
                                  std::optional<std::string_view> right_path, PathsShown shown,
                                  const FileDigests& known, std::string_view first_note) {
    using namespace summary_col;
    // The row is taken once per call and the record gets one entry in the same call, which keeps
    // table and record in the same order.
    const uint32_t idx = idx_++;
    progress_entry_done();
    const std::string& t = ws.title();
    Style link;
    link.hyperlink = true;
    summary_.internal_link(idx, C, "'" + t + "'!A1", t, link);
    record_.add(shown_path(left_path ? left_path : right_path, shown), left_path, right_path,
                known);
    summary_.text(idx, D, shown_path(left_path, shown));
    summary_.text(idx, E, shown_path(right_path, shown));
    summary_.text(idx, F, base_name(left_path ? *left_path : *right_path));
    std::string row = std::to_string(idx);
    // Each formula is stored with its value as the sheet stands now, for the
    // readers that do not recalculate.
    const uint64_t differing = filled.differing_rows;
    // The quotes are part of the formula text, where the mark has to appear as a string literal.
    const std::string mark = "\"" + std::string(kDifferenceMark) + "\"";
    // G reads H instead of the detail sheet, so the two agree after a recalculation.
    summary_.formula_text(idx, G, "=IF(H" + row + " <> 0, \"あり\", \"なし\")",
                          differing != 0 ? "あり" : "なし");
    // The whole column can be counted because the header text in D1 is not the mark.
    summary_.formula_number(idx, H, "=COUNTIF('" + t + "'!D:D, " + mark + ")",
                            static_cast<double>(differing));
    // The reviewers' checks run over the sheet's comparison rows only: over
    // whole columns they cost two million cells each, and a report of a few
    // hundred sheets takes minutes and gigabytes to open.
    const std::string last = std::to_string(std::max<uint32_t>(filled.last_row, 3));
    // For sheet sh001 with last row 40, column D gives 'sh001'!D3:D40.
    auto range = [&](char column) { return "'" + t + "'!" + column + "3:" + column + last; };
    // Multiplying the two conditions counts the rows that carry the mark and also have something
    // in the check column. With four differing rows and three checked the result is NG; with no
    // differing rows 0 equals 0 and it is OK at once.
    auto check = [&](char column) {
        return "=IF(SUMPRODUCT((" + range('D') + "=" + mark + ")*(" + range(column) + "<>\"\"))=H" +
               row + ", \"OK\", \"NG\")";
    };
    // This works out in code what the formula above yields, so a change to one rule needs the same
    // change in the other.
    auto outcome = [&](uint64_t checked) { return checked == differing ? "OK" : "NG"; };
    summary_.formula_text(idx, J, check('B'), outcome(filled.rows_with_check1));
    summary_.formula_text(idx, K, check('C'), outcome(filled.rows_with_check2));
    // The notes keep a fixed order: the caller's, the sheet's own, files changed meanwhile, then
    // moved blocks.
    const std::string note = joined_notes(
        joined_notes(joined_notes(std::string(first_note), filled.note),
                     changed_note(left_path, right_path, known)),
        moved_blocks_note(filled));
    if (!note.empty()) summary_.text(idx, L, note);
}

// Writes a row that has no detail sheet, so its cells hold fixed values and no formulas. As with a
// linked row, one of the two paths must be present.
void SummaryTable::add_plain_row(std::string_view title, std::optional<std::string_view> left_path,
                                 std::optional<std::string_view> right_path, PathsShown shown,
                                 std::string_view text, const FileDigests& known,
                                 std::string_view note) {
    using namespace summary_col;
    const uint32_t idx = idx_++;
    progress_entry_done();
    record_.add(shown_path(left_path ? left_path : right_path, shown), left_path, right_path,
                known);
    summary_.text(idx, C, title);
    summary_.text(idx, D, shown_path(left_path, shown));
    summary_.text(idx, E, shown_path(right_path, shown));
    // The left name, unless the left side is missing or the right path ends
    // in a separator (then the right one, which may be empty).
    const std::string right = right_path ? base_name(*right_path) : std::string(kAbsentSide);
    // A missing right side reads as the absent text, which is not empty, so a file found only on
    // the left still shows its own name.
    summary_.text(idx, F, left_path && !right.empty() ? base_name(*left_path) : right);
    summary_.text(idx, G, text);
    summary_.number(idx, H, 0);
    // Without a detail sheet there are no rows to check off, hence a dash in place of OK or NG.
    summary_.text(idx, J, "-");
    summary_.text(idx, K, "-");
    const std::string noted =
        joined_notes(std::string(note), changed_note(left_path, right_path, known));
    if (!noted.empty()) summary_.text(idx, L, noted);
    // Failures are recognised by the verdict text itself, so a caller that wants its row counted
    // must pass exactly this constant.
    if (text == kComparisonFailed) ++failed_rows_;
}

void SummaryTable::add_untext_pair(const std::string& left_path, const std::string& right_path,
                                   PathsShown shown, const FileDigests& known) {
    // A local copy, because the judgement takes the digests by pointer while the caller's are
    // const; the row is then written from the copy.
    FileDigests digests = known;
    const PlainVerdict verdict = judge_by_bytes(left_path, right_path, &digests);
    add_judged_pair(left_path, right_path, shown, verdict, digests);
}

void SummaryTable::add_judged_pair(const std::string& left_path, const std::string& right_path,
                                   PathsShown shown, const PlainVerdict& verdict,
                                   const FileDigests& digests) {
    // The note goes to the log here and also into the row below.
    if (!verdict.note.empty()) {
        dlog("w, " + escape_invalid_utf8(left_path) + ", " + escape_invalid_utf8(right_path) +
             ": " + verdict.note);
    }
    add_plain_row("-", left_path, right_path, shown, verdict.text, digests, verdict.note);
}

void SummaryTable::add_text_pair(const std::string& left_path, const std::string& right_path,
                                 PathsShown shown, const FileDigests& listed) {
    FileDigests digests = listed;
    // The comparison finishes in a statement of its own before the digests are passed on, so the
    // row sees whatever it left in them.
    std::optional<TextComparison> comparison =
        compare_text_files(left_path, right_path, options_.lines, &digests, options_.encodings);
    add_compared_text_pair(left_path, right_path, shown, std::move(comparison), digests);
}

void SummaryTable::add_compared_text_pair(const std::string& left_path,
                                          const std::string& right_path, PathsShown shown,
                                          std::optional<TextComparison> comparison,
                                          const FileDigests& digests) {
    // No comparison as text came back, so the pair is judged by its bytes instead and gets a plain
    // row.
    if (!comparison) {
        add_untext_pair(left_path, right_path, shown, digests);
        return;
    }
    add_detail_sheet(left_path, right_path, record_.relative_entry(left_path), shown, *comparison,
                     digests);
}

// Both paths arrive filled in, also that of the missing side: the left one is needed below to find
// the entry even when no such file exists.
void SummaryTable::add_one_sided_file(const std::string& left_path, const std::string& right_path,
                                      MissingSide missing, PathsShown shown,
                                      std::optional<TextComparison> comparison,
                                      const FileDigests& digests, std::string_view why) {
    std::optional<std::string_view> left(left_path), right(right_path);
    (missing == MissingSide::kLeft ? left : right) = std::nullopt;
    // There is no second file to compare bytes with, so unlike a pair this becomes a failed row,
    // with `why` as its note.
    if (!comparison) {
        dlog("w, " + escape_invalid_utf8(left ? *left : *right) + ": " + std::string(why));
        add_plain_row("-", left, right, shown, kComparisonFailed, digests, why);
        return;
    }
    // An earlier review's sheet of the entry is found by where its left
    // side is or would be.
    add_detail_sheet(left, right, record_.relative_entry(left_path), shown, *comparison, digests);
}

void SummaryTable::add_renamed_pair(const std::string& left_path, const std::string& right_path,
                                    PathsShown shown, std::optional<TextComparison> comparison,
                                    const FileDigests& digests, std::string_view note,
                                    std::string_view text, std::string_view why) {
    // The row's verdict comes from the caller as `text`, so it adds to the failed rows only if
    // that is the failure text. The rename note comes before the reason.
    if (!comparison) {
        const std::string noted = joined_notes(std::string(note), why);
        dlog("w, " + escape_invalid_utf8(left_path) + ", " + escape_invalid_utf8(right_path) + ": " +
             noted);
        add_plain_row("-", left_path, right_path, shown, text, digests, noted);
        return;
    }
    // A renamed file's earlier sheet is the one of its new name.
    add_detail_sheet(left_path, right_path, record_.relative_entry_on_right(right_path), shown,
                     *comparison, digests, note);
}

// The common end of the routes that have a comparison: it makes the sheet, fills it, adds up the
// totals and only then links it from the summary.
void SummaryTable::add_detail_sheet(std::optional<std::string_view> left_path,
                                    std::optional<std::string_view> right_path,
                                    const std::optional<std::string>& entry, PathsShown shown,
                                    const TextComparison& comparison, const FileDigests& digests,
                                    std::string_view first_note) {
    // Plain rows use up no sheet number, so after two of them the next sheet can still be sh001.
    Sheet& ws = book_.add_sheet(next_sheet_title("sh"), SheetMode::kStreamed);
    progress_sheet_started(ws.title());
    SheetReview* earlier = nullptr;
    // Marks are looked up only when an earlier report was given and the path yielded an entry;
    // otherwise the sheet is written with a null review.
    if (earlier_ != nullptr && entry) earlier = earlier_->find(*entry);
    DetailSheetOutcome filled =
        write_detail_sheet(ws, left_path, right_path, comparison, earlier, options_.moves);
    // Totals over the table's detail sheets; plain rows add nothing to them.
    differing_rows_ += filled.differing_rows;
    carried_rows_ += filled.carried_rows;
    if (!filled.note.empty()) {
        dlog("w, " + std::string(left_path.value_or(kAbsentSide)) + ", " +
             std::string(right_path.value_or(kAbsentSide)) + ": " + filled.note);
    }
    // Comes last because the row needs the finished counts and the last row of the sheet.
    add_linked_row(ws, filled, left_path, right_path, shown, digests, first_note);
}

}  // namespace vantrel
