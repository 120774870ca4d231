// Which rows of a detail sheet fold away: the unchanged lines farther than a
// few lines from every difference, which the sheet groups in its outline and
// collapses, so that a reader sees each difference with the lines around it.
#ifndef VANTREL_REPORT_FOLDED_RUNS_H_
#define VANTREL_REPORT_FOLDED_RUNS_H_

#include <cstdint>
#include <vector>

#include "text/sequence_matcher.h"

namespace vantrel {

// Unchanged lines kept in view before and after each difference.
constexpr uint64_t kContextLines = 3;

// Comparison rows [begin, end), counted from 0: one row per line pair as the
// opcodes lay them out.
struct RowSpan {
    uint64_t begin, end;
    bool operator==(const RowSpan&) const = default;
};

// The rows that fold away, in order, each span one run of unchanged lines
// less the kContextLines next to a difference on either side; a file pair
// without a difference keeps its first kContextLines in view. Rows from
// `rows_shown` on are not on the sheet and fold nowhere. Spans are never
// empty, and at least one row in view stands between two of them.
std::vector<RowSpan> folded_runs(const std::vector<Opcode>& opcodes, uint64_t rows_shown);

}  // namespace vantrel

#endif  // VANTREL_REPORT_FOLDED_RUNS_H_
