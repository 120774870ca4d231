// Letters and digits: the characters that make a line's text weigh
// something, whatever script it is in.
#ifndef VANTREL_TEXT_LETTERS_DIGITS_H_
#define VANTREL_TEXT_LETTERS_DIGITS_H_

#include <cstddef>
#include <string_view>

namespace vantrel {

// A Unicode letter (general category L) or decimal digit (Nd).
bool is_letter_or_digit(char32_t c);

// How many letters and digits `text` (UTF-8; an ill-formed byte counts as
// neither) holds.
size_t count_letters_digits(std::string_view text);

}  // namespace vantrel

#endif  // VANTREL_TEXT_LETTERS_DIGITS_H_
