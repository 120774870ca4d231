// Splits decoded text into lines at the Unicode line boundaries.
#ifndef VANTREL_PLATFORM_LINE_SPLIT_H_
#define VANTREL_PLATFORM_LINE_SPLIT_H_

#include <string_view>
#include <vector>

namespace vantrel {

// Splits UTF-8 `text` at LF, CR LF (one boundary), CR, VT, FF, FS, GS, RS,
// NEL, U+2028 and U+2029. Boundaries belong to no line; a boundary at the
// very end adds no empty line; an empty text has no lines. The views point
// into `text`.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_LINE_SPLIT_H_
