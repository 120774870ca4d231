// UTF-8 rules in one place: well-formedness, escaping, decoding and encoding one character,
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

// Appends code point `c` (at most U+10FFFF) to `out` as UTF-8.
inline void append_utf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The UTF-16 code units that the character starting with `lead` takes: 2 for
// a four-byte sequence, else 1.
inline size_t utf16_units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }

}  // namespace vantrel

#endif  // VANTREL_TEXT_UTF8_H_
