// The record sheet, the last sheet of every report, titled "files": what was
// compared, for checking later that the files are still the ones reviewed.
//
// Layout (1-based rows; every cell a plain text but the sizes, which are
// numbers):
//   rows 1-5, a label in A and its value in B:
//     left_root   the left compared path, absolute
//     right_root  the right compared path, absolute
//     version     the program and its version, e.g. "vantrel 1.05"
//     options     the comparison options as command-line words, "(none)";
//                 a list too long for the cell ends in "… and N more"
//     run_time    when the report was made, UTC, e.g. 2026-12-15T09:30:00Z
//   row 7, the column names:
//     entry | left_path | left_size | left_modified | left_sha256 | left_note |
//     right_path | right_size | right_modified | right_sha256 | right_note
//   row 8 on, one row per row of the summary table, in its order: the entry
//   as the summary shows it, then for each side its absolute path (for a side
//   that is not there, where it would be), its size in bytes, its
//   modification time (UTC, ISO 8601), its SHA-256 (lower-case hex), all
//   from the one open file that was hashed (the size: the bytes hashed),
//   and, for a side without a digest, why: "存在しない", "folder", "not a
//   regular file", "unreadable" or "比較中に変更されました" (size, time and
//   digest then empty); the last also beside the digest of a file that
//   changed while the comparison read it whole.
// Printed, only rows 1-5 (A4 landscape, one page): the digests are for
// --verify, not for paper.
#ifndef VANTREL_REPORT_RECORD_SHEET_H_
#define VANTREL_REPORT_RECORD_SHEET_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/compared_record.h"
#include "report/report_layout.h"
#include "xlsx/sheet_cells.h"
#include "xlsx/workbook.h"

namespace vantrel {

// Its title, labels and column names are in report/report_layout.h.

// What the record sheet holds above its entries.
struct RecordHeader {
    std::string left_root, right_root;
    std::string version;
    std::string options;
    std::string run_time;
};

// What the record sheet holds.
struct ReportRecord {
    RecordHeader header;
    std::vector<RecordedEntry> entries;
};

// Adds the record sheet to `book`, after every sheet it holds: `header`
// (whose roots are the compared paths), then `compared`'s entries.
void write_record_sheet(Workbook& book, const RecordHeader& header, const ComparedRecord& compared);

// The record read back from the record sheet's cells, whatever program saved
// them; nothing when they are no record (a label or a column name missing).
std::optional<ReportRecord> read_record_sheet(const SheetCells& cells);

}  // namespace vantrel

#endif  // VANTREL_REPORT_RECORD_SHEET_H_
