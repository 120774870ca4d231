// The removed and added lines of a compared pair gathered for the moved
// block search, and the blocks found spread back onto the lines.
#include "compare/moved_lines.h"

#include <algorithm>

#include "text/letters_digits.h"
#include "text/line_rules.h"
#include "text/moved_blocks.h"

namespace vantrel {
namespace {

// A side's lines on difference rows, in file order, keys in `storage`.
struct Side {
    std::vector<MoveLine> lines;
    std::vector<size_t> index;    // each one's index in its file
    std::vector<size_t> key_end;  // where each key ends in `storage`
    std::string storage;
    uint32_t run = 0;
    bool split = false;  // a line of an equal block since the last one gathered

    void add(std::string_view line, size_t at, const LineRules& rules) {
        if (split) ++run;
        split = false;
        MoveLine move;
        move.run = run;
        // Blank as -B takes it: empty, or only white space when the rules
        // ignore white space.
        move.blank = is_blank_line(line, rules);
        move.letters_digits = static_cast<uint32_t>(count_letters_digits(line));
        if (rules.keys_are_lines()) {
            move.key = line;
        } else {
            append_line_key(line, rules, &storage);
        }
        key_end.push_back(storage.size());
        lines.push_back(move);
        index.push_back(at);
    }
    // Points the keys into `storage`, now that it no longer grows.
    void settle(const LineRules& rules) {
        if (rules.keys_are_lines()) return;
        size_t begin = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            lines[i].key = std::string_view(storage).substr(begin, key_end[i] - begin);
            begin = key_end[i];
        }
    }
};

}  // namespace

MovedLines find_moved_lines(const TextComparison& comparison) {
    const LineRules& rules = comparison.rules;
    Side left, right;
    for (const Opcode& op : comparison.opcodes) {
        if (op.tag == OpTag::kEqual) {
            left.split = right.split = true;
            continue;
        }
        const size_t rows = std::max(op.i2 - op.i1, op.j2 - op.j1);
        for (size_t k = 0; k < rows; ++k) {
            if (!is_difference_row(comparison, op, k)) continue;
            if (op.i1 + k < op.i2) left.add(comparison.left.lines[op.i1 + k], op.i1 + k, rules);
            if (op.j1 + k < op.j2) right.add(comparison.right.lines[op.j1 + k], op.j1 + k, rules);
        }
    }
    left.settle(rules);
    right.settle(rules);
    MovedLines moved;
    const std::vector<MovedBlock> blocks = find_moved_blocks(left.lines, right.lines);
    moved.blocks = blocks.size();
    for (const MovedBlock& block : blocks) {
        moved.lines += block.count;
        for (size_t t = 0; t < block.count; ++t) {
            moved.left.push_back({left.index[block.left + t], right.index[block.right]});
            moved.right.push_back({right.index[block.right + t], left.index[block.left]});
        }
    }
    // The blocks come by left line; the right lines are put in order too.
    std::sort(moved.right.begin(), moved.right.end(),
              [](const MovedLine& a, const MovedLine& b) { return a.line < b.line; });
    return moved;
}

}  // namespace vantrel
