// UTF-8 rules in one place: well-formedness, escaping, decoding one character,
// and the length of an ASCII run.
#ifndef VANTREL_TEXT_UTF8_H_
#define VANTREL_TEXT_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

// How many bytes at the start of `text` are below 0x80 (read eight at a time).
size_t ascii_prefix_length(std::string_view text);

// The length of the well-formed UTF-8 sequence at text[at], or 0 when it is
// ill-formed (overlong, a surrogate, above U+10FFFF, cut short, a stray
// continuation byte). Noncharacters and U+FEFF are ordinary characters.
size_t utf8_sequence_length(std::string_view text, size_t at);

// The character at text[at] as a code point, moving `at` past it. A byte that
// does not start a well-formed sequence stands for itself as U+DC80..U+DCFF,
// as Python reads such bytes in file names.
char32_t next_code_point(std::string_view text, size_t& at);

// True when `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// `text` with every byte that is not part of a well-formed sequence written
// as "\xHH" (upper-case hex), so that names differing only in such bytes
// still read differently.
std::string escape_invalid_utf8(std::string_view text);

// The UTF-16 code units that the character starting with `lead` takes: 2 for
// a four-byte sequence, else 1.
inline size_t utf16_units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

}  // namespace vantrel

#endif  // VANTREL_TEXT_UTF8_H_
