// Small UTF-8 helpers shared by the log and the workbook writer.
#ifndef VANTREL_PLATFORM_UTF8_H_
#define VANTREL_PLATFORM_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// True when `text` is well-formed UTF-8 (no surrogates, overlongs or values
// above U+10FFFF).
bool is_valid_utf8(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text);

// The length of the longest prefix of valid UTF-8 `text` that holds at most
// `max_units` UTF-16 code units, never splitting a character.
size_t utf16_prefix_bytes(std::string_view text, size_t max_units);

}  // namespace vantrel

#endif  // VANTREL_PLATFORM_UTF8_H_
