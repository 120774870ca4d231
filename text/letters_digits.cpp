// Letters and digits looked up in Unicode's ranges, ASCII directly.
#include "text/letters_digits.h"

#include <algorithm>

#include "text/letter_digit_table.h"
#include "text/utf8.h"

namespace vantrel {

// Tests a character against a table of first and last pairs by binary search, which needs the
// ranges sorted and apart, and counts a text by taking its ASCII runs byte by byte and decoding
// the rest.
bool is_letter_or_digit(char32_t c) {
    if (c < 0x80) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    using letter_digit_table::kRanges;
    // The first range whose last character is c or later.
    const auto* range =
        std::lower_bound(std::begin(kRanges), std::end(kRanges), c,
                         [](const char32_t(&r)[2], char32_t v) { return r[1] < v; });
    // The range found ends at c or later but may start after it, when c lies in a gap.
    return range != std::end(kRanges) && (*range)[0] <= c;
}

size_t count_letters_digits(std::string_view text) {
    size_t count = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t ascii = ascii_prefix_length(text.substr(at));
        for (size_t end = at + ascii; at < end; ++at) {
            count += is_letter_or_digit(static_cast<unsigned char>(text[at])) ? 1 : 0;
        }
        if (at < text.size()) {
            // Must be asked before next_code_point moves `at` past the character.
            const bool well_formed = utf8_sequence_length(text, at) != 0;
            const char32_t c = next_code_point(text, at);
            count += well_formed && is_letter_or_digit(c) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace vantrel
