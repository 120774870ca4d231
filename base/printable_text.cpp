// Control characters written as escapes, one character at a time.
#include "base/printable_text.h"

#include "text/utf8.h"

namespace vantrel {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// High four bits first, so 0x1B gives "1B"; bits above the low eight are masked off.
void append_hex_byte(std::string& out, unsigned value) {
    out += kHex[(value >> 4) & 0xF];
    out += kHex[value & 0xF];
}

}  // namespace

std::string escape_control_characters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = utf8_sequence_length(text, at);
        // A step of at least one byte keeps the loop moving past bytes that are not UTF-8, while a
        // valid character is copied whole below.
        const size_t step = length == 0 ? 1 : length;  // a byte that is not UTF-8 alone
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            if (lead == '\n') {
                out += "\\n";
            } else if (lead == '\r') {
                out += "\\r";
            } else if (lead == '\t') {
                out += "\\t";
            } else {
                out += "\\x";
                append_hex_byte(out, lead);
            }
        } else if (length == 2 && lead == 0xC2 &&
                   static_cast<unsigned char>(text[at + 1]) <= 0x9F) {
            // U+0080 to U+009F: C2 80 to C2 9F.
            out += "\\u00";
            append_hex_byte(out, static_cast<unsigned char>(text[at + 1]));
        } else {
            out.append(text, at, step);
        }
        at += step;
    }
    return out;
}

std::string printable_text(std::string_view text) {
    // Invalid bytes become printable escapes first, which the second pass leaves alone: FF 0A ends
    // up as "\xFF\n", spelled out.
    return escape_control_characters(escape_invalid_utf8(text));
}

}  // namespace vantrel
