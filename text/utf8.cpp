// UTF-8 checks by hand: a few tiny loops, not worth a library.
#include "text/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace vantrel {

// Tests eight bytes at a time, then finishes the last few one by one. Gives 0 for empty text and
// text.size() when every byte is below 0x80.
size_t ascii_prefix_length(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    while (end - p >= 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, since p may have any alignment.
        std::memcpy(&word, p, sizeof word);
        if (const uint64_t high = word & kHighBits; high != 0) {
            // The earliest byte in memory is the lowest of the word on little-endian and the
            // highest on big-endian, hence the two counts. If the third byte is the first with its
            // high bit set, they give 23 and 16, and both divide by 8 to 2.
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(high)
                                                                       : std::countl_zero(high);
            return static_cast<size_t>(p - text.data()) + static_cast<size_t>(bit / 8);
        }
        p += 8;
    }
    while (p != end && static_cast<unsigned char>(*p) < 0x80) ++p;
    return static_cast<size_t>(p - text.data());
}

// Needs at < text.size(). Returns 0 when no whole valid sequence starts there, including one cut
// off by the end.
size_t utf8_sequence_length(std::string_view text, size_t at) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // The second byte's range carries every restriction beyond "is 80-BF".
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {  // C0 and C1 could only be overlong
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates D800-DFFF
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // The size test must come first: it keeps the reads of the later bytes inside the text.
    if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// Moves `at` past what it read, by at least one byte, so a loop over the text ends. An invalid
// byte becomes U+DC80-U+DCFF, surrogates that no valid sequence yields, so the two can't be
// confused.
char32_t next_code_point(std::string_view text, size_t& at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = utf8_sequence_length(text, at);
    if (length == 0) {
        ++at;
        return 0xDC00 + lead;
    }
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // E3 81 82 goes 0x3, 0xC1, 0x3042.
    char32_t value = lead & kLeadBits[length];
    for (size_t k = 1; k < length; ++k) {
        value = (value << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    at += length;
    return value;
}

bool is_valid_utf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            at += ascii_prefix_length(text.substr(at));
            continue;
        }
        const size_t length = utf8_sequence_length(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string escape_invalid_utf8(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8_sequence_length(text, at);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(text[at]);
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            // Steps over one byte only, so a valid sequence right after it is still found; a
            // cut-off E3 81 comes out as \xE3\x81.
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

}  // namespace vantrel
