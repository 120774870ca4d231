// The lines that are not blank matched alone, their opcodes mapped back onto
// all lines with the blank runs between them put back.
#include "text/blank_free_matching.h"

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
    std::vector<Opcode> take() { return std::move(ops_); }

  private:
    std::vector<Opcode> ops_;
};

}  // namespace

std::vector<Opcode> match_without_blank_lines(const std::vector<std::string_view>& left,
                                              const std::vector<std::string_view>& right,
                                              const std::vector<bool>& left_blank,
                                              const std::vector<bool>& right_blank) {
    // The lines that are not blank, and where each stands among all lines;
    // one more entry each for the end.
    std::vector<std::string_view> left_kept, right_kept;
    std::vector<size_t> left_at, right_at;
    for (size_t i = 0; i < left.size(); ++i) {
        if (!left_blank[i]) left_kept.push_back(left[i]), left_at.push_back(i);
    }
    for (size_t j = 0; j < right.size(); ++j) {
        if (!right_blank[j]) right_kept.push_back(right[j]), right_at.push_back(j);
    }
    left_at.push_back(left.size());
    right_at.push_back(right.size());

    OpcodeList ops;
    size_t i = 0, j = 0;  // the next line of each side not yet in a block
    for (const Opcode& op : match_lines(left_kept, right_kept)) {
        if (op.tag != OpTag::kEqual) {
            // The changed lines and the blank lines among them; blank lines
            // after the last changed line go with the next block.
            size_t i_end = op.i2 > op.i1 ? left_at[op.i2 - 1] + 1 : left_at[op.i1];
            size_t j_end = op.j2 > op.j1 ? right_at[op.j2 - 1] + 1 : right_at[op.j1];
            if (op.i2 == op.i1) i_end = i;
            if (op.j2 == op.j1) j_end = j;
            // Blank lines before the block stand apart from it.
            size_t i_first = op.i2 > op.i1 ? left_at[op.i1] : i;
            size_t j_first = op.j2 > op.j1 ? right_at[op.j1] : j;
            ops.add_changed(i, i_first, j, j_first);
            ops.add_changed(i_first, i_end, j_first, j_end);
            i = i_end, j = j_end;
            continue;
        }
        for (size_t k = 0; k < op.i2 - op.i1; ++k) {
            size_t li = left_at[op.i1 + k], rj = right_at[op.j1 + k];
            ops.add_changed(i, li, j, rj);  // the blank lines before the pair
            ops.add(OpTag::kEqual, li, li + 1, rj, rj + 1);
            i = li + 1, j = rj + 1;
        }
    }
    ops.add_changed(i, left.size(), j, right.size());
    return ops.take();
}

}  // namespace vantrel
