// Moved blocks: runs of removed lines whose keys stand again, in the same
// order, as a run of added lines elsewhere, found without going quadratic on
// repeated lines.
#ifndef VANTREL_TEXT_MOVED_BLOCKS_H_
#define VANTREL_TEXT_MOVED_BLOCKS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

// A removed or an added line, one of a side's list in file order.
struct MoveLine {
    std::string_view key;  // what the line is compared by
    // Lines of a side with the same run number are consecutive: nothing
    // but lines set aside stands between them. The numbers never go down.
    uint32_t run = 0;
    bool blank = false;           // nothing but white space
    uint32_t letters_digits = 0;  // Unicode letters and digits in the line
};

// Left lines [left, left + count) of the removed list and right lines
// [right, right + count) of the added list, key for key.
struct MovedBlock {
    size_t left, right, count;
    bool operator==(const MovedBlock&) const = default;
};

// The least a moved block holds.
inline constexpr size_t kMinMovedLines = 3;  // lines that are not blank
inline constexpr uint32_t kMinMovedLettersDigits = 20;

// A key standing more often than this in the removed or the added list
// never anchors a block (a block may still run through such lines).
inline constexpr size_t kMoveAnchorLimit = 8;

// The moved blocks between `removed` and `added`, ordered by their left
// line. Candidates are the longest runs of equal keys, each within one run
// number on both sides, holding at least kMinMovedLines non-blank lines and
// kMinMovedLettersDigits letters and digits. They are taken longest first
// (ties: the earlier left line, then the earlier right line); a line
// belongs to at most one block, and a candidate that overlaps a block
// taken is cut to its untaken parts, which are candidates in turn.
//
// Only runs holding a key that stands at most `anchor_limit` times on each
// side are found: a block made only of frequent lines ("}", "return 0;")
// may be missed. Each line stands in at most 2 * anchor_limit candidate
// runs, so the work grows with the lines times anchor_limit, not with the
// square of a repeated line's count.
std::vector<MovedBlock> find_moved_blocks(const std::vector<MoveLine>& removed,
                                          const std::vector<MoveLine>& added,
                                          size_t anchor_limit = kMoveAnchorLimit);

}  // namespace vantrel

#endif  // VANTREL_TEXT_MOVED_BLOCKS_H_
