// Where a report puts what a later reading of it looks for: the texts and
// places that the summary, detail and record sheets are written with, and
// by which an earlier report is known again (--carry, --verify). Writer and
// reader both take them from here, as a file format's do.
#ifndef VANTREL_REPORT_REPORT_LAYOUT_H_
#define VANTREL_REPORT_REPORT_LAYOUT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/constants.h"

namespace vantrel {

// The summary sheet, titled toolname: the report's title in A1, and the
// table's header row, its rows following one per entry in the record's order.
inline std::string report_title() { return std::string(toolname) + " の 比較・差分結果報告書"; }
inline constexpr uint32_t kTableHeaderRow = 21;

// Columns of the summary table.
namespace summary_col {
constexpr uint16_t C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9, J = 10, K = 11;
// Beside the table: what a row's comparison does not show.
constexpr uint16_t L = 12;
}  // namespace summary_col

// The summary table's header row; C names the detail sheet of a row.
inline constexpr std::pair<uint16_t, std::string_view> kTableHeader[] = {
    {summary_col::C, "シート名"},   {summary_col::D, "L"},    {summary_col::E, "R"},
    {summary_col::F, "ファイル名"}, {summary_col::G, "差分"}, {summary_col::H, "差分行数"},
    {summary_col::I, "備考"},       {summary_col::J, check1}, {summary_col::K, check2}};

// The detail sheet's columns: A the running number; B, C, E and F the
// reviewers' (check1, check2, reason, remarks); D the mark of a differing
// row; H and I the left line's number and text, J and K the right's; M beside
// the table. Rows 1 and 2 are the header, the comparison rows start at row 3.
namespace detail_col {
constexpr uint16_t A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9, J = 10, K = 11,
                   L = 12, M = 13, N = 14;
}  // namespace detail_col
inline constexpr uint32_t kFirstDetailRow = 3;

// The detail sheet's header texts in row 1, B to F: a sheet with these is a
// detail sheet (I1 names the left file; K1 the right one when I1 reads
// kAbsentSide).
inline constexpr std::pair<uint16_t, std::string_view> kDetailHeader[] = {
    {detail_col::B, check1},
    {detail_col::C, check2},
    {detail_col::D, "差分有無"},
    {detail_col::E, "差分理由"},
    {detail_col::F, "備考"}};

// What stands for a side that is not there: in D or E of a summary row, and
// in I1 or K1 of the detail sheet of a file found on the other side only.
inline constexpr std::string_view kAbsentSide = "存在しない";

// What column D of a differing row holds (the summary's formulas count it).
inline constexpr std::string_view kDifferenceMark = "x";

// The record sheet, the last of every report (see report/record_sheet.h):
// rows 1-5 a label in A and its value in B, the column names in row 7, one
// entry a row from row 8 on.
inline constexpr std::string_view kRecordSheetTitle = "files";
inline constexpr uint32_t kRecordHeaderRow = 7;
inline constexpr std::string_view kRecordLabels[] = {"left_root", "right_root", "version",
                                                     "options", "run_time"};
inline constexpr std::string_view kRecordColumns[] = {
    "entry",      "left_path",  "left_size",      "left_modified", "left_sha256", "left_note",
    "right_path", "right_size", "right_modified", "right_sha256",  "right_note"};
// After them, in a record of a side read from a commit: each side's object
// id (the blob's, or a submodule's commit). Readers that know only the
// columns before pass over them.
inline constexpr std::string_view kRecordObjectColumns[] = {"left_object", "right_object"};

}  // namespace vantrel

#endif  // VANTREL_REPORT_REPORT_LAYOUT_H_
