// The folder mode's table: two folder trees walked depth first, one summary
// row per entry, the entries of common sub-folders in their folder's place.
#ifndef VANTREL_REPORT_FOLDER_WALK_H_
#define VANTREL_REPORT_FOLDER_WALK_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "report/level_source.h"
#include "report/summary_table.h"

namespace vantrel {

// What a folder walk left out of the table.
struct FolderWalkOutcome {
    uint32_t next_row;  // the first row left free
    // Entries on the ignore list or matching an excluded pattern, on either
    // side, found and not entered.
    size_t ignored_entries;
    // Entries found on one side only whose contents no row shows (new files
    // not asked for): files, and folders counted as one each.
    size_t one_sided_unshown = 0;
    // Renames were looked for among identical files only: the files found
    // on one side only, left and right, were more than the limit.
    std::optional<std::pair<size_t, size_t>> renames_unsought = std::nullopt;
};

// How the walk takes what it finds on one side only under `options`.
OneSided one_sided_taken(const ComparisonOptions& options);

// Writes the rows for folders `dir1` (left) and `dir2` (right) and everything
// below them to `table` from its next row on, each showing full paths, with a
// detail sheet for each pair of differing text files, compared as the
// table's options say. Each name on the ignore list or matching one of the
// options' excluded patterns that it meets gets a "w, " log line instead of
// a row.
FolderWalkOutcome compare_dirs(const std::string& dir1, const std::string& dir2,
                               SummaryTable& table);

// The same walk over the levels of `levels`, whose top level is `root1`
// (left) and `root2` (right).
FolderWalkOutcome walk_levels(LevelSource& levels, const std::string& root1,
                              const std::string& root2, SummaryTable& table);

}  // namespace vantrel

#endif  // VANTREL_REPORT_FOLDER_WALK_H_
