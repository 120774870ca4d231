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
// other lines are matched as match_lines() matches them alone. Blank lines
// that stand between two equal lines, or at the start or the end, form
// blocks that are not equal (delete, insert, or replace when both sides have
// some); blank lines inside a changed block stay in it.
std::vector<Opcode> match_without_blank_lines(const std::vector<std::string_view>& left,
                                              const std::vector<std::string_view>& right,
                                              const std::vector<bool>& left_blank,
                                              const std::vector<bool>& right_blank);

}  // namespace vantrel

#endif  // VANTREL_TEXT_BLANK_FREE_MATCHING_H_
