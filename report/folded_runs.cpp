// The unchanged runs of a comparison that fold away, less their context.
#include "report/folded_runs.h"

#include <algorithm>

namespace vantrel {

std::vector<RowSpan> folded_runs(const std::vector<Opcode>& opcodes, uint64_t rows_shown) {
    std::vector<RowSpan> spans;
    uint64_t at = 0;  // the first row of the opcode
    for (size_t k = 0; k < opcodes.size() && at < rows_shown; ++k) {
        const Opcode& op = opcodes[k];
        const uint64_t rows = std::max(op.i2 - op.i1, op.j2 - op.j1);
        if (op.tag == OpTag::kEqual) {
            const bool change_before = k > 0;
            const bool change_after = k + 1 < opcodes.size();
            // Without a difference anywhere the file's start stays in view.
            const uint64_t kept_before = change_before || !change_after ? kContextLines : 0;
            const uint64_t kept_after = change_after ? kContextLines : 0;
            if (rows > kept_before + kept_after) {
                RowSpan span{at + kept_before, std::min(at + rows - kept_after, rows_shown)};
                if (span.begin < span.end) spans.push_back(span);
            }
        }
        at += rows;
    }
    return spans;
}

}  // namespace vantrel
