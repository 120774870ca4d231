// Line matching that blank lines cannot steer: the lines are matched with the
// blank ones taken out, and the blank lines go back in as blocks of their own
// between the matched ones, so that a blank line added or removed never
// splits or shifts a match.
#ifndef VANTREL_TEXT_BLANK_FREE_MATCHING_H_
#define VANTREL_TEXT_BLANK_FREE_MATCHING_H_

#include <string_view>
#include <vector>

#include "text/sequence_matcher.h"

namespace vantrel {

// Opcodes over all of `left` and `right` (the keys lines are compared by),
// where `left_blank[i]` and `right_blank[j]` say which lines are blank. The
// other lines are matched as match_lines() matches them alone, and each of
// their blocks keeps its rows: row k of a changed block pairs the k-th
// changed line of each side (a block's rows pair its k-th left and k-th right
// line). Blank lines are never in a row with a line that is not blank: those
// that stand between two equal lines, at the start or the end, or between
// two lines of a changed block, form blocks of their own that are not equal
// (delete, insert, or replace when both sides have some), where they stand
// in each file. So a blank line added or removed anywhere adds or removes
// only rows that hold nothing but blank lines.
std::vector<Opcode> match_without_blank_lines(const std::vector<std::string_view>& left,
                                              const std::vector<std::string_view>& right,
                                              const std::vector<bool>& left_blank,
                                              const std::vector<bool>& right_blank);

}  // namespace vantrel

#endif  // VANTREL_TEXT_BLANK_FREE_MATCHING_H_
