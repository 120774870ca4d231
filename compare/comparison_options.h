// What a comparison is told to ignore: the line rules (white space, letter
// case, blank lines) and the names left out of folder comparisons; whether it
// notes moved blocks; and the words in which a report states them.
#ifndef VANTREL_COMPARE_COMPARISON_OPTIONS_H_
#define VANTREL_COMPARE_COMPARISON_OPTIONS_H_

#include <string>
#include <vector>

#include "text/line_rules.h"

namespace vantrel {

struct ComparisonOptions {
    LineRules lines;
    // Wildcard patterns (text/glob_match.h) of entry names that folder
    // comparisons leave out, besides the fixed list; in the order given.
    std::vector<std::string> excluded_patterns;
    // Detail sheets note the moved blocks among the differing lines
    // (compare/moved_lines.h); no line's verdict changes.
    bool moves = false;
    // How many threads may work on the report at once: decided where the
    // program starts (the processors it may run on) and passed down from
    // here. 1 keeps every step on the calling thread; the report is the
    // same either way. Not a comparison option: no report states it.
    unsigned parallelism = 1;

    // Anything besides the default exact comparison.
    bool any() const { return lines != LineRules{} || !excluded_patterns.empty() || moves; }
};

// A statement of the options as a list, so that it can be cut between two
// excluded patterns: `opening` holds everything before the first pattern's
// item (with what separates them), `items` one item per pattern, in order,
// `separator` what goes between two items.
struct OptionsStatement {
    std::string opening;
    std::vector<std::string> items;
    std::string separator;

    // The statement whole.
    std::string joined() const;
};

// The options for a reviewer, one phrase each with its command-line letter,
// e.g. "空白の量の違いを無視 (-b)、除外する名前 (-x)：*.o, build"; "" when
// none is set. Its items are the patterns.
OptionsStatement state_options_in_words(const ComparisonOptions& options);
std::string options_in_words(const ComparisonOptions& options);

// The options as command-line words for the log, long forms, e.g.
// "--ignore-space-change --exclude=*.o"; "" when none is set. Its items are
// the "--exclude=" words.
OptionsStatement state_options_as_arguments(const ComparisonOptions& options);
std::string options_as_arguments(const ComparisonOptions& options);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_COMPARISON_OPTIONS_H_
