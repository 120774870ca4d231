// Gestalt (Ratcliff/Obershelp) matching of two lists of lines into opcodes.
// No line is junk; with 200 or more right lines, lines occurring more than
// n/100 + 1 times on the right are popular and never anchor a match.
#ifndef VANTREL_TEXT_SEQUENCE_MATCHER_H_
#define VANTREL_TEXT_SEQUENCE_MATCHER_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace vantrel {

enum class OpTag { kEqual, kReplace, kDelete, kInsert };

// Left lines [i1, i2) and right lines [j1, j2).
struct Opcode {
    OpTag tag;
    size_t i1, i2, j1, j2;
    bool operator==(const Opcode&) const = default;
};

// "equal", "replace", "delete" or "insert".
std::string_view op_tag_name(OpTag tag);

// Opcodes in order of position; together they cover both lists exactly.
std::vector<Opcode> match_lines(const std::vector<std::string_view>& left,
                                const std::vector<std::string_view>& right);

// The same over lines already replaced by ids (equal lines, equal ids).
std::vector<Opcode> match_ids(const std::vector<int>& left, const std::vector<int>& right);

}  // namespace vantrel

#endif  // VANTREL_TEXT_SEQUENCE_MATCHER_H_
