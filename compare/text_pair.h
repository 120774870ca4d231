// A pair of text files as the report compares them: each read whole,
// decoded by the first encoding that accepts all of it, split into lines,
// and the two line lists matched under the line rules.
#ifndef VANTREL_COMPARE_TEXT_PAIR_H_
#define VANTREL_COMPARE_TEXT_PAIR_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/text_storage.h"
#include "text/line_rules.h"
#include "text/sequence_matcher.h"

namespace vantrel {

// A text file read whole, decoded and split; the lines point into `*text`,
// which stays put when the value is moved.
struct TextLines {
    std::unique_ptr<const std::string> text;
    std::vector<std::string_view> lines;
    TextStorage storage;
};

// Reads `path` and decodes it with the first of utf-8, shift_jis, cp932 and
// euc-jp that accepts all of it, logging each rejection. Nothing when the file
// cannot be read or no decoder accepts it.
std::optional<TextLines> read_text_lines(const std::string& path);

// Two files read and matched, ready to be laid out.
struct TextComparison {
    TextLines left;
    TextLines right;
    // Equal blocks hold lines equal under `rules` (with exact rules, equal
    // bytes); both sides' lines stand as they are in the files.
    std::vector<Opcode> opcodes;
    LineRules rules;
};

// Reads both files (left first) and matches their lines, each compared by
// its key under `rules` (text/line_rules.h); when the rules ignore blank
// lines, blank lines take no part in the match (text/blank_free_matching.h).
// Nothing when either cannot be read or decoded.
std::optional<TextComparison> compare_text_files(const std::string& left_path,
                                                 const std::string& right_path,
                                                 const LineRules& rules = {});

// Whether row `k` of block `op` is a difference: a row of a block that is not
// equal, unless the rules ignore blank lines and every line in the row is
// blank (a blank line facing nothing or another blank line).
bool is_difference_row(const TextComparison& comparison, const Opcode& op, size_t k);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_TEXT_PAIR_H_
