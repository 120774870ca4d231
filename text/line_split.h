// Splits decoded text into lines at the Unicode line boundaries.
#ifndef VANTREL_TEXT_LINE_SPLIT_H_
#define VANTREL_TEXT_LINE_SPLIT_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

// Splits UTF-8 `text` at LF, CR LF (one boundary), CR, VT, FF, FS, GS, RS,
// NEL, U+2028 and U+2029. Boundaries belong to no line; a boundary at the
// very end adds no empty line; an empty text has no lines. The views point
// into `text`.
std::vector<std::string_view> split_lines(std::string_view text);

// The line boundaries that a text uses, as split_lines() finds them.
struct LineBreaks {
    bool lf = false, crlf = false, cr = false;
    // The other boundaries, in kOtherBreakNames' order: a bit each.
    uint8_t others = 0;
    bool final_break = false;  // the text ends with a boundary
    bool operator==(const LineBreaks&) const = default;
};

inline constexpr std::string_view kOtherBreakNames[] = {"VT",  "FF",  "FS",     "GS",
                                                        "RS",  "NEL", "U+2028", "U+2029"};

LineBreaks find_line_breaks(std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_TEXT_LINE_SPLIT_H_
