// The lines not set aside matched alone, their opcodes mapped back onto all
// lines with the runs set aside between them put back.
#include "text/set_aside_matching.h"

#include <algorithm>

namespace vantrel {
namespace {

// Collects opcodes, merging an equal block into the equal block before it.
class OpcodeList {
  public:
    void add(OpTag tag, size_t i1, size_t i2, size_t j1, size_t j2) {
        if (i1 == i2 && j1 == j2) return;
        if (tag == OpTag::kEqual && !ops_.empty() && ops_.back().tag == OpTag::kEqual &&
            ops_.back().i2 == i1 && ops_.back().j2 == j1) {
            ops_.back().i2 = i2;
            ops_.back().j2 = j2;
            return;
        }
        ops_.push_back({tag, i1, i2, j1, j2});
    }
    // Left lines [i1, i2) against right lines [j1, j2), neither side equal.
    void add_changed(size_t i1, size_t i2, size_t j1, size_t j2) {
        OpTag tag = i1 == i2 ? OpTag::kInsert : j1 == j2 ? OpTag::kDelete : OpTag::kReplace;
        add(tag, i1, i2, j1, j2);
    }
    // The pieces of one changed block, in order, from here on (see
    // add_piece); the first piece never joins the block before it.
    void start_block() { block_start_ = ops_.size(); }
    // add_changed(), joined to the piece before it when that leaves every
    // row as it is: a block's row k pairs its k-th left line with its k-th
    // right line, so two pieces join only when the one before has as many
    // lines on each side, or when this one adds lines only to the side that
    // the one before has more of.
    void add_piece(size_t i1, size_t i2, size_t j1, size_t j2) {
        if (i1 == i2 && j1 == j2) return;
        if (ops_.size() > block_start_) {
            Opcode& last = ops_.back();
            const size_t left = last.i2 - last.i1, right = last.j2 - last.j1;
            if (left == right || (left > right && j1 == j2) || (left < right && i1 == i2)) {
                last.i2 = i2;
                last.j2 = j2;
                last.tag = last.i1 == last.i2   ? OpTag::kInsert
                           : last.j1 == last.j2 ? OpTag::kDelete
                                                : OpTag::kReplace;
                return;
            }
        }
        add_changed(i1, i2, j1, j2);
    }
    std::vector<Opcode> take() { return std::move(ops_); }

  private:
    std::vector<Opcode> ops_;
    size_t block_start_ = 0;
};

}  // namespace

std::vector<Opcode> match_with_lines_set_aside(const std::vector<std::string_view>& left,
                                               const std::vector<std::string_view>& right,
                                               const std::vector<bool>& left_aside,
                                               const std::vector<bool>& right_aside) {
    // The lines not set aside, and where each stands among all lines;
    // one more entry each for the end.
    std::vector<std::string_view> left_kept, right_kept;
    std::vector<size_t> left_at, right_at;
    for (size_t i = 0; i < left.size(); ++i) {
        if (!left_aside[i]) left_kept.push_back(left[i]), left_at.push_back(i);
    }
    for (size_t j = 0; j < right.size(); ++j) {
        if (!right_aside[j]) right_kept.push_back(right[j]), right_at.push_back(j);
    }
    left_at.push_back(left.size());
    right_at.push_back(right.size());

    OpcodeList ops;
    size_t i = 0, j = 0;  // the next line of each side not yet in a block
    for (const Opcode& op : match_lines(left_kept, right_kept)) {
        if (op.tag != OpTag::kEqual) {
            // Row k of the block pairs the k-th changed line of each side, as
            // without the lines set aside. Those before a side's k-th line
            // stand in rows of their own just before row k (before the block
            // for k = 0), so none faces a changed line; those after a side's
            // last changed line go with the next block.
            const size_t left_count = op.i2 - op.i1, right_count = op.j2 - op.j1;
            const size_t i_first = left_count > 0 ? left_at[op.i1] : i;
            const size_t j_first = right_count > 0 ? right_at[op.j1] : j;
            ops.add_changed(i, i_first, j, j_first);
            ops.start_block();
            i = i_first, j = j_first;
            size_t piece_i = i, piece_j = j;  // the rows not yet added start here
            for (size_t k = 0; k < std::max(left_count, right_count); ++k) {
                const size_t li = k < left_count ? left_at[op.i1 + k] : i;
                const size_t rj = k < right_count ? right_at[op.j1 + k] : j;
                if (li > i || rj > j) {
                    ops.add_piece(piece_i, i, piece_j, j);
                    ops.add_piece(i, li, j, rj);
                    piece_i = li, piece_j = rj;
                }
                if (k < left_count) i = li + 1;
                if (k < right_count) j = rj + 1;
            }
            ops.add_piece(piece_i, i, piece_j, j);
            continue;
        }
        for (size_t k = 0; k < op.i2 - op.i1; ++k) {
            size_t li = left_at[op.i1 + k], rj = right_at[op.j1 + k];
            ops.add_changed(i, li, j, rj);  // the lines set aside before the pair
            ops.add(OpTag::kEqual, li, li + 1, rj, rj + 1);
            i = li + 1, j = rj + 1;
        }
    }
    ops.add_changed(i, left.size(), j, right.size());
    return ops.take();
}

}  // namespace vantrel
