// The detail sheet: two text files side by side, line by line, with every
// differing line marked "x" and coloured and the unchanged lines away from
// the differences folded.
#ifndef VANTREL_REPORT_DETAIL_SHEET_H_
#define VANTREL_REPORT_DETAIL_SHEET_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compare/text_pair.h"
#include "report/report_layout.h"
#include "xlsx/workbook.h"

namespace vantrel {

// The detail sheet's columns and header are in report/report_layout.h.

class SheetReview;

// What a filled detail sheet tells its summary row.
struct DetailSheetOutcome {
    uint32_t last_row;  // the last comparison row; 2 when there is none
    // What the rows do not show (storage differences, a cut sheet), for the
    // summary row and the log; empty when nothing.
    std::string note;
    uint64_t differing_rows = 0;  // rows marked "x"
    uint64_t carried_rows = 0;    // of those, rows given reviewers' cells from an earlier review
    // Of the differing rows, those whose B (check1) and C (check2) hold a
    // value (carried from an earlier review).
    uint64_t rows_with_check1 = 0, rows_with_check2 = 0;
    // The moved blocks noted, and their lines counted on one side; 0 without
    // moves asked for.
    uint64_t moved_blocks = 0, moved_lines = 0;
};

// "移動したブロック 2 (45 行)": the moved blocks of a sheet, for its summary row.
std::string moved_blocks_note(const DetailSheetOutcome& outcome);

// Fills the new, empty, streamed sheet `sheet` from a comparison of `left_path`
// (left) and `right_path` (right). With `earlier`, the earlier review of the
// same entry, each differing row takes the reviewers' cells of an earlier
// row with the same texts (SheetReview::take), in the carried look. With
// `moves`, each line of a moved block (compare/moved_lines.h) keeps its row
// and its "x", and gets a note in M saying where the block's other copy
// begins and a font colour of its own; N1 counts the blocks.
// A side that is not there (nothing for its path: a file found on the other
// side only, compared with an empty file) reads kAbsentSide in the header.
DetailSheetOutcome write_detail_sheet(Sheet& sheet, std::optional<std::string_view> left_path,
                                      std::optional<std::string_view> right_path,
                                      const TextComparison& comparison,
                                      SheetReview* earlier = nullptr, bool moves = false);

}  // namespace vantrel

#endif  // VANTREL_REPORT_DETAIL_SHEET_H_
