// The moved blocks of a compared pair, as the detail sheet notes them: the
// changed lines of each side that belong to a block moved elsewhere, with
// where the block's other copy begins.
#ifndef VANTREL_COMPARE_MOVED_LINES_H_
#define VANTREL_COMPARE_MOVED_LINES_H_

#include <cstddef>
#include <vector>

#include "compare/text_pair.h"

namespace vantrel {

// A line of a moved block: its index in its file and the index of the first
// line of the block's copy in the other file.
struct MovedLine {
    size_t line;
    size_t other_first;
    bool operator==(const MovedLine&) const = default;
};

struct MovedLines {
    std::vector<MovedLine> left, right;  // each in line order
    size_t blocks = 0;
    size_t lines = 0;  // the blocks' lines, counted on one side
};

// The moved blocks (text/moved_blocks.h) between the removed lines (left
// lines on a difference row, is_difference_row) and the added ones (right
// lines on a difference row), each compared by its key under the
// comparison's rules. Lines on rows of a changed block that are no
// difference (blank lines under ignore_blank_lines) are passed over: they
// neither join nor split a block and are no part of one. Lines of equal
// blocks split blocks.
MovedLines find_moved_lines(const TextComparison& comparison);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_MOVED_LINES_H_
