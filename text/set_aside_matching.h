// Line matching that the lines set aside cannot steer (blank lines under -B,
// lines that match an -I pattern): the lines are matched with those taken
// out, and they go back in as blocks of their own between the matched ones,
// so that such a line added or removed never splits or shifts a match.
#ifndef VANTREL_TEXT_SET_ASIDE_MATCHING_H_
#define VANTREL_TEXT_SET_ASIDE_MATCHING_H_

#include <string_view>
#include <vector>

#include "text/sequence_matcher.h"

namespace vantrel {

// Opcodes over all of `left` and `right` (the keys lines are compared by),
// where `left_aside[i]` and `right_aside[j]` say which lines are set aside.
// The other lines are matched as match_lines() matches them alone, and each
// of their blocks keeps its rows: row k of a changed block pairs the k-th
// changed line of each side (a block's rows pair its k-th left and k-th right
// line). A line set aside is never in a row with a line that is not: those
// that stand between two equal lines, at the start or the end, or between
// two lines of a changed block, form blocks of their own that are not equal
// (delete, insert, or replace when both sides have some), where they stand
// in each file. So a line set aside added or removed anywhere adds or
// removes only rows that hold nothing but lines set aside.
std::vector<Opcode> match_with_lines_set_aside(const std::vector<std::string_view>& left,
                                               const std::vector<std::string_view>& right,
                                               const std::vector<bool>& left_aside,
                                               const std::vector<bool>& right_aside);

}  // namespace vantrel

#endif  // VANTREL_TEXT_SET_ASIDE_MATCHING_H_
