// Cell text for the workbook library: runs of plain ASCII whole, other
// characters one by one; and the escapes undone when it is read back.
#include "xlsx/cell_text.h"

#include <algorithm>

#include "text/utf8.h"

namespace vantrel {
namespace {

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when text[i] starts "_xHHHH_", which a spreadsheet reads as an escape.
bool starts_escape(std::string_view text, size_t i) {
    return i + 7 <= text.size() && text[i + 1] == 'x' && is_hex(text[i + 2]) &&
           is_hex(text[i + 3]) && is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_';
}

// ASCII without "_" and NUL: passed to the library as it is.
bool is_plain_ascii(std::string_view text) {
    unsigned char bad = 0;
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        bad |= static_cast<unsigned char>((b & 0x80) | (b == '_') | (b == 0));
    }
    return bad == 0;
}

// ASCII but "_" and NUL: a byte passed to the library as it is.
bool is_plain_byte(char ch) {
    const unsigned char b = static_cast<unsigned char>(ch);
    return b < 0x80 && b != '_' && b != 0;
}

// The character of valid UTF-8 `in` that starts at byte `i`, as the library
// must be given it: a literal "_xHHHH_" kept literal, NUL kept as an escape
// (the library stops at a NUL byte), U+FFFE and U+FFFF as escapes too (XML
// forbids them; the library escapes only the other C0 controls, and
// surrogates cannot occur in valid UTF-8). `length` gets the character's
// length in `in`, `escaped` whether the piece is an escape.
[[gnu::always_inline]] inline std::string_view library_piece(std::string_view in, size_t i,
                                                             size_t* length, bool* escaped) {
    unsigned char b0 = static_cast<unsigned char>(in[i]);
    size_t n = utf8_sequence_length(in, i);  // never 0: `in` is valid
    std::string_view piece = in.substr(i, n);
    *length = n;
    *escaped = true;
    if (b0 == '_' && starts_escape(in, i)) return "_x005F_";
    if (b0 == 0) return "_x0000_";
    if (piece == "\xEF\xBF\xBE") return "_xFFFE_";  // U+FFFE and U+FFFF: XML has no room for them
    if (piece == "\xEF\xBF\xBF") return "_xFFFF_";
    *escaped = false;
    return piece;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// The UTF-16 unit of the escape at text[i] (starts_escape(text, i) holds).
char32_t escaped_unit(std::string_view text, size_t i) {
    char32_t unit = 0;
    for (size_t k = i + 2; k < i + 6; ++k)
        unit = unit * 16 + static_cast<char32_t>(hex_value(text[k]));
    return unit;
}


}  // namespace

std::string decode_cell_text(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    size_t i = 0;
    for (size_t at; (at = stored.find('_', i)) != std::string_view::npos;) {
        out.append(stored.substr(i, at - i));
        i = at;
        if (!starts_escape(stored, at)) {
            out.push_back('_');
            ++i;
            continue;
        }
        const char32_t unit = escaped_unit(stored, at);
        if (unit < 0xD800 || unit > 0xDFFF) {
            append_utf8(unit, &out);
            i += 7;
        } else if (unit <= 0xDBFF && starts_escape(stored, at + 7) &&
                   escaped_unit(stored, at + 7) >= 0xDC00 &&
                   escaped_unit(stored, at + 7) <= 0xDFFF) {
            const char32_t low = escaped_unit(stored, at + 7);
            append_utf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), &out);
            i += 14;
        } else {
            out.append(stored.substr(at, 7));
            i += 7;
        }
    }
    out.append(stored.substr(i));
    return out;
}

WriteStatus text_read_back(std::string_view in, std::string* out) {
    std::string prepared;
    const WriteStatus status = prepare_text(in, &prepared);
    *out = decode_cell_text(prepared);
    return status;
}

size_t utf16_length(std::string_view text) {
    size_t units = 0;
    for (char ch : text) {
        const unsigned char b = static_cast<unsigned char>(ch);
        // A lead byte counts its character's units; continuation bytes none.
        if ((b & 0xC0) != 0x80) units += utf16_units(b);
    }
    return units;
}

WriteStatus prepare_text(std::string_view in, std::string* out) {
    if (in.size() <= kMaxCellUnits && is_plain_ascii(in)) {
        out->assign(in);
        return WriteStatus::kOk;
    }
    std::string repaired;
    if (!is_valid_utf8(in)) {
        repaired = escape_invalid_utf8(in);
        in = repaired;
    }
    out->clear();
    size_t units = 0, code_points = 0;
    for (size_t i = 0; i < in.size();) {
        // A run of plain ASCII goes whole: one unit and one code point a byte.
        size_t run = 0;
        while (i + run < in.size() && is_plain_byte(in[i + run])) ++run;
        if (run > 0) {
            const size_t room = kMaxCellUnits - std::max(units, code_points);
            out->append(in.substr(i, std::min(run, room)));
            if (run > room) return WriteStatus::kTruncated;
            units += run;
            code_points += run;
            i += run;
            continue;
        }
        size_t n;
        bool escaped;
        std::string_view piece = library_piece(in, i, &n, &escaped);
        size_t piece_points = escaped ? piece.size() : 1;
        size_t piece_units = utf16_units(static_cast<unsigned char>(in[i]));
        if (units + piece_units > kMaxCellUnits || code_points + piece_points > kMaxCellUnits) {
            return WriteStatus::kTruncated;
        }
        out->append(piece);
        units += piece_units;
        code_points += piece_points;
        i += n;
    }
    return WriteStatus::kOk;
}

void prepare_piece(std::string_view in, size_t begin, size_t end, std::string* out) {
    out->clear();
    for (size_t i = begin; i < end;) {
        size_t n;
        bool escaped;
        out->append(library_piece(in, i, &n, &escaped));
        i += n;
    }
}

}  // namespace vantrel
