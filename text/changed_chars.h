// The characters that differ between two lines of a difference row, found by
// matching the two texts character by character, within a bounded cost.
#ifndef VANTREL_TEXT_CHANGED_CHARS_H_
#define VANTREL_TEXT_CHANGED_CHARS_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel {

// Bytes [begin, end) of a line: whole characters.
struct ByteSpan {
    size_t begin, end;
    bool operator==(const ByteSpan&) const = default;
};

// The changed characters of each line, in order, each span as long as it can
// be (two spans never touch).
struct ChangedChars {
    std::vector<ByteSpan> left, right;
};

// After the common beginning and end of both lines, no more than this many
// characters on either side are matched one by one.
constexpr size_t kMaxMatchedChars = 199;

// The characters of `left` and `right` (valid UTF-8) that are not part of the
// gestalt match of the two lines taken as lists of code points. Nothing when
// the lines are equal, when either is not valid UTF-8, when the part between
// their common beginning and end holds more than kMaxMatchedChars characters
// on either side, or when less than half of all their characters match: such
// lines are shown whole, as differing lines always were.
std::optional<ChangedChars> changed_chars(std::string_view left, std::string_view right);

}  // namespace vantrel

#endif  // VANTREL_TEXT_CHANGED_CHARS_H_
