// The summary table of one report as it is written: the row writers, the
// next row and the detail-sheet counter, owned by the report operation and
// handed to whatever writes rows (the folder walk, the pair of two files).
#ifndef VANTREL_REPORT_SUMMARY_TABLE_H_
#define VANTREL_REPORT_SUMMARY_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compare/comparison_options.h"
#include "compare/file_digest.h"
#include "compare/text_pair.h"
#include "report/carried_review.h"
#include "report/compared_record.h"
#include "report/detail_sheet.h"
#include "report/plain_verdict.h"
#include "xlsx/workbook.h"

namespace vantrel {

// How a row shows its two paths in D and E: the base names (two files
// compared) or the full paths (the rows of a folder walk).
enum class PathsShown { kBaseNames, kFullPaths };

class SummaryTable {
  public:
    // Rows go to summary sheet `sheet` of `book` from `first_row` on; text
    // pairs and folders are compared as `options` say (kept by reference).
    // Each row's entry also goes to `record` (kept by reference).
    // With `earlier` (kept by pointer), each detail sheet takes the
    // reviewers' marks of its entry's earlier sheet.
    SummaryTable(Workbook& book, Sheet& sheet, uint32_t first_row, const ComparisonOptions& options,
                 ComparedRecord& record, CarriedReview* earlier = nullptr);

    Workbook& workbook() { return book_; }
    const ComparisonOptions& options() const { return options_; }
    // The row that the next writer writes.
    uint32_t idx() const { return idx_; }
    // Detail sheets made so far.
    int sheets_made() const { return sheets_made_; }
    // Differing rows of the detail sheets made so far, and how many of them
    // took reviewers' marks from the earlier review.
    uint64_t differing_rows() const { return differing_rows_; }
    uint64_t carried_rows() const { return carried_rows_; }
    // Rows "比較失敗" so far: pairs whose contents no detail sheet shows and
    // that are not known to be equal.
    uint64_t failed_rows() const { return failed_rows_; }

    // The next detail sheet's title: replace_title_characters(text) and the raised count of sheets
    // made, three digits at least.
    std::string next_sheet_title(std::string_view text);

    // A linked row for detail sheet `ws`, filled as `filled` says. `known`
    // holds the digests of the files that the comparison read whole (the
    // record reads the others once for theirs); a file that changed while it
    // was compared is named in the row's note (L), e.g.
    // "比較中に変更されました (L)", after the sheet's own note.
    // A side that is not there (nothing) shows "存在しない" as a plain row's.
    // `first_note` goes first in the row's note.
    void add_linked_row(const Sheet& ws, const DetailSheetOutcome& filled,
                        std::optional<std::string_view> left_path,
                        std::optional<std::string_view> right_path, PathsShown shown,
                        const FileDigests& known = {}, std::string_view first_note = {});

    // A plain row: `title` in C, `text` in G, `note` (why the pair was not
    // compared) beside it in L. A side that does not exist (an entry found on
    // the other side only) is nothing: its cell shows "存在しない". `known`
    // as for add_linked_row.
    void add_plain_row(std::string_view title, std::optional<std::string_view> left_path,
                       std::optional<std::string_view> right_path, PathsShown shown,
                       std::string_view text, const FileDigests& known = {},
                       std::string_view note = {});

    // Two files that are not compared as text: the plain row of their
    // judge_by_bytes verdict ("なし" when their bytes are equal, else
    // "比較失敗" with its note, which the log repeats). `known` holds what
    // is known of them already, as for add_text_pair.
    void add_untext_pair(const std::string& left_path, const std::string& right_path,
                         PathsShown shown, const FileDigests& known = {});

    // The plain row of two files judged by their bytes already (`verdict`);
    // a note of the verdict goes to the log too.
    void add_judged_pair(const std::string& left_path, const std::string& right_path,
                         PathsShown shown, const PlainVerdict& verdict, const FileDigests& digests);

    // Two text files: a new detail sheet and its linked row, or, when either
    // file cannot be read or decoded, add_untext_pair's row (then no sheet is
    // made and no sheet number used). `listed` holds what the folder
    // listing saw of the two files, for the record.
    void add_text_pair(const std::string& left_path, const std::string& right_path,
                       PathsShown shown, const FileDigests& listed = {});
    // The same for a pair compared already (compare_text_files with this
    // table's line rules), with the digests that comparison filled in.
    void add_compared_text_pair(const std::string& left_path, const std::string& right_path,
                                PathsShown shown, std::optional<TextComparison> comparison,
                                const FileDigests& digests);

    // A file found on one side only, compared with an empty file
    // (compare_with_nothing): its detail sheet and linked row, every line
    // on its side; or, when `comparison` is nothing (the file is not text or
    // cannot be read), a "比較失敗" row noting `why`. `left_path` and
    // `right_path` are where the two sides are or would be; `missing` says
    // which is not there.
    void add_one_sided_file(const std::string& left_path, const std::string& right_path,
                            MissingSide missing, PathsShown shown,
                            std::optional<TextComparison> comparison, const FileDigests& digests,
                            std::string_view why);

    // A removed file (`left_path`) and the added one it became
    // (`right_path`), noted `note` ("名前変更: …"): with `comparison`, their
    // detail sheet and linked row; else a plain row reading `text` ("なし"
    // for identical files, "比較失敗" with `why` after the note).
    void add_renamed_pair(const std::string& left_path, const std::string& right_path,
                          PathsShown shown, std::optional<TextComparison> comparison,
                          const FileDigests& digests, std::string_view note,
                          std::string_view text, std::string_view why);

  private:
    // A new detail sheet of `comparison` and its linked row, noted
    // `first_note`; an earlier review's sheet is looked up by `entry`.
    void add_detail_sheet(std::optional<std::string_view> left_path,
                          std::optional<std::string_view> right_path,
                          const std::optional<std::string>& entry, PathsShown shown,
                          const TextComparison& comparison, const FileDigests& digests,
                          std::string_view first_note = {});

    Workbook& book_;
    Sheet& summary_;
    const ComparisonOptions& options_;
    ComparedRecord& record_;
    CarriedReview* earlier_;
    uint32_t idx_;
    int sheets_made_ = 0;
    uint64_t differing_rows_ = 0;
    uint64_t carried_rows_ = 0;
    uint64_t failed_rows_ = 0;
};

}  // namespace vantrel

#endif  // VANTREL_REPORT_SUMMARY_TABLE_H_
