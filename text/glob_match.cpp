// Wildcard matching by backtracking to the last "*" only: each "*" retries
// from one character further, so the cost stays bounded by the product of
// the two lengths, whatever the pattern.
#include "text/glob_match.h"

#include <vector>

#include "text/case_folding.h"
#include "text/utf8.h"

namespace vantrel {
namespace {

// Decodes pattern and name into code points and walks both from the left, keeping a single retry
// point: the place after the latest "*" and the name position its run has reached. On a mismatch
// the walk returns there and lets that "*" take one more character. Bracket sets are tested by
// match_set, which also tells the walk where the set ends. When the name is used up, what is left
// of the pattern may be nothing but "*".
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> points;
    for (size_t at = 0; at < text.size();) points.push_back(next_code_point(text, at));
    return points;
}

// Matches the set that opens at pattern[p] ("[") against `c`. Returns the
// index after its "]", or 0 when the set has no "]" (then "[" is itself).
size_t match_set(const std::vector<char32_t>& pattern, size_t p, char32_t c, bool ignore_case,
                 bool* matched) {
    size_t at = p + 1;
    bool negated = at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^');
    if (negated) ++at;
    bool found = false;
    bool first = true;
    auto fold = [&](char32_t x) { return ignore_case ? fold_case(x) : x; };
    // `first` lets a "]" straight after the opening or the negation be a member, so "[]]" matches
    // "]".
    while (at < pattern.size() && (first || pattern[at] != ']')) {
        first = false;
        char32_t low = pattern[at];
        if (low == '\\' && at + 1 < pattern.size()) low = pattern[++at];
        ++at;
        char32_t high = low;
        // A "-" just before the closing "]" is an ordinary member: "[a-]" holds "a" and "-".
        if (at + 1 < pattern.size() && pattern[at] == '-' && pattern[at + 1] != ']') {
            high = pattern[at + 1];
            // Stepping over the backslash here means the `at += 2` below lands after the upper
            // end, escaped or not.
            if (high == '\\' && at + 2 < pattern.size()) high = pattern[++at + 1];
            at += 2;
        }
        // The unfolded test is needed even when case is ignored: "_" lies within "[A-z]", but not
        // between the folded ends "a" and "z".
        if ((low <= c && c <= high) || (fold(low) <= fold(c) && fold(c) <= fold(high))) {
            found = true;
        }
    }
    // 0 cannot be a real result, since an index after "]" is greater than p; `*matched` is left
    // unset.
    if (at >= pattern.size()) return 0;
    *matched = found != negated;
    return at + 1;
}

}  // namespace

bool glob_matches(std::string_view pattern_text, std::string_view name_text, bool ignore_case) {
    const std::vector<char32_t> pattern = code_points(pattern_text);
    const std::vector<char32_t> name = code_points(name_text);
    size_t p = 0, n = 0;
    size_t star = std::string_view::npos, star_name = 0;
    while (n < name.size()) {
        if (p < pattern.size()) {
            const char32_t want = pattern[p];
            if (want == '*') {
                // The "*" starts with an empty run and replaces any earlier retry point.
                star = ++p;
                star_name = n;
                continue;
            }
            if (want == '?') {
                ++p, ++n;
                continue;
            }
            if (want == '[') {
                bool matched = false;
                size_t after = match_set(pattern, p, name[n], ignore_case, &matched);
                if (after != 0) {
                    // A closed set that does not match falls through to the retry below.
                    if (matched) {
                        p = after, ++n;
                        continue;
                    }
                } else if (name[n] == '[') {
                    ++p, ++n;
                    continue;
                }
            } else {
                char32_t literal = want;
                size_t next = p + 1;
                if (want == '\\' && p + 1 < pattern.size()) literal = pattern[p + 1], next = p + 2;
                if (literal == name[n] ||
                    (ignore_case && fold_case(literal) == fold_case(name[n]))) {
                    p = next, ++n;
                    continue;
                }
            }
        }
        // Also reached when the pattern is used up but the name is not. With "*.o" and "a.b.o",
        // the "." at 1 matches, "b" is not "o", and the "*" is stretched until the last ".o" fits.
        if (star == std::string_view::npos) return false;
        p = star;
        n = ++star_name;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace vantrel
