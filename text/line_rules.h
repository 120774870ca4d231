// The rules under which two lines count as equal (white space, letter case,
// blank lines, lines that match a pattern), and the key a line is compared by
// under them.
#ifndef VANTREL_TEXT_LINE_RULES_H_
#define VANTREL_TEXT_LINE_RULES_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/changed_chars.h"
#include "text/line_patterns.h"

namespace vantrel {

enum class SpaceRule {
    kExact,         // white space counts like any other character
    kIgnoreChange,  // any run of white space equals any other; none at the end
    kIgnoreAll,     // white space is not compared at all
};

struct LineRules {
    SpaceRule space = SpaceRule::kExact;
    bool ignore_case = false;
    // Blank lines (see is_blank_line) take no part in the match, and a row
    // whose lines are all blank is not a difference.
    bool ignore_blank_lines = false;
    // Lines in which one of these patterns is found (the line as read, not
    // its key) are set aside like blank lines under ignore_blank_lines; null
    // for none. Shared, read only, by every comparison of a report.
    std::shared_ptr<const LinePatterns> ignored_lines;

    // Lines are compared byte for byte: each line is its own key.
    bool keys_are_lines() const { return space == SpaceRule::kExact && !ignore_case; }
    // Some lines may take no part in the match (blank ones, ignored ones).
    bool sets_lines_aside() const { return ignore_blank_lines || ignored_lines != nullptr; }
    // Equal rules; the ignored lines' patterns are compared by their texts.
    bool operator==(const LineRules& other) const;
};

// White space inside a line: TAB, SPACE, NO-BREAK SPACE, OGHAM SPACE MARK,
// U+2000..U+200A, NARROW NO-BREAK SPACE, MEDIUM MATHEMATICAL SPACE and the
// IDEOGRAPHIC SPACE (U+3000): Unicode's White_Space characters that do not
// end a line.
bool is_white_space(char32_t c);

// Appends the key of `line` (valid UTF-8) under `rules` to `key`: white
// space as `rules.space` says, letter case folded with ignore_case
// (fold_case, text/case_folding.h; a folded character may be longer or
// shorter in UTF-8). With `origin`, appends for each byte of the key the
// bytes of `line` it stands for (a whole character; a run of white space
// that became one blank stands for the whole run).
void append_line_key(std::string_view line, const LineRules& rules, std::string* key,
                     std::vector<ByteSpan>* origin = nullptr);

// Empty, or, when white space is ignored in any way, nothing but white space.
bool is_blank_line(std::string_view line, const LineRules& rules);

// changed_chars() of the two lines' keys, mapped back onto the lines: what
// the rules ignore is never marked. With keys_are_lines(), changed_chars().
std::optional<ChangedChars> changed_chars_under(std::string_view left, std::string_view right,
                                                const LineRules& rules);

}  // namespace vantrel

#endif  // VANTREL_TEXT_LINE_RULES_H_
