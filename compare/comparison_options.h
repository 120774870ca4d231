// What a comparison is told to ignore: the line rules (white space, letter
// case, blank lines, lines matching a pattern) and the names left out of
// folder comparisons; whether it notes moved blocks; the encodings it tries;
// and the words in which a report states them.
#ifndef VANTREL_COMPARE_COMPARISON_OPTIONS_H_
#define VANTREL_COMPARE_COMPARISON_OPTIONS_H_

#include <string>
#include <vector>

#include "text/line_rules.h"
#include "text/text_decoding.h"

namespace vantrel {

struct ComparisonOptions {
    LineRules lines;
    // Wildcard patterns (text/glob_match.h) of entry names that folder
    // comparisons leave out, besides the fixed list; in the order given.
    std::vector<std::string> excluded_patterns;
    // Detail sheets note the moved blocks among the differing lines
    // (compare/moved_lines.h); no line's verdict changes.
    bool moves = false;
    // A file found on one side only is compared with an empty file (a
    // detail sheet of its lines), and a folder on one side only is walked
    // for such files.
    bool new_files = false;
    // A removed and an added file anywhere in the compared trees whose
    // lines are at least this many percent alike are one renamed pair; 0:
    // renames are not looked for.
    unsigned rename_threshold = 0;
    // The encodings tried, in order, on a file that no UTF-16 byte-order mark
    // names (--encoding; compare/chosen_encodings.h); empty for the default
    // list, utf-8, shift_jis, cp932, euc-jp.
    std::vector<Encoding> encodings;
    // How many threads may work on the report at once: decided where the
    // program starts (the processors it may run on) and passed down from
    // here. 1 keeps every step on the calling thread; the report is the
    // same either way. Not a comparison option: no report states it.
    unsigned parallelism = 1;

    // Anything besides the default exact comparison.
    bool any() const {
        return lines != LineRules{} || !excluded_patterns.empty() || moves || new_files ||
               rename_threshold != 0 || !encodings.empty();
    }
};

// A statement of the options as lists, so that it can be cut between two
// patterns: `opening` holds everything before the first list's first item
// (with what separates them), `items` one item per pattern, in order,
// `separator` what goes between two items. A second list may follow the
// first (the excluded names after the ignored lines' patterns): `between`
// holds what stands between the two, `later_items` its items.
struct OptionsStatement {
    std::string opening;
    std::vector<std::string> items;
    std::string separator;
    std::string between;
    std::vector<std::string> later_items;

    // The statement whole.
    std::string joined() const;
};

// The options for a reviewer, one phrase each with its command-line letter,
// e.g. "空白の量の違いを無視 (-b)、文字コード (--encoding)：windows-1252, utf-8、
// 除外する名前 (-x)：*.o, build"; "" when none is set. Its lists are the -I
// patterns and the -x patterns.
OptionsStatement state_options_in_words(const ComparisonOptions& options);
std::string options_in_words(const ComparisonOptions& options);

// Compiles the -I `patterns` into `options->lines.ignored_lines` (none when
// `patterns` is empty). False when one does not compile; then `problem` says
// which and why, e.g. "-I 'a(b': missing closing parenthesis at offset 3".
bool set_ignored_lines(const std::vector<std::string>& patterns, ComparisonOptions* options,
                       std::string* problem);

// The options as command-line words for the log, long forms, e.g.
// "--ignore-space-change --encoding=windows-1252,utf-8 --exclude=*.o"; ""
// when none is set. Its lists are
// the "--ignore-matching-lines=" words and the "--exclude=" words.
OptionsStatement state_options_as_arguments(const ComparisonOptions& options);
std::string options_as_arguments(const ComparisonOptions& options);

}  // namespace vantrel

#endif  // VANTREL_COMPARE_COMPARISON_OPTIONS_H_
